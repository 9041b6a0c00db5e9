#pragma once

#include "help/PreviewForm.h"
#include "help/TextOptions.h"

#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Dialogs;
class QPaintDevice;
class QPrinter;
class QTextEdit;

enum TUnits { unInches, unCentimeters };
enum TZoomOption { zoFitToPage, zoFitToWidth, zoTwoPages, zoCustom };
enum TStatusType { stPaginating, stPrinting, stPaginationDone, stPrintDone };

// The drawing surface of one recorded page: what is drawn on it is recorded into the page's
// picture, in pixels of the reference device. The page is complete once the canvas is gone.
class TPageMetafileCanvas : public QPainter
{
public:
    explicit TPageMetafileCanvas(QPicture &page);
};

// Turns a rich text into printed pages. The text is laid out once, page by page, onto recorded
// page pictures with a header, a footer and a page number; the pages are then previewed or
// printed as often as wanted without being laid out again. Pages are recorded against the
// printer's resolution and paper where a printer is installed, otherwise against the screen on
// a sheet of 8.5 x 11 inches.
//
//     TPreviewPrinter printer(dialogs);
//     printer.SetTitle(title);
//     printer.PreviewCaptions = captions;
//     printer.TextOptions()->PageNumText = pageWord;
//     printer.PaginateRichText(textEdit);
//     printer.Preview(); // or printer.PrintWithDialog();
//
// The lower layer is public too: BeginDoc, drawing on Canvas() with NewPage() between pages,
// EndDoc. Calls that only a programming error can make out of order raise "Assertion failure".
class TPreviewPrinter : public QObject
{
    Q_OBJECT

    // A reference device's pixels per inch, its whole sheet in pixels and the unprintable strips
    // at the sheet's left and top.
    struct Measure
    {
        int resolutionX = 96;
        int resolutionY = 96;
        int width = 816;
        int height = 1056;
        int offsetX = 0;
        int offsetY = 0;
    };

public:
    // Print dialogs, errors and the preview's parent window come from `dialogs`.
    explicit TPreviewPrinter(Dialogs &dialogs, QObject *owner = nullptr);
    ~TPreviewPrinter() override;

    // Given to the printer before each page is started and before printing.
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    // How the preview window opens: with its inch grid, and at which zoom (ZoomVal in percent,
    // for zoCustom).
    bool ShowGrid = false;
    TZoomOption ZoomOption = zoFitToPage;
    int ZoomVal = 100;
    // The fifteen translated captions of the preview window as one comma text.
    QString PreviewCaptions;

    // The document name of every print job.
    const QString &Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    // Added to the running page number when pages are numbered.
    int PageStartNo() const { return m_pageStartNo; }
    void SetPageStartNo(int number) { m_pageStartNo = number; }

    TTextOptions *TextOptions() { return &m_textOptions; }
    const TTextOptions *TextOptions() const { return &m_textOptions; }

    // The unit of the lengths the conversions take and give; UnitsFactor is units per inch.
    TUnits Units() const { return m_units; }
    void SetUnits(TUnits units);
    double UnitsFactor() const { return m_unitsFactor; }

    // A document is open (between BeginDoc and EndDoc).
    bool Printing() const { return m_printing; }
    // The current page's canvas has been handed out since the page was started.
    bool PageUsed() const { return m_pageUsed; }

    // The reference device as last measured: pixels per inch, the whole sheet in its pixels, and
    // the unprintable strips at the sheet's left and top.
    int HorizontalResolution() const { return m_measure.resolutionX; }
    int VerticalResolution() const { return m_measure.resolutionY; }
    int PhysicalPageWidth() const { return m_measure.width; }
    int PhysicalPageHeight() const { return m_measure.height; }
    int PhysicalOffsetX() const { return m_measure.offsetX; }
    int PhysicalOffsetY() const { return m_measure.offsetY; }

    // Starts a document: frees the recorded pages and starts page 1.
    void BeginDoc();
    // Completes the current page and starts the next.
    void NewPage();
    // The current page's drawing surface.
    TPageMetafileCanvas *Canvas();
    // Completes the current page, drops it when nothing was drawn on it, and ends the document.
    void EndDoc();

    int PageCount() const { return int(m_pages.size()); }
    // Page `index`, counted from 0.
    const QPicture &Pages(int index) const;

    // Reads the device's resolution, sheet and offsets; a device without a sheet of its own (the
    // screen, a picture) counts as a sheet of 8.5 x 11 inches.
    void MeasureDevice(const QPaintDevice &device);

    int UnitsToDeviceX(double length) const;
    int UnitsToDeviceY(double length) const;
    double DeviceXToUnits(int pixels) const;

    // One decoration line on the current page, its top at y, aligned between the margins; with
    // a font, in that font (sized in points), otherwise in the canvas's font.
    void DrawTextLine(int y, Qt::Alignment alignment, const QFont *font, const QString &text);
    // Header, footer and the page number `pageNumber` of the current page.
    void DrawHeaderFooter(int pageNumber);

    // The whole text of the control becomes pages (an open document starts again); the page
    // break marker starts a new page. The control's text stays as it is; its caret goes to the
    // start with nothing selected.
    void PaginateRichText(QTextEdit *source);

    // Prints pages `first` to `last` (from 0) in one job on the printer as it is set up.
    bool PrintPages(int first, int last);
    // The print dialog, then the pages and copies chosen there; false when it was cancelled.
    bool PrintWithDialog();
    bool PrintAll();

    // The preview window, set up for this printer's pages; the caller owns it.
    std::unique_ptr<TPreviewForm> CreatePreviewForm();
    // Shows the pages in the modal preview window with the translated captions.
    void Preview();

    // Plays page `index` back so that its sheet fills `target` of the painter's coordinates.
    void PaintPage(QPainter &painter, int index, const QRectF &target) const;

    // Whether a printer is installed; pages are recorded against the screen otherwise. Asked
    // once per document. The installed printers are asked unless another check is set.
    void setPrinterCheck(std::function<bool()> check) { m_printerCheck = std::move(check); }

    // The printer that pages are recorded against and printed on.
    QPrinter &printer();

signals:
    // Progress: a page started, a page printed, pagination or a print job complete.
    void OnStatus(const QString &StatMsg, int PageNum, TStatusType StatusType);

private:
    static Measure measureOf(const QPaintDevice &device);
    // Prints the pages (1 to PageCount) one a sheet, in this order, in one job.
    bool printJob(const QList<int> &sheets);
    // A font given in points, sized for the reference device on the page's picture.
    QFont deviceFont(const QFont &font) const;

    Dialogs &m_dialogs;
    QString m_title;
    int m_pageStartNo = 0;
    TTextOptions m_textOptions;
    TUnits m_units = unInches;
    double m_unitsFactor = 1.0;

    bool m_printing = false;
    bool m_pageUsed = false;
    bool m_printerInstalled = false;
    std::vector<std::unique_ptr<QPicture>> m_pages;
    std::unique_ptr<TPageMetafileCanvas> m_canvas;
    // The device the current document is laid out on: the printer, or null for the screen.
    QPaintDevice *m_reference = nullptr;
    double m_fontScale = 1.0;

    Measure m_measure;
    bool m_recordedOnPrinter = false;

    std::function<bool()> m_printerCheck;
    std::unique_ptr<QPrinter> m_printer;
};
