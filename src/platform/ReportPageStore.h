#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// Report pages are measured in hundredths of a millimetre: fonts are sized in these units too,
// so a page plays back at any scale with its measures intact.
inline constexpr int ReportUnitsPerMm = 100;
constexpr qreal ReportMm(qreal mm) { return mm * ReportUnitsPerMm; }

// One thing drawn on a recorded page, in report units from the paper's top left corner.
struct ReportPageItem
{
    enum class Kind { Text, Line, Image };
    Kind kind = Kind::Text;
    QRectF rect;        // Text and Image: the box; Line: from topLeft to bottomRight
    QString text;       // Text: already cut to its box
    int font = 0;       // Text: index into the store's fonts
    int alignment = 0;  // Text: Qt::Alignment flags within the box
    QColor color;       // Text and Line
    QImage image;       // Image: drawn into rect
};

// A page as it was laid out once: what the preview draws and what printing plays back.
struct ReportPage
{
    std::vector<ReportPageItem> items;
};

// The pages of one run of a report, with the report's title and how far the run has come.
// Pages are added as they are laid out; every addition is announced.
class ReportPageStore : public QObject
{
    Q_OBJECT

public:
    enum class Status { Ready, Busy, Finished };

    explicit ReportPageStore(QObject *parent = nullptr);
    ~ReportPageStore() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    Status status() const { return m_status; }
    void setStatus(Status status);

    // The paper the pages are laid out for, in millimetres (A4 portrait unless set).
    QSizeF paperSizeMm() const { return m_paperSizeMm; }
    void setPaperSizeMm(const QSizeF &size) { m_paperSizeMm = size; }
    QSizeF paperSizeUnits() const { return m_paperSizeMm * ReportUnitsPerMm; }

    // The fonts the pages' text items name by index; a font already held gives its index.
    int fontIndex(const QFont &font);
    const QFont &font(int index) const { return m_fonts.at(index); }

    int pageCount() const { return int(m_pages.size()); }
    // Page `index` counts from 0.
    const ReportPage &page(int index) const { return m_pages.at(size_t(index)); }
    void addPage(ReportPage page);
    void clear();

    // A run producing into the store stops at its next row once this is asked.
    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested; }

    // What the pages take in memory, roughly, in bytes.
    qint64 approximateBytes() const;

signals:
    // A further page is stored; `count` pages are stored now.
    void pageAvailable(int count);
    void statusChanged(ReportPageStore::Status status);

private:
    QString m_title;
    Status m_status = Status::Ready;
    QSizeF m_paperSizeMm{210.0, 297.0};
    QList<QFont> m_fonts;
    std::vector<ReportPage> m_pages;
    bool m_stopRequested = false;
};

class QPainter;

// Draws a stored page into the target rectangle of the painter's coordinates, the paper's
// proportions kept, on a white sheet.
void PaintReportPage(QPainter &painter, const ReportPageStore &store, int index, const QRectF &target);
