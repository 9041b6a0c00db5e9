#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class ReportPageStore;

// Paints the sheets of one print job: on the paint device at its resolution (dots per inch),
// where `sheet` is the whole sheet in device pixels. False when painting failed.
using SheetPainter = std::function<bool(QPagedPaintDevice &device, qreal dpi, const QRectF &sheet)>;

// Runs one print job named `title` on the printer as it is set up, with the origin at the sheet's
// top left corner. Where the printer writes a PDF file, the sheets go into a new file that
// replaces the earlier one only once it is whole. False when the printer or the file could not
// be opened or painting failed; an earlier file is then left as it was.
bool PaintOnPrinter(QPrinter &printer, const QString &title, const SheetPainter &paint);

// The pages (1 to count) of a print job in the order they go onto sheets: the pages chosen on the
// printer's page range (every page unless a range is chosen; "1-2,5" keeps its gaps), `copies`
// times, collated or with each page's copies together as the printer is set.
QList<int> SheetOrder(const QPrinter &printer, int count, int copies);

// Whether the printer writes a PDF file rather than sending its job to a printer.
bool PrintsToPdfFile(const QPrinter &printer);

// Prints the stored pages on the printer as it is set up: its pages (all when none are
// chosen), its number of copies (made here when the printer cannot make them itself, collated)
// and its orientation. Each page is laid out for its paper and drawn at that size from the
// sheet's top left corner, smaller where the printer's sheet is smaller. The job is named after
// the store's title. False when the printer could not be opened.
bool PrintReportPages(const ReportPageStore &store, QPrinter &printer);
