#include "platform/ReportPrinting.h"

#include "platform/ReportPageStore.h"

#include <QPainter>
#include <QPrinter>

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

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The page at its paper's size from the sheet's top left, smaller where the sheet is smaller.
    const qreal dpi = printer.resolution();
    const QSizeF pageSize = store.paperSizeUnits() * (dpi / 2540.0);
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    qreal fit = 1;
    if (!pageSize.isEmpty() && !sheet.isEmpty())
        fit = qMin<qreal>(1, qMin(sheet.width() / pageSize.width(), sheet.height() / pageSize.height()));
    const QRectF target(QPointF(0, 0), pageSize * fit);

    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = first; page <= last; ++page) {
            if (!firstSheet && !printer.newPage()) {
                painter.end();
                return false;
            }
            firstSheet = false;
            PaintReportPage(painter, store, page - 1, target);
        }
    }
    return painter.end();
}
