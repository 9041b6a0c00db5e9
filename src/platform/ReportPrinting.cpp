/*
 * Prints the pages of a ReportPageStore. SheetOrder turns the printer's page range and copy
 * settings into the list of pages, one per sheet. PrintReportPages decides whether copies are made
 * here or by the printer. PaintOnPrinter runs the job either straight on the printer or, for PDF
 * output to a file, through a QPdfWriter into a QSaveFile. PaintPages is the painter handed to
 * PaintOnPrinter: it draws each listed page on its own sheet.
 */
#include "platform/ReportPrinting.h"

#include "platform/ReportPageStore.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

// The pages in `sheets`, one a sheet, each at its paper's size from the sheet's top left,
// smaller where the sheet is smaller. `sheet` is the sheet in device pixels.
bool PaintPages(const ReportPageStore &store, QPagedPaintDevice &device, qreal dpi, const QRectF &sheet,
                const QList<int> &sheets)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Report units are hundredths of a millimetre, 2540 to the inch. Example: A4's 21000-unit
    // width at 300 dpi is 21000 * 300 / 2540 = 2480.3 pixels.
    const QSizeF pageSize = store.paperSizeUnits() * (dpi / 2540.0);
    // The fit is capped at 1, so a page is only ever shrunk to a smaller sheet and never enlarged.
    qreal fit = 1;
    if (!pageSize.isEmpty() && !sheet.isEmpty())
        fit = qMin<qreal>(1, qMin(sheet.width() / pageSize.width(), sheet.height() / pageSize.height()));
    const QRectF target(QPointF(0, 0), pageSize * fit);

    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // Every sheet after the first needs a new page; if that fails, the painter is ended before
        // returning false.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        // The sheet list holds page numbers from 1; PaintReportPage counts from 0.
        PaintReportPage(painter, store, sheets[i] - 1, target);
    }
    return painter.end();
}

} // namespace

QList<int> SheetOrder(const QPrinter &printer, int count, int copies)
{
    // Ranges count only when the user chose a page range; an empty range list keeps every page.
    const QPageRanges ranges =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    QList<int> pages;
    for (int page = 1; page <= count; ++page)
        if (ranges.isEmpty() || ranges.contains(page))
            pages.append(page);
    QList<int> sheets;
    sheets.reserve(pages.size() * qMax(1, copies));
    // Example: pages 1 and 2 with 2 copies give 1,2,1,2 collated and 1,1,2,2 uncollated. With
    // copies 0 or less the list is empty.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sheets += pages;
    } else {
        for (int page : std::as_const(pages))
            sheets += QList<int>(qMax(0, copies), page);
    }
    return sheets;
}

bool PrintsToPdfFile(const QPrinter &printer)
{
    // PDF output with no file name does not count as a file.
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool PaintOnPrinter(QPrinter &printer, const QString &title, const SheetPainter &paint)
{
    // Full-page mode puts the origin at the paper's corner rather than at the printable area's.
    printer.setFullPage(true);
    printer.setDocName(title);
    if (!PrintsToPdfFile(printer))
        return paint(printer, printer.resolution(), printer.paperRect(QPrinter::DevicePixel));

    // A PDF file replaces the one it overwrites only once it is whole.
    QSaveFile file(printer.outputFileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The writer writes into the save file, so nothing reaches the target path until commit.
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tallimo"));
    writer.setResolution(printer.resolution());
    QPageLayout layout = printer.pageLayout();
    // Zero margins give the writer the same full-page origin as the printer.
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageLayout(layout);
    const QRectF sheet(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    // Cancelling leaves any earlier file at the path untouched.
    if (!paint(writer, writer.resolution(), sheet)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PrintReportPages(const ReportPageStore &store, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(store.title());
    // A printer that makes its copies itself gets each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    // No sheets (no pages, or a range that selects none) counts as success without opening the
    // printer.
    const QList<int> sheets = SheetOrder(printer, store.pageCount(), copies);
    if (sheets.isEmpty())
        return true;
    return PaintOnPrinter(printer, store.title(), [&](QPagedPaintDevice &device, qreal dpi, const QRectF &sheet) {
        return PaintPages(store, device, dpi, sheet, sheets);
    });
}
