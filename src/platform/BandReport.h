#pragma once

#include "platform/ReportFonts.h"
#include "platform/ReportPageStore.h"
#include "store/ProgressSteps.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A field of a band. Its room is the rectangle from (left, top) `width` wide (to the band's right
// edge where the width is 0): a text is drawn in the room with its alignment and cut with "…"
// where it is longer; it never reaches beyond.
struct ReportField
{
    enum class Kind {
        Text,       // one line
        PageNumber, // the number of the page it is printed on
        Memo,       // lines one under the other, wrapped at words within the width; the band grows
        Image       // a picture at its own size, smaller when it does not fit, centred in its room
    };

    QString name;
    Kind kind = Kind::Text;
    qreal leftMm = 0;
    qreal topMm = 0;
    qreal widthMm = 0;
    qreal heightMm = 0; // Image: the room's height; text: one line of its font
    Qt::Alignment alignment = Qt::AlignLeft;
    ReportFontStyle font;
    QString text;       // Memo: the lines joined by '\n'
    QImage image;
    // A text too long for its room is first set smaller, down to 60 % of its size, and cut only
    // beyond that: for numbers, which a cut would falsify.
    bool shrinkToFit = false;
};

// A band: a strip of the page as wide as the space between the margins.
struct ReportBand
{
    enum class Role {
        PageHeader, // at the top of every page
        Heading,    // under the page header on every page
        Detail,     // once per row, in the order the bands were added
        PageFooter  // at the bottom of every page
    };

    QString name;
    Role role = Role::Detail;
    qreal heightMm = 0; // a band with a memo grows to hold it
    bool enabled = true;
    bool topLine = false; // a thin silver line along the top edge
    std::vector<ReportField> fields;

    ReportField &addField(ReportField field);
    ReportField *field(const QString &name);
};

// Lays out bands on pages into a page store. Before each row the need-data callback is asked
// whether there is one; it may enable bands and set field texts for that row. Each page gets the
// page header and the enabled heading bands at its top and the footer at its bottom. A report
// without rows makes no page.
class BandReport
{
public:
    BandReport();
    ~BandReport();
    BandReport(const BandReport &) = delete;
    BandReport &operator=(const BandReport &) = delete;

    ReportBand &addBand(const QString &name, ReportBand::Role role, qreal heightMm);
    ReportBand *band(const QString &name);
    // A field of any band.
    ReportField *field(const QString &name);

    // The paper in millimetres (A4 portrait by default) and the margin on all four sides (10).
    void setPaperSizeMm(const QSizeF &size);
    void setMarginMm(qreal margin);
    qreal bandWidthMm() const;

    void setNeedData(std::function<bool()> needData);

    // Starts a run into the store: the store is emptied, gets the paper size and turns busy.
    void start(ReportPageStore &store);
    // Lays out up to `rows` further rows; false once the run is over: then the store is finished,
    // or the store asked to stop.
    bool step(int rows);
    bool running() const;
    int rowsLaidOut() const;

    // A whole run in one go.
    void runAll(ReportPageStore &store);
    // A whole run that lets the event loop go on between pages, so that pages are shown as
    // they are stored and windows stay usable; progress counts rows up to `expectedRows`.
    // Returns when the run is over.
    void run(ReportPageStore &store, const Progress &progress, qint64 expectedRows);

private:
    struct Run;
    friend class BandReportLayout;
    bool stepRun(Run &run, int rows);
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    QSizeF m_paperSizeMm{210.0, 297.0};
    qreal m_marginMm = 10.0;
    std::function<bool()> m_needData;
    std::unique_ptr<Run> m_run;
    // Runs replaced while a step was laying them out, kept until the step returns.
    std::vector<std::unique_ptr<Run>> m_retiredRuns;
    int m_stepDepth = 0;
};
