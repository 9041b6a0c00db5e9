#pragma once

#include "platform/BandReport.h"
#include "store/ProgressSteps.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class Dialogs;
class QWidget;
class ReportPageStore;
class TfrmPreview;

// The list report: the records of a game (kind 1), the top list (kind 2) or the overview (kind 3)
// on banded pages, read line by line from the lines the list gave. Lives for one print or preview.
class TTallimoReport : public QObject
{
    Q_OBJECT

public:
    // FormCreate: the bands and fields; the lines to read, the cursor on the first.
    TTallimoReport(int listKind, const QString &title, const QStringList &lines, QObject *parent = nullptr);
    ~TTallimoReport() override;

    int ListKind() const { return m_listKind; }
    QString title() const { return m_title; }
    const QStringList &ReportLines() const { return m_reportLines; }
    int LineCursor() const { return m_lineCursor; }
    BandReport &ListRep1() { return m_listRep1; }
    // The number of rows the lines hold.
    int rowCount() const;

    // The engine's request for the next row: false when there is none; otherwise the row's
    // bands are enabled and its fields hold its lines.
    bool ListRep1NeedData();
    // The picture text into the picture field; a text that is not a picture leaves it blank.
    void LoadReportPicture(const QString &pictureText);

    // Lays the report out into the store, letting the event loop run between pages.
    void layOut(ReportPageStore &store, const Progress &progress);

    // The print path: lays the report out, shows the printer dialog (default printer, 1 copy, all
    // pages, portrait) and prints what the user confirmed. Cancel prints nothing and says nothing.
    void print(Dialogs &dialogs, const Progress &progress);
    // Prints laid-out pages through the printer dialog.
    static void printPages(const ReportPageStore &store, Dialogs &dialogs);

    // The preview path: shows the pages in the preview window as they are laid out, and returns
    // once that window has been closed.
    void preview(Dialogs &dialogs, QWidget *owner, const Progress &progress);
    // The engine is ready to show pages: the preview window, opened or reused, shows the store.
    TfrmPreview *ListRep1Preview(ReportPageStore &store, Dialogs &dialogs, QWidget *owner);

private:
    void createBands();
    // The footer's texts from the language script.
    void applyFooterTexts();
    // The bands and row fields of the list's kind, found once: rows fill them by position.
    void resolveRowFields();
    QString nextLine();
    void setText(const char *field, const QString &text);

    int m_listKind;
    QString m_title;
    QStringList m_reportLines;
    int m_lineCursor = 0;
    BandReport m_listRep1;
    ReportBand *m_headBand = nullptr;
    ReportBand *m_detailBand = nullptr;
    std::vector<ReportField *> m_rowFields;
};
