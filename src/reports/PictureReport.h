#pragma once

#include "platform/BandReport.h"

#include <QImage>
#include <QString>

class Dialogs;
class QWidget;
class ReportPageStore;

// A report of one picture, such as a chart: the title above, a line of text and the picture as
// large as the band's width allows, on the list report's pages with its footer. Printed and
// previewed as the list report is. Lives for one print or preview.
class PictureReport
{
public:
    PictureReport(const QString &title, const QString &caption, const QImage &picture);

    // The picture is as wide as the band and as high as its proportions make it, this at most.
    static constexpr qreal MaxPictureHeightMm = 220.0;

    void layOut(ReportPageStore &store);
    // Shows the printer dialog (through the dialog seam) and prints what the user confirmed.
    void print(Dialogs &dialogs);
    // Shows the page in the report preview window and returns once that window has been closed.
    void preview(Dialogs &dialogs, QWidget *owner);

private:
    QString m_title;
    BandReport m_report;
    bool m_rowGiven = false;
};
