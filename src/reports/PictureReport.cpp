/*
 * Builds a band report that shows a single picture under a caption line, between the common title
 * band and footer, and prints it or shows it in the preview window. The report asks for rows
 * through a callback that yields one row and then stops, so the detail band runs once per layout.
 * layOut resets that flag before each run, so every layout gets its one row.
 */
#include "reports/PictureReport.h"

#include "platform/ReportPageStore.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreview.h"
#include "reports/TallimoReport.h"

#include <QPointer>

#include <utility>

PictureReport::PictureReport(const QString &title, const QString &caption, const QImage &picture) : m_title(title)
{
    AddTitleBand(m_report, title);
    // The picture as wide as the band, as high as its proportions make it, within the page.
    const qreal height = picture.isNull() || picture.width() == 0
                             ? 0
                             : qMin(MaxPictureHeightMm, ReportBandWidthMm * picture.height() / picture.width());
    // The band's height is the 8.5 mm above the picture that the caption takes, then the picture,
    // then 2 mm below it.
    ReportBand &detail = m_report.addBand(QStringLiteral("PictureBand"), ReportBand::Role::Detail, 8.5 + height + 2.0);
    ReportField line;
    line.name = QStringLiteral("PictureCaptionLabel");
    line.leftMm = 2.1;
    line.topMm = 2.1;
    line.font = {QStringLiteral("Arial"), 10, true, false, false};
    line.text = caption;
    detail.addField(line);
    ReportField image;
    image.name = QStringLiteral("PictureImg");
    image.kind = ReportField::Kind::Image;
    image.topMm = 8.5;
    image.heightMm = height;
    image.image = picture;
    detail.addField(image);
    AddFooterBand(m_report);
    ApplyFooterTexts(m_report);
    // One row: the picture.
    m_report.setNeedData([this] { return !std::exchange(m_rowGiven, true); });
}

void PictureReport::layOut(ReportPageStore &store)
{
    // Reset so that this run gets its one row again.
    m_rowGiven = false;
    store.setTitle(m_title);
    m_report.runAll(store);
}

void PictureReport::print(Dialogs &dialogs)
{
    ReportPageStore store;
    layOut(store);
    TTallimoReport::printPages(store, dialogs);
}

void PictureReport::preview(Dialogs &dialogs, QWidget *owner)
{
    ReportPageStore store;
    store.setTitle(m_title);
    layOut(store);
    // The page is laid out before the window opens: its printer-setup button prints it.
    QPointer<ReportPageStore> shown(&store);
    // The callback holds the dialogs by pointer and the store through a QPointer. The
    // printer-setup button does nothing once the store is gone.
    Dialogs *seam = &dialogs;
    QPointer<TfrmPreview> window = TfrmPreview::showReport(store, dialogs, owner, [shown, seam] {
        if (shown)
            TTallimoReport::printPages(*shown, *seam);
    });
    // Blocks in a local event loop until the window closes. The store lives in this frame, so it
    // outlasts the window's use of it.
    TfrmPreview::waitUntilClosed(window, store);
}
