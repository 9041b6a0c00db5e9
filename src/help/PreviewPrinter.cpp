/*
 * Records a document as one QPicture per page, then plays those pictures back for the preview and
 * for printing without laying the text out again. BeginDoc starts the list and page 1. Each
 * NewPage measures the reference device, which is the installed printer or else the page picture,
 * and swaps in a fresh canvas, which ends the previous page's recording. EndDoc drops a trailing
 * page that was never drawn on. PaginateRichText drives this sequence for a QTextEdit, splitting
 * it at the page break marker and laying out each part with RichTextPages. m_measure and
 * m_unitsFactor are shared by the unit conversions, the decorations, playback and printing.
 */
#include "help/PreviewPrinter.h"

#include "help/PreviewForm.h"
#include "help/RichTextPages.h"
#include "platform/Dialogs.h"
#include "platform/ReportFonts.h"
#include "platform/ReportPrinting.h"
#include "store/AppError.h"
#include "store/CommaText.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace {

// Guards against calls out of order, which only a programming error makes.
[[noreturn]] void failAssertion(const QString &text, int line)
{
    // The message carries this file's name and the line, so a failure points at the call that
    // broke the order BeginDoc, NewPage/Canvas, EndDoc.
    throw AppError(QStringLiteral("%1 (%2, line %3)"),
                   {text, QFileInfo(QStringLiteral(__FILE__)).fileName(), QString::number(line)});
}

const QString AssertionFailure = QStringLiteral("Assertion failure");

// Nearest integer, a half to the even neighbour.
int roundEven(double value)
{
    // std::nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2,
    // 3.5 gives 4.
    return int(std::nearbyint(value));
}

// Shows the wait cursor until the end of the scope, also when an error ends it.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted so each pushed override cursor is restored exactly once.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TPageMetafileCanvas::TPageMetafileCanvas(QPicture &page) : QPainter(&page)
{
}

TPreviewPrinter::TPreviewPrinter(Dialogs &dialogs, QObject *owner) : QObject(owner), m_dialogs(dialogs)
{
    // By default a document is recorded against the printer whenever Qt lists at least one;
    // setPrinterCheck replaces this test.
    m_printerCheck = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
}

TPreviewPrinter::~TPreviewPrinter()
{
    // The canvas paints on the last page: it goes first.
    m_canvas.reset();
}

void TPreviewPrinter::SetUnits(TUnits units)
{
    m_units = units;
    // Conversions divide by this factor: at 300 dpi, 2.54 cm gives 300 × 2.54 / 2.54 = 300 pixels.
    m_unitsFactor = units == unCentimeters ? 2.54 : 1.0;
}

QPrinter &TPreviewPrinter::printer()
{
    // Created on first use and then kept, so its orientation, page size and copy count persist
    // between documents and print jobs.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

TPreviewPrinter::Measure TPreviewPrinter::measureOf(const QPaintDevice &device)
{
    Measure measure;
    measure.resolutionX = device.logicalDpiX();
    measure.resolutionY = device.logicalDpiY();
    QRectF sheet;
    QRectF printable;
    // A QPrinter reports one resolution for both axes and its rects in device pixels; other paged
    // devices give their layout's rects at the X resolution.
    if (const auto *printer = dynamic_cast<const QPrinter *>(&device)) {
        measure.resolutionX = measure.resolutionY = printer->resolution();
        sheet = printer->paperRect(QPrinter::DevicePixel);
        printable = printer->pageRect(QPrinter::DevicePixel);
    } else if (const auto *paged = dynamic_cast<const QPagedPaintDevice *>(&device)) {
        sheet = paged->pageLayout().fullRectPixels(measure.resolutionX);
        printable = paged->pageLayout().paintRectPixels(measure.resolutionX);
    }
    // Neither cast applied or the sheet is empty: at 96 dpi this gives 816 × 1056, the Measure
    // defaults.
    if (sheet.width() <= 0) {
        // A device without a sheet of its own: a Letter sheet at its resolution.
        measure.width = roundEven(measure.resolutionX * 8.5);
        measure.height = measure.resolutionY * 11;
        measure.offsetX = measure.offsetY = 0;
        return measure;
    }
    measure.width = roundEven(sheet.width());
    measure.height = roundEven(sheet.height());
    // The unprintable strip is the printable rect's distance from the sheet's corner, e.g. a
    // quarter inch at 300 dpi is 75.
    measure.offsetX = roundEven(printable.left() - sheet.left());
    measure.offsetY = roundEven(printable.top() - sheet.top());
    return measure;
}

void TPreviewPrinter::MeasureDevice(const QPaintDevice &device)
{
    m_measure = measureOf(device);
}

int TPreviewPrinter::UnitsToDeviceX(double length) const
{
    // Length in inches times pixels per inch: 1.5 in at 600 dpi gives 900.
    return roundEven(m_measure.resolutionX * length / m_unitsFactor);
}

int TPreviewPrinter::UnitsToDeviceY(double length) const
{
    return roundEven(m_measure.resolutionY * length / m_unitsFactor);
}

double TPreviewPrinter::DeviceXToUnits(int pixels) const
{
    // The inverse of UnitsToDeviceX, without rounding.
    return double(pixels) / m_measure.resolutionX * m_unitsFactor;
}

void TPreviewPrinter::BeginDoc()
{
    m_printing = true;
    // The canvas paints on a picture held in m_pages, so it is closed before the pages are freed.
    m_canvas.reset();
    m_pages.clear();
    m_pageUsed = false;
    // The check is asked once here, so every page of the document uses the same kind of reference
    // device.
    m_printerInstalled = m_printerCheck && m_printerCheck();
    NewPage();
}

void TPreviewPrinter::NewPage()
{
    if (!m_printing)
        failAssertion(AssertionFailure, __LINE__);

    auto page = std::make_unique<QPicture>();
    QPaintDevice *reference = nullptr;
    // Orientation is set before measuring, since the printer's paper rect swaps its sides with it.
    if (m_printerInstalled) {
        QPrinter &installed = printer();
        installed.setPageOrientation(Orientation);
        const Measure measure = measureOf(installed);
        // A printer reporting no resolution or no sheet falls back to the picture's own measure.
        if (measure.resolutionX > 0 && measure.resolutionY > 0 && measure.width > 0 && measure.height > 0) {
            reference = &installed;
            m_measure = measure;
        }
    }
    if (!reference)
        MeasureDevice(*page);
    m_reference = reference;
    // PrintWithDialog reads this to decide whether the paper size must be set from the recorded
    // sheet.
    m_recordedOnPrinter = reference != nullptr;
    // Fonts in points are sized for the reference device on the picture's own resolution.
    m_fontScale = double(m_measure.resolutionY) / page->logicalDpiY();

    // The new canvas inherits font, brush and pen from the previous page's canvas, so settings
    // made while drawing carry over. The first page starts with Arial 10 pt through deviceFont,
    // e.g. 62.5 pt on a picture reporting 96 dpi against a 600 dpi printer.
    auto canvas = std::make_unique<TPageMetafileCanvas>(*page);
    if (m_canvas) {
        canvas->setFont(m_canvas->font());
        canvas->setBrush(m_canvas->brush());
        canvas->setPen(m_canvas->pen());
    } else {
        canvas->setFont(deviceFont(QFont(QStringLiteral("Arial"), 10)));
        canvas->setBrush(Qt::NoBrush);
    }
    // Assigning destroys the old painter, which ends its recording before the new page joins the
    // list.
    m_canvas = std::move(canvas); // completes the previous page
    m_pages.push_back(std::move(page));
    m_pageUsed = false;
    // PageCount already includes the new page, so the first page reports 1.
    emit OnStatus(QStringLiteral("Paginating page %1").arg(PageCount()), PageCount(), stPaginating);
}

TPageMetafileCanvas *TPreviewPrinter::Canvas()
{
    if (!m_printing || !m_canvas)
        failAssertion(QStringLiteral("Canvas is not available before BeginDoc"), __LINE__);
    // Fetching the canvas alone marks the page used, and EndDoc then keeps it even when nothing
    // was drawn.
    m_pageUsed = true;
    return m_canvas.get();
}

void TPreviewPrinter::EndDoc()
{
    const bool pageOpen = m_canvas != nullptr;
    m_printing = false;
    // The canvas is released before the pop, so the dropped picture has no painter left on it.
    m_canvas.reset();
    // A page started but never drawn on is not kept.
    if (pageOpen && !m_pageUsed && !m_pages.empty())
        m_pages.pop_back();
    m_pageUsed = false;
    emit OnStatus(QStringLiteral("Pagination Complete"), -1, stPaginationDone);
}

const QPicture &TPreviewPrinter::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        throw AppError::indexOutOfBounds(index);
    return *m_pages[size_t(index)];
}

QFont TPreviewPrinter::deviceFont(const QFont &font) const
{
    QFont sized(font);
    // The family becomes the report family resolved for it. A font sized in pixels (pointSizeF ≤
    // 0) keeps its size. Hinting is turned off for the recorded text.
    sized.setFamilies({ResolvedReportFamily(font.family())});
    if (font.pointSizeF() > 0)
        sized.setPointSizeF(font.pointSizeF() * m_fontScale);
    sized.setHintingPreference(QFont::PreferNoHinting);
    return sized;
}

void TPreviewPrinter::DrawTextLine(int y, Qt::Alignment alignment, const QFont *font, const QString &text)
{
    TPageMetafileCanvas &canvas = *Canvas();
    const QFont remembered = canvas.font();
    if (font)
        canvas.setFont(deviceFont(*font));
    // Metrics are taken on the canvas's device, the page picture, so width and ascent match what
    // drawText records.
    const QFontMetricsF metrics(canvas.font(), canvas.device());
    const int width = roundEven(metrics.horizontalAdvance(text));
    int x = UnitsToDeviceX(m_textOptions.MarginLeft);
    // Right alignment ends at the right margin; centring uses the whole sheet width, e.g. a
    // 5100-pixel sheet and 1000-pixel text give x = 2050.
    if (alignment & Qt::AlignRight)
        x = m_measure.width - UnitsToDeviceX(m_textOptions.MarginRight) - width;
    else if (alignment & Qt::AlignHCenter)
        x = m_measure.width / 2 - width / 2;
    // y is the line's top; adding the ascent gives the baseline that drawText expects.
    canvas.drawText(QPointF(x, y + metrics.ascent()), text);
    canvas.setFont(remembered);
}

void TPreviewPrinter::DrawHeaderFooter(int pageNumber)
{
    const TTextOptions &options = m_textOptions;
    // The header's top lies HeaderMargin below the sheet's top, the footer's top FooterMargin
    // above its bottom, so footer text extends downward from there.
    const int headerY = UnitsToDeviceY(options.HeaderMargin);
    const int footerY = m_measure.height - UnitsToDeviceY(options.FooterMargin);
    DrawTextLine(headerY, options.HeaderAlign, &options.HeaderFont, options.Header);
    DrawTextLine(footerY, options.FooterAlign, &options.FooterFont, options.Footer);
    // The number shares the header or footer line with its own alignment; any other
    // PrintPageNumber value draws no number.
    const QString number = options.PageNumText + u' ' + QString::number(pageNumber);
    if (options.PrintPageNumber == pnBottom)
        DrawTextLine(footerY, options.PageNumAlign, &options.PageNumFont, number);
    else if (options.PrintPageNumber == pnTop)
        DrawTextLine(headerY, options.PageNumAlign, &options.PageNumFont, number);
}

void TPreviewPrinter::PaginateRichText(QTextEdit *source)
{
    if (!source)
        failAssertion(AssertionFailure, __LINE__);
    // The wait cursor and the units guard are undone at scope end, also when an AppError is
    // thrown.
    const WaitCursor wait;
    const TUnits units = m_units;
    const auto restoreUnits = qScopeGuard([this, units] { SetUnits(units); });
    SetUnits(unInches); // the options' lengths count as inches

    const QTextDocument &text = *source->document();
    const QString marker = PageBreakMarker();
    // characterCount includes the document's final paragraph separator, which is left out of the
    // range.
    const int length = text.characterCount() - 1;
    int start = 0;
    int pageNumber = 0;
    BeginDoc();
    for (;;) {
        // Each search starts after the previous marker; with no further marker the rest of the
        // text is the last part.
        const QTextCursor found = text.find(marker, start, QTextDocument::FindCaseSensitively);
        const int end = found.isNull() ? length : found.selectionStart();
        RichTextPart part(text, start, end);
        // The marker and the line break after it are left out.
        start = end + int(marker.size()) + 1;

        const TTextOptions &options = m_textOptions;
        // Margins are rounded to whole twips (1440 per inch), and the right and bottom edges are
        // measured from the sheet's far side. With an 8.5 in sheet and a 1 in right margin the
        // edge is 10800 twips, pixel 720 at 96 dpi.
        const double twipsLeft = std::nearbyint(1440 * options.MarginLeft);
        const double twipsTop = std::nearbyint(1440 * options.MarginTop);
        const double twipsRight = std::nearbyint(
            1440 * (double(m_measure.width) / m_measure.resolutionX - options.MarginRight));
        const double twipsBottom = std::nearbyint(
            1440 * (double(m_measure.height) / m_measure.resolutionY - options.MarginBottom));
        const QRectF sheet(0, 0, m_measure.width, m_measure.height);
        const QRectF textRect(QPointF(twipsLeft * m_measure.resolutionX / 1440, twipsTop * m_measure.resolutionY / 1440),
                              QPointF(twipsRight * m_measure.resolutionX / 1440,
                                      twipsBottom * m_measure.resolutionY / 1440));
        const RichTextPages pages(part.document(), m_reference, sheet, textRect);

        // At least one page is recorded per part, even when nothing fits, so every part carries
        // header and footer.
        for (int page = 0; page < pages.pageCount() || page == 0; ++page) {
            // The part's first page is the one already open, from BeginDoc or from the NewPage at
            // the loop's end.
            if (page > 0)
                NewPage();
            ++pageNumber;
            // Numbers run on across parts: with PageStartNo 0 the first page prints 1.
            DrawHeaderFooter(m_pageStartNo + pageNumber);
            pages.drawPage(*Canvas(), page);
        }
        // Where no text fits on a page, the pages would stay empty: pagination ends here.
        if (!pages.fits() || start > length)
            break;
        NewPage(); // the next part starts on a fresh page
    }

    // A fresh cursor at position 0 replaces the control's caret and clears its selection.
    QTextCursor caret(source->document());
    caret.setPosition(0);
    source->setTextCursor(caret);
    EndDoc();
}

void TPreviewPrinter::PaintPage(QPainter &painter, int index, const QRectF &target) const
{
    const QPicture &page = Pages(index);
    // A measure without area would divide by zero in the scale below.
    if (m_measure.width <= 0 || m_measure.height <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    // A picture plays back scaled by the device's resolution over its own: that is undone here.
    const QPaintDevice *device = painter.device();
    // Without a device the picture's own resolution is used, making the correction factor 1.
    const qreal resolutionX = device ? device->logicalDpiX() : page.logicalDpiX();
    const qreal resolutionY = device ? device->logicalDpiY() : page.logicalDpiY();
    // E.g. a 400-pixel target for a 5100-pixel sheet scales by 400/5100, times the
    // picture-to-device resolution ratio.
    painter.scale(target.width() / m_measure.width * page.logicalDpiX() / resolutionX,
                  target.height() / m_measure.height * page.logicalDpiY() / resolutionY);
    painter.drawPicture(0, 0, page);
    painter.restore();
}

bool TPreviewPrinter::printJob(const QList<int> &sheets)
{
    const WaitCursor wait;
    QPrinter &target = printer();
    target.setPageOrientation(Orientation);
    // When PaintOnPrinter reports failure, an AppError is thrown rather than false returned.
    const bool printed = PaintOnPrinter(target, m_title, [&](QPagedPaintDevice &device, qreal, const QRectF &sheet) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        // Each page at its recorded size from the sheet's corner, smaller where the sheet is.
        const QSizeF pageSize(double(m_measure.width) / m_measure.resolutionX * device.logicalDpiX(),
                              double(m_measure.height) / m_measure.resolutionY * device.logicalDpiY());
        // The page shrinks but never grows: an 8.5 in page on an 8 in sheet gets 8/8.5 ≈ 0.94.
        qreal fit = 1;
        if (!pageSize.isEmpty() && !sheet.isEmpty())
            fit = qMin<qreal>(1, qMin(sheet.width() / pageSize.width(), sheet.height() / pageSize.height()));
        const QRectF onSheet(sheet.topLeft(), pageSize * fit);
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            // sheets holds page numbers from 1; PaintPage takes indexes from 0.
            const int index = sheets[i] - 1;
            emit OnStatus(QStringLiteral("Printing page %1").arg(index + 1), index + 1, stPrinting);
            // Every page after the first needs a new sheet; a refused sheet ends the painter and
            // fails the job.
            if (i > 0 && !device.newPage()) {
                painter.end();
                return false;
            }
            PaintPage(painter, index, onSheet);
        }
        return painter.end();
    });
    if (!printed)
        throw AppError(QStringLiteral("The printer could not be started."));
    emit OnStatus(QStringLiteral("Print Job Complete"), -1, stPrintDone);
    return true;
}

bool TPreviewPrinter::PrintPages(int first, int last)
{
    // first must name a page, while last is only checked above. A last before first prints nothing
    // and succeeds.
    if (first < 0 || first >= PageCount())
        throw AppError::indexOutOfBounds(first);
    if (last >= PageCount())
        throw AppError::indexOutOfBounds(last);
    if (first > last)
        return true;
    QList<int> sheets;
    for (int index = first; index <= last; ++index)
        sheets.append(index + 1);
    return printJob(sheets);
}

bool TPreviewPrinter::PrintAll()
{
    // With no pages, first 0 fails the bounds check and raises an index error.
    return PrintPages(0, PageCount() - 1);
}

bool TPreviewPrinter::PrintWithDialog()
{
    const int count = PageCount();
    if (count == 0)
        return false;
    QPrinter &target = printer();
    if (!m_recordedOnPrinter) {
        // Pages recorded on the screen's sheet print on paper of that size unless chosen otherwise.
        target.setPageSize(QPageSize(QSizeF(double(m_measure.width) / m_measure.resolutionX,
                                            double(m_measure.height) / m_measure.resolutionY),
                                     QPageSize::Inch));
    }
    target.setPageOrientation(Orientation);
    // The dialog opens preset to all pages and one copy.
    target.setCopyCount(1);
    target.setPrintRange(QPrinter::AllPages);
    target.setFromTo(1, count);
    if (!m_dialogs.printSetup(target, count))
        return false;

    // The copy count chosen in the dialog, at least 1.
    const int copies = qMax(1, target.copyCount());
    if (PrintsToPdfFile(target)) {
        // Jobs of their own would overwrite each other's file: every copy goes into the one file.
        const QList<int> sheets = SheetOrder(target, count, copies);
        if (!sheets.isEmpty())
            printJob(sheets);
        return true;
    }
    // Each copy is a print job of its own.
    const QList<int> sheets = SheetOrder(target, count, 1);
    if (sheets.isEmpty())
        return true;
    // Each job prints once; the guard restores the chosen count afterwards, also on error, so the
    // printer keeps it.
    target.setCopyCount(1);
    const auto restoreCopies = qScopeGuard([&target, copies] { target.setCopyCount(copies); });
    for (int copy = 0; copy < copies; ++copy)
        printJob(sheets);
    return true;
}

std::unique_ptr<TPreviewForm> TPreviewPrinter::CreatePreviewForm()
{
    if (m_printing)
        failAssertion(AssertionFailure, __LINE__);
    auto form = std::make_unique<TPreviewForm>(m_dialogs, m_dialogs.parentWindow());
    form->showPrinter(*this);
    return form;
}

void TPreviewPrinter::Preview()
{
    // Preview needs a closed document; the form is destroyed once exec returns.
    if (m_printing)
        failAssertion(AssertionFailure, __LINE__);
    const std::unique_ptr<TPreviewForm> form = CreatePreviewForm();
    form->setWindowTitle(QStringLiteral("Print Preview"));
    // An empty PreviewCaptions leaves the form's captions untouched.
    if (!PreviewCaptions.isEmpty())
        form->ApplyCaptions(CommaText::toList(PreviewCaptions));
    form->exec();
}
