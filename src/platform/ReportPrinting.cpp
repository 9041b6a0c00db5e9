#include "platform/ReportPrinting.h"

#include "platform/ReportPageStore.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

// Pages first to last, `copies` times collated, each at its paper's size from the sheet's top
// left, smaller where the sheet is smaller. `sheet` is the sheet in device pixels.
bool PaintPages(const ReportPageStore &store, QPagedPaintDevice &device, qreal dpi, const QRectF &sheet, int first,
                int last, int copies)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QSizeF pageSize = store.paperSizeUnits() * (dpi / 2540.0);
    qreal fit = 1;
    if (!pageSize.isEmpty() && !sheet.isEmpty())
        fit = qMin<qreal>(1, qMin(sheet.width() / pageSize.width(), sheet.height() / pageSize.height()));
    const QRectF target(QPointF(0, 0), pageSize * fit);

    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = first; page <= last; ++page) {
            if (!firstSheet && !device.newPage()) {
                painter.end();
                return false;
            }
            firstSheet = false;
            PaintReportPage(painter, store, page - 1, target);
        }
    }
    return painter.end();
}

} // namespace

bool PrintsToPdfFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool PaintOnPrinter(QPrinter &printer, const QString &title, const SheetPainter &paint)
{
    printer.setFullPage(true);
    printer.setDocName(title);
    if (!PrintsToPdfFile(printer))
        return paint(printer, printer.resolution(), printer.paperRect(QPrinter::DevicePixel));

    // A PDF file replaces the one it overwrites only once it is whole.
    QSaveFile file(printer.outputFileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tallimo"));
    writer.setResolution(printer.resolution());
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageLayout(layout);
    const QRectF sheet(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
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
    const int count = store.pageCount();
    int first = 1;
    int last = count;
    if (printer.fromPage() > 0 || printer.toPage() > 0) {
        first = qMax(1, printer.fromPage());
        last = printer.toPage() > 0 ? qMin(printer.toPage(), count) : count;
    }
    if (first > last)
        return true;
    // A printer that makes its copies itself gets each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    return PaintOnPrinter(printer, store.title(), [&](QPagedPaintDevice &device, qreal dpi, const QRectF &sheet) {
        return PaintPages(store, device, dpi, sheet, first, last, copies);
    });
}
