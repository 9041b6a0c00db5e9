// The rich-text printer: pages laid out from a text control with header, footer and page numbers,
// recorded against the printer or the screen, and printed through the printer dialog.

#include "help/PreviewPrinter.h"
#include "help/RichTextPages.h"

#include "support/Errors.h"
#include "support/PdfFile.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QPaintEngine>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <memory>

namespace {

// What a played page draws as text, in pixels of the sheet it was recorded on.
struct DrawnText
{
    // Text of one non-empty text item as the painter passed it to the engine.
    QString text;
    QPointF baseline; // left end of the base line
    // Advance width of the item, scaled by the horizontal factor of the transform active when it
    // was drawn.
    qreal width = 0;
    // Ascent of the item, scaled by the vertical factor of the transform, so baseline minus ascent
    // gives the top of the text on the sheet.
    qreal ascent = 0;
    // Font the item was drawn with, after any family substitution done while laying out the text.
    QFont font;
};

// Keeps only the text items painted through it, each mapped into device pixels with the current
// transform; pixmaps and polygons are accepted and dropped. Claiming every feature keeps QPainter
// from emulating features on the engine's behalf, so text arrives here as drawTextItem calls.
class TextRecordingEngine : public QPaintEngine
{
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // Text items in the order the picture drew them, which for a laid-out page is top to bottom.
    QList<DrawnText> texts;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Only the transform is tracked; pen, brush, clip and other state changes are ignored because
    // nothing here needs them.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    // Width uses the horizontal scale m11 and ascent the vertical scale m22. For example, an item
    // 30 pixels wide drawn under a scale of 2 is recorded as 60 wide, with its origin mapped to
    // twice its coordinates.
    void drawTextItem(const QPointF &origin, const QTextItem &item) override
    {
        // Empty items are skipped, so blank runs never show up in the recorded texts.
        if (item.text().isEmpty())
            return;
        texts.append({item.text(), m_transform.map(origin), item.width() * m_transform.m11(),
                      item.ascent() * m_transform.m22(), item.font()});
    }
    // Images and shapes are ignored; picturesOfTheSource checks them by rasterizing instead.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    // User marks the engine as a custom one, not one of Qt's built-in types.
    Type type() const override { return User; }

private:
    // Identity until the first DirtyTransform update arrives.
    QTransform m_transform;
};

// A device at the pictures' own resolution, so that a page plays back in its recorded pixels.
class TextRecordingDevice : public QPaintDevice
{
public:
    // QPaintDevice requires a const paintEngine, hence the mutable engine member returned here.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnText> &texts() const { return m_engine.texts; }

protected:
    // Reports a huge sheet at the picture's own resolution, so playback neither scales nor clips.
    // The millimetre size follows from the pixels: at 96 dpi, 100000 * 254 / 960 gives 26458 mm.
    int metric(PaintDeviceMetric metric) const override
    {
        // Computed once; matching QPicture's logical dpi makes drawPicture play back at scale 1,
        // in the pixels the page was recorded in.
        static const int dpi = QPicture().logicalDpiX();
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 100000 * 254 / (10 * dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Keeps the scaled ratio consistent with a device pixel ratio of 1.
            return int(devicePixelRatioFScale());
        }
        // Any metric not listed above reads as 0.
        return 0;
    }

private:
    // Mutable because paintEngine() is const yet must hand out a writable engine.
    mutable TextRecordingEngine m_engine;
};

// Plays one page onto a fresh recording device at the origin and returns what it drew as text. The
// painter sits in its own scope so it ends before the texts are read.
QList<DrawnText> textsOf(const QPicture &page)
{
    TextRecordingDevice device;
    {
        QPainter painter(&device);
        painter.drawPicture(0, 0, page);
    }
    return device.texts();
}

// Wraps the printer library's page-break marker so test texts can splice it between lines.
QString marker() { return PageBreakMarker(); }

// The printer's measures in inches.
double inchesY(const TPreviewPrinter &p, double pixels) { return pixels / p.VerticalResolution(); }

// The texts drawn inside the page's text rectangle (default margins of an inch), in order,
// joined by blanks: what a reader sees of the body.
QString bodyOf(const TPreviewPrinter &printer, int page)
{
    // Collects each body text item in drawing order.
    QStringList words;
    for (const DrawnText &drawn : textsOf(printer.Pages(page))) {
        // Baseline converted to inches from the top of the sheet.
        const double y = inchesY(printer, drawn.baseline.y());
        const double sheet = inchesY(printer, printer.PhysicalPageHeight());
        // Strictly between one inch from the top and one inch from the bottom. On an 11-inch
        // sheet, a baseline at 0.9 inch is header and one at 10.2 inches is footer.
        if (y > 1.0 && y < sheet - 1.0)
            words.append(drawn.text.simplified());
    }
    // Simplifying after joining collapses the runs of blanks, so a page with no body gives an
    // empty string.
    return words.join(u' ').simplified();
}

// The texts drawn outside the text rectangle: header, footer and page number.
QStringList decorationOf(const TPreviewPrinter &printer, int page)
{
    // The complement of bodyOf: every text with its baseline on or beyond a one-inch line. Texts
    // are kept unsimplified, so a number must match exactly.
    QStringList texts;
    for (const DrawnText &drawn : textsOf(printer.Pages(page))) {
        const double y = inchesY(printer, drawn.baseline.y());
        const double sheet = inchesY(printer, printer.PhysicalPageHeight());
        // Uses inclusive bounds, so no text is counted in both bodyOf and here.
        if (y <= 1.0 || y >= sheet - 1.0)
            texts.append(drawn.text);
    }
    return texts;
}

// Returns the first text item that equals the text exactly. If none matches, it returns an empty
// DrawnText, which the tests detect through text.isEmpty().
DrawnText drawnText(const TPreviewPrinter &printer, int page, const QString &text)
{
    for (const DrawnText &drawn : textsOf(printer.Pages(page)))
        if (drawn.text == text)
            return drawn;
    return {};
}

// Each newline of the plain text becomes its own paragraph in the control's document.
std::unique_ptr<QTextEdit> textEdit(const QString &plainText)
{
    auto edit = std::make_unique<QTextEdit>();
    edit->setPlainText(plainText);
    return edit;
}

// "Part one" to "Part four", a page each.
std::unique_ptr<QTextEdit> fourPartText()
{
    // Three markers, each on its own line, split the four parts.
    const QString m = marker();
    return textEdit(QStringLiteral("Part one\n") + m + QStringLiteral("\nPart two\n") + m
                    + QStringLiteral("\nPart three\n") + m + QStringLiteral("\nPart four"));
}

// Rows of a test run with pages recorded on the screen and on an installed printer.
void screenAndPrinterRows()
{
    // false records pages against the screen; true records them against the printer.
    QTest::addColumn<bool>("installed");
    QTest::newRow("screen") << false;
    QTest::newRow("printer") << true;
}

// A text of `count` numbered lines, each its own paragraph.
QString numberedLines(int count)
{
    // Zero-padded to four digits, e.g. Line0007, so each line is one distinct word. A count of 0
    // gives an empty string.
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("Line%1").arg(i, 4, 10, QLatin1Char('0')));
    return lines.join(u'\n');
}

} // namespace

// Each slot drives one TPreviewPrinter through pagination or printing. Pages are read back as text
// and pixel positions through the recording device above; print results are read from PDF files.
class HelpPrinterTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so each test starts with a fresh dialog
    // script and an empty record of what was asked.
    void init();

    void defaults();
    void pagination_data();
    void pagination();
    void longTextKeepsEveryLineOnce_data();
    void longTextKeepsEveryLineOnce();
    void pageNumberAtTheFooter_data();
    void pageNumberAtTheFooter();
    void headerFooterAndNumberPlaces_data();
    void headerFooterAndNumberPlaces();
    void recordedAgainstPrinterOrScreen();
    void unitsStayAndDoNotChangeTheLayout();
    void conversions();
    void beginAndEndLeaveNoPages();
    void statusReports();
    void preconditions_data();
    void preconditions();
    void sourceClipboardAndCaret();
    void picturesOfTheSource();
    void reportFontsBecomeTwins();
    void noRoomForTextEndsPagination();
    void headingAtThePageFootMovesToTheNextPage_data();
    void headingAtThePageFootMovesToTheNextPage();
    void printsRangeAndCopiesIntoOneFile();
    void printsChosenPagesWithAGap();
    void printsAllPagesWithDecoration();
    void printCancelled();
    void printWithoutPrinterFails();

private:
    // Printer whose check reports no installed printer, so pages are recorded at screen resolution
    // on a Letter sheet (see recordedAgainstPrinterOrScreen).
    std::unique_ptr<TPreviewPrinter> screenPrinter();
    // Printer whose check reports an installed printer, so pages are recorded against the
    // QPrinter's own resolution and paper.
    std::unique_ptr<TPreviewPrinter> installedPrinter();

    // Scripted dialogs handed to each printer; tests script answers before a print call and read
    // back what was asked.
    std::unique_ptr<ScriptedDialogs> m_seam;
    ScriptedDialogs &dialogs() { return *m_seam; }
    // One temporary directory for the test object; each printing test writes its own named PDF
    // file into it.
    QTemporaryDir m_dir;
};

void HelpPrinterTest::init()
{
    m_seam = std::make_unique<ScriptedDialogs>();
}

std::unique_ptr<TPreviewPrinter> HelpPrinterTest::screenPrinter()
{
    auto printer = std::make_unique<TPreviewPrinter>(dialogs());
    printer->setPrinterCheck([] { return false; });
    return printer;
}

std::unique_ptr<TPreviewPrinter> HelpPrinterTest::installedPrinter()
{
    auto printer = std::make_unique<TPreviewPrinter>(dialogs());
    printer->setPrinterCheck([] { return true; });
    return printer;
}

void HelpPrinterTest::defaults()
{
    // Built directly rather than through the helpers, so the printer check keeps whatever default
    // the printer has.
    TPreviewPrinter printer(dialogs());
    QCOMPARE(printer.Orientation, QPageLayout::Portrait);
    QVERIFY(printer.Title().isEmpty());
    QCOMPARE(printer.Units(), unInches);
    QCOMPARE(printer.UnitsFactor(), 1.0);
    QCOMPARE(printer.ShowGrid, false);
    QCOMPARE(printer.ZoomOption, zoFitToPage);
    QCOMPARE(printer.ZoomVal, 100);
    QCOMPARE(printer.PageStartNo(), 0);
    QVERIFY(printer.PreviewCaptions.isEmpty());
    QVERIFY(!printer.Printing());
    QCOMPARE(printer.PageCount(), 0);

    // The options are reached through a pointer and can be edited in place before pagination.
    const TTextOptions &options = *printer.TextOptions();
    QCOMPARE(options.MarginLeft, 1.0);
    QCOMPARE(options.MarginTop, 1.0);
    QCOMPARE(options.MarginRight, 1.0);
    QCOMPARE(options.MarginBottom, 1.0);
    QCOMPARE(options.HeaderFont.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(options.HeaderFont.pointSize(), 18);
    QVERIFY(options.HeaderFont.bold());
    QCOMPARE(options.FooterFont.pointSize(), 10);
    QVERIFY(options.FooterFont.italic());
    // The page number uses the same font as the footer.
    QCOMPARE(options.PageNumFont, options.FooterFont);
    QVERIFY(options.Header.isEmpty());
    QVERIFY(options.Footer.isEmpty());
    QCOMPARE(options.HeaderMargin, 0.5);
    QCOMPARE(options.FooterMargin, 0.75);
    QCOMPARE(options.HeaderAlign, Qt::AlignHCenter);
    QCOMPARE(options.FooterAlign, Qt::AlignHCenter);
    QCOMPARE(options.PrintPageNumber, pnBottom);
    QCOMPARE(options.PageNumAlign, Qt::AlignRight);
    QCOMPARE(options.PageNumText, QStringLiteral("Page"));

    // Title and start number are only stored here; their effect on output is checked in the
    // printing and pagination tests.
    printer.SetTitle(QStringLiteral("Brisomar"));
    printer.SetPageStartNo(3);
    QCOMPARE(printer.Title(), QStringLiteral("Brisomar"));
    QCOMPARE(printer.PageStartNo(), 3);
}

void HelpPrinterTest::pagination_data()
{
    // Each row gives the source text, the start number, the expected body of each page and each
    // page's decoration.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startNo");
    QTest::addColumn<QStringList>("bodies");
    QTest::addColumn<QStringList>("numbers");

    const QString m = marker();
    // Even an empty text yields one page that carries only its number.
    QTest::newRow("empty text") << QString() << 0 << QStringList{QString()} << QStringList{"Page 1"};
    QTest::newRow("one line") << QStringLiteral("Hello") << 0 << QStringList{"Hello"} << QStringList{"Page 1"};
    // A marker at the very start leaves an empty first page.
    QTest::newRow("marker starts the text")
        << m + QStringLiteral("\nBody") << 0 << QStringList{QString(), "Body"} << QStringList{"Page 1", "Page 2"};
    QTest::newRow("marker between parts")
        << QStringLiteral("One\n") + m + QStringLiteral("\nTwo") << 0 << QStringList{"One", "Two"}
        << QStringList{"Page 1", "Page 2"};
    // Two markers in a row leave an empty page between the parts, which is still numbered.
    QTest::newRow("two markers in a row")
        << QStringLiteral("One\n") + m + u'\n' + m + QStringLiteral("\nTwo") << 0
        << QStringList{"One", QString(), "Two"} << QStringList{"Page 1", "Page 2", "Page 3"};
    // A trailing marker starts no further page.
    QTest::newRow("marker ends the text")
        << QStringLiteral("One\n") + m << 0 << QStringList{"One"} << QStringList{"Page 1"};
    // The first page is numbered PageStartNo + 1: start 4 gives Page 5, then Page 6.
    QTest::newRow("numbers from PageStartNo")
        << QStringLiteral("One\n") + m + QStringLiteral("\nTwo") << 4 << QStringList{"One", "Two"}
        << QStringList{"Page 5", "Page 6"};
    // A marker in mid-line splits the line; the character right after the marker goes with it, so
    // XAfter prints as After.
    QTest::newRow("marker inside a line")
        << QStringLiteral("Before") + m + QStringLiteral("XAfter") << 0 << QStringList{"Before", "After"}
        << QStringList{"Page 1", "Page 2"};
    // A string that is not the marker stays ordinary body text on a single page.
    QTest::newRow("marker-like text is no marker")
        << QStringLiteral("`000") + QChar(0x00B4) << 0 << QStringList{QStringLiteral("`000") + QChar(0x00B4)}
        << QStringList{"Page 1"};
}

void HelpPrinterTest::pagination()
{
    QFETCH(QString, text);
    QFETCH(int, startNo);
    QFETCH(QStringList, bodies);
    QFETCH(QStringList, numbers);

    // Screen recording keeps positions independent of any installed printer.
    auto printer = screenPrinter();
    printer->SetPageStartNo(startNo);
    auto edit = textEdit(text);
    printer->PaginateRichText(edit.get());

    // Pagination opens and closes its own document, leaving none open.
    QVERIFY(!printer->Printing());
    // One page is expected for each expected body.
    QCOMPARE(printer->PageCount(), int(bodies.size()));
    for (int page = 0; page < printer->PageCount(); ++page) {
        QCOMPARE(bodyOf(*printer, page), bodies.at(page));
        // The decoration must be exactly the page number: no header or footer is set by default.
        QCOMPARE(decorationOf(*printer, page), QStringList{numbers.at(page)});
    }
}

void HelpPrinterTest::longTextKeepsEveryLineOnce_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("text");
    // Paragraphs of many lines break across pages.
    QStringList paragraphs;
    // Thirty paragraphs of 90 words, each long enough to wrap over many lines. A word is numbered
    // paragraph * 100 + word, e.g. paragraph 2, word 5 gives w0205, so every word is unique.
    for (int paragraph = 0; paragraph < 30; ++paragraph) {
        QStringList words;
        for (int word = 1; word <= 90; ++word)
            words.append(QStringLiteral("w%1").arg(paragraph * 100 + word, 4, 10, QLatin1Char('0')));
        paragraphs.append(words.join(u' '));
    }
    // Both texts run with both recording targets, since page heights and line heights differ
    // between them.
    QTest::newRow("lines, screen") << false << numberedLines(300);
    QTest::newRow("lines, printer") << true << numberedLines(300);
    QTest::newRow("paragraphs, screen") << false << paragraphs.join(u'\n');
    QTest::newRow("paragraphs, printer") << true << paragraphs.join(u'\n');
}

void HelpPrinterTest::longTextKeepsEveryLineOnce()
{
    QFETCH(bool, installed);
    QFETCH(QString, text);
    auto printer = installed ? installedPrinter() : screenPrinter();
    auto edit = textEdit(text);
    printer->PaginateRichText(edit.get());

    // At least three pages, so at least two page breaks are crossed; the page count is shown on
    // failure.
    QVERIFY2(printer->PageCount() >= 3, qPrintable(QString::number(printer->PageCount())));
    QStringList seen;
    for (int page = 0; page < printer->PageCount(); ++page) {
        const QString body = bodyOf(*printer, page);
        // A page with no body would point to a break that produced a blank page.
        QVERIFY2(!body.isEmpty(), qPrintable(QStringLiteral("page %1 is empty").arg(page + 1)));
        seen += body.split(u' ');
        // Joining with a bar shows any extra decoration text on failure; by default only the
        // number is drawn.
        QCOMPARE(decorationOf(*printer, page).join(u'|'), QStringLiteral("Page %1").arg(page + 1));
    }
    // No line is lost or drawn twice where one page ends and the next begins.
    QCOMPARE(seen, text.simplified().split(u' '));
}

// Same two rows as the other screen-or-printer tests.
void HelpPrinterTest::pageNumberAtTheFooter_data()
{
    screenAndPrinterRows();
}

void HelpPrinterTest::pageNumberAtTheFooter()
{
    QFETCH(bool, installed);
    auto printer = installed ? installedPrinter() : screenPrinter();
    auto edit = textEdit(QStringLiteral("Text"));
    printer->PaginateRichText(edit.get());

    // Drawn with the default Page text and numbered 1 from the default start of 0.
    const DrawnText number = drawnText(*printer, 0, QStringLiteral("Page 1"));
    QVERIFY(!number.text.isEmpty());
    const int dpi = printer->HorizontalResolution();
    // At 96 dpi this is 1.6 pixels; 1/60 inch is about 0.42 mm.
    const double tolerance = dpi / 60.0; // under half a millimetre
    // It ends at the right margin, its top on the footer's height.
    QVERIFY2(std::abs(number.baseline.x() + number.width - (printer->PhysicalPageWidth() - dpi)) < tolerance,
             qPrintable(QStringLiteral("%1 + %2").arg(number.baseline.x()).arg(number.width)));
    // The footer's top lies FooterMargin (0.75 inch) above the sheet's foot, rounded to whole
    // pixels. At 96 dpi on 11 inches: 1056 - 72 = 984.
    const double footerTop = printer->PhysicalPageHeight() - std::nearbyint(0.75 * printer->VerticalResolution());
    QVERIFY2(std::abs(number.baseline.y() - number.ascent - footerTop) < tolerance,
             qPrintable(QStringLiteral("%1 - %2").arg(number.baseline.y()).arg(number.ascent)));
    // Times New Roman (or its twin), 10 points, italic.
    QVERIFY(number.font.italic());
    // Accepts the family itself or a substituted serif family, whichever the system resolves.
    QVERIFY2(number.font.family().contains(QStringLiteral("Serif")) || number.font.family().contains(QStringLiteral("Times")),
             qPrintable(number.font.family()));
    // One em at 10 points is 10/72 inch, 13.3 pixels at 96 dpi. The ascent must fall between 0.8
    // and 1.0 of it.
    const double em = 10.0 / 72.0 * printer->VerticalResolution();
    QVERIFY2(number.ascent > 0.8 * em && number.ascent < 1.0 * em, qPrintable(QString::number(number.ascent / em)));
}

void HelpPrinterTest::headerFooterAndNumberPlaces_data()
{
    // Enum values pass through the table as ints and are cast back in the test.
    QTest::addColumn<int>("numberLine");
    QTest::addColumn<int>("numberAlign");
    QTest::addColumn<QString>("numberAt"); // "header", "footer" or "none"

    // The rows cover the page number in the footer, in the header and not drawn at all.
    QTest::newRow("bottom, left") << int(pnBottom) << int(Qt::AlignLeft) << QStringLiteral("footer");
    QTest::newRow("top, centred") << int(pnTop) << int(Qt::AlignHCenter) << QStringLiteral("header");
    QTest::newRow("none") << int(pnNone) << int(Qt::AlignRight) << QStringLiteral("none");
}

void HelpPrinterTest::headerFooterAndNumberPlaces()
{
    QFETCH(int, numberLine);
    QFETCH(int, numberAlign);
    QFETCH(QString, numberAt);

    auto printer = screenPrinter();
    // Options are edited in place before pagination, which reads them while laying out the pages.
    TTextOptions &options = *printer->TextOptions();
    options.Header = QStringLiteral("Head");
    options.Footer = QStringLiteral("Foot");
    options.HeaderAlign = Qt::AlignLeft;
    options.FooterAlign = Qt::AlignRight;
    options.PrintPageNumber = TPrintPageNumber(numberLine);
    options.PageNumAlign = Qt::Alignment(numberAlign);
    options.PageNumText = QStringLiteral("Seite");
    auto edit = textEdit(QStringLiteral("Text"));
    printer->PaginateRichText(edit.get());

    const int dpi = printer->HorizontalResolution();
    const int width = printer->PhysicalPageWidth();
    // The header's top lies HeaderMargin (0.5 inch) below the sheet's top, rounded: 48 pixels at
    // 96 dpi.
    const double headerTop = std::nearbyint(0.5 * dpi);
    const double footerTop = printer->PhysicalPageHeight() - std::nearbyint(0.75 * dpi);
    // Top of a text item: its baseline minus its ascent.
    const auto top = [](const DrawnText &d) { return d.baseline.y() - d.ascent; };

    const DrawnText head = drawnText(*printer, 0, QStringLiteral("Head"));
    // Left-aligned header starts at the one-inch left margin, within 2 pixels.
    QVERIFY(std::abs(head.baseline.x() - dpi) < 2);
    QVERIFY(std::abs(top(head) - headerTop) < 2);
    QVERIFY(head.font.bold());
    // A lower bound on the ascent that an 18-point font exceeds, as a check that the header font
    // size took effect.
    QVERIFY(head.ascent > 16.0 / 72 * dpi); // 18 points

    const DrawnText foot = drawnText(*printer, 0, QStringLiteral("Foot"));
    // Right-aligned footer ends at the one-inch right margin.
    QVERIFY(std::abs(foot.baseline.x() + foot.width - (width - dpi)) < 2);
    QVERIFY(std::abs(top(foot) - footerTop) < 2);

    // With PageNumText set to Seite, the first page's number reads Seite 1.
    const DrawnText number = drawnText(*printer, 0, QStringLiteral("Seite 1"));
    if (numberAt == u"none") {
        QVERIFY(number.text.isEmpty());
        return;
    }
    QVERIFY(!number.text.isEmpty());
    // The number shares the top line of the header or the footer, whichever row places it there.
    QVERIFY(std::abs(top(number) - (numberAt == u"header" ? headerTop : footerTop)) < 2);
    // Left-aligned numbers start at the left margin; centred ones are placed with integer halves.
    // On an 816-pixel sheet with a number 41.3 wide: lround gives 41, 41 / 2 gives 20, and 408 -
    // 20 gives 388.
    const double expectedLeft = numberAlign == Qt::AlignLeft ? dpi : width / 2 - std::lround(number.width) / 2;
    QVERIFY2(std::abs(number.baseline.x() - expectedLeft) < 2, qPrintable(QString::number(number.baseline.x())));
}

void HelpPrinterTest::recordedAgainstPrinterOrScreen()
{
    auto screen = screenPrinter();
    auto edit = textEdit(QStringLiteral("Text"));
    screen->PaginateRichText(edit.get());
    // Screen recordings use the same logical dpi that a QPicture reports.
    const int screenDpi = QPicture().logicalDpiX();
    QCOMPARE(screen->HorizontalResolution(), screenDpi);
    // The screen sheet is Letter, 8.5 by 11 inches; the width is rounded because 8.5 * dpi can be
    // fractional.
    QCOMPARE(screen->PhysicalPageWidth(), int(std::nearbyint(screenDpi * 8.5)));
    QCOMPARE(screen->PhysicalPageHeight(), screenDpi * 11);

    auto installed = installedPrinter();
    // The page size is set on the underlying QPrinter before pagination, so the recorded sheet
    // follows it.
    installed->printer().setPageSize(QPageSize(QPageSize::A5));
    installed->PaginateRichText(edit.get());
    // The sheet size is compared with the paper rectangle in device pixels, rounded to whole
    // pixels.
    const QRectF paper = installed->printer().paperRect(QPrinter::DevicePixel);
    QCOMPARE(installed->HorizontalResolution(), installed->printer().resolution());
    QCOMPARE(installed->PhysicalPageWidth(), int(std::lround(paper.width())));
    QCOMPARE(installed->PhysicalPageHeight(), int(std::lround(paper.height())));
    // A printer resolution higher than the screen's proves that the pages were not recorded at
    // screen dpi.
    QVERIFY(installed->HorizontalResolution() > screenDpi);

    // Landscape is given to the printer before each page.
    installed->Orientation = QPageLayout::Landscape;
    // Pagination is repeated on the same control after the orientation changes.
    installed->PaginateRichText(edit.get());
    QVERIFY(installed->PhysicalPageWidth() > installed->PhysicalPageHeight());
}

void HelpPrinterTest::unitsStayAndDoNotChangeTheLayout()
{
    // 120 lines, enough to span several pages.
    const QString text = numberedLines(120);
    auto inches = screenPrinter();
    auto edit = textEdit(text);
    inches->PaginateRichText(edit.get());

    auto centimetres = screenPrinter();
    // Switching to centimetres changes the factor at once, to 2.54 units per inch.
    centimetres->SetUnits(unCentimeters);
    QCOMPARE(centimetres->UnitsFactor(), 2.54);
    // The same control is reused, so both printers lay out identical content.
    centimetres->PaginateRichText(edit.get());
    QCOMPARE(centimetres->Units(), unCentimeters);
    QCOMPARE(centimetres->UnitsFactor(), 2.54);

    // Units affect only conversions: the page count, each body and each number's baseline must
    // match the inch layout.
    QCOMPARE(centimetres->PageCount(), inches->PageCount());
    for (int page = 0; page < inches->PageCount(); ++page) {
        QCOMPARE(bodyOf(*centimetres, page), bodyOf(*inches, page));
        QCOMPARE(drawnText(*centimetres, page, QStringLiteral("Page %1").arg(page + 1)).baseline,
                 drawnText(*inches, page, QStringLiteral("Page %1").arg(page + 1)).baseline);
    }
}

void HelpPrinterTest::conversions()
{
    auto printer = screenPrinter();
    // The conversions are checked with a document open.
    printer->BeginDoc();
    const int dpi = printer->HorizontalResolution();
    // One inch converts to exactly dpi device pixels.
    QCOMPARE(printer->UnitsToDeviceX(1.0), dpi);
    QCOMPARE(printer->UnitsToDeviceY(0.5), int(std::nearbyint(dpi * 0.5)));
    QCOMPARE(printer->DeviceXToUnits(dpi * 2), 2.0);
    printer->SetUnits(unCentimeters);
    // In centimetres, 2.54 units are one inch.
    QCOMPARE(printer->UnitsToDeviceX(2.54), dpi);
    QCOMPARE(printer->DeviceXToUnits(dpi), 2.54);
    // Halves go to the even neighbour.
    QCOMPARE(printer->UnitsToDeviceX(2.5 / dpi * 2.54), 2);
    QCOMPARE(printer->UnitsToDeviceX(3.5 / dpi * 2.54), 4);
    printer->EndDoc();
}

void HelpPrinterTest::beginAndEndLeaveNoPages()
{
    auto printer = screenPrinter();
    auto edit = textEdit(QStringLiteral("Earlier"));
    // One page from an earlier pagination, used to see what BeginDoc and EndDoc do with it.
    printer->PaginateRichText(edit.get());
    QCOMPARE(printer->PageCount(), 1);

    // An open document keeps the earlier pages until it ends.
    printer->BeginDoc();
    QVERIFY(printer->Printing());
    QCOMPARE(printer->PageCount(), 1);
    // Ending a document in which nothing was drawn leaves no pages at all.
    printer->EndDoc();
    QVERIFY(!printer->Printing());
    QCOMPARE(printer->PageCount(), 0);

    // A second EndDoc has no page left to drop.
    printer->BeginDoc();
    printer->Canvas()->drawText(QPointF(100, 100), QStringLiteral("Drawn"));
    // NewPage closes the page holding Drawn; ending right after it keeps only that page, not an
    // empty one after it.
    printer->NewPage();
    printer->EndDoc();
    QCOMPARE(printer->PageCount(), 1);
    // A second EndDoc with no document open leaves the count as it was.
    printer->EndDoc();
    QCOMPARE(printer->PageCount(), 1);
    // value(0) returns an empty DrawnText when nothing was drawn, so a blank page fails this
    // comparison.
    QCOMPARE(textsOf(printer->Pages(0)).value(0).text, QStringLiteral("Drawn"));
}

void HelpPrinterTest::statusReports()
{
    auto printer = screenPrinter();
    // The spy records every status report, each as its message, page number and status code.
    QSignalSpy spy(printer.get(), &TPreviewPrinter::OnStatus);
    auto edit = textEdit(QStringLiteral("One\n") + marker() + QStringLiteral("\nTwo"));
    printer->PaginateRichText(edit.get());

    QStringList reports;
    for (const QList<QVariant> &report : spy)
        reports.append(QStringLiteral("%1|%2|%3").arg(report.at(0).toString()).arg(report.at(1).toInt())
                           .arg(report.at(2).toInt()));
    // One report per page with its number, then a completion report whose page is -1.
    QCOMPARE(reports, (QStringList{QStringLiteral("Paginating page 1|1|%1").arg(stPaginating),
                                   QStringLiteral("Paginating page 2|2|%1").arg(stPaginating),
                                   QStringLiteral("Pagination Complete|-1|%1").arg(stPaginationDone)}));
}

void HelpPrinterTest::preconditions_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("text");
    // Failed preconditions raise this generic text; misuse of the canvas raises its own message.
    const QString assertion = QStringLiteral("Assertion failure");
    QTest::newRow("NewPage without a document") << "NewPage" << assertion;
    QTest::newRow("Canvas without a document") << "Canvas" << QStringLiteral("Canvas is not available before BeginDoc");
    QTest::newRow("Canvas after EndDoc") << "CanvasAfterEnd" << QStringLiteral("Canvas is not available before BeginDoc");
    QTest::newRow("DrawTextLine without a document") << "DrawTextLine"
                                                     << QStringLiteral("Canvas is not available before BeginDoc");
    QTest::newRow("CreatePreviewForm with a document open") << "CreatePreviewForm" << assertion;
    QTest::newRow("Preview with a document open") << "Preview" << assertion;
    QTest::newRow("PaginateRichText without a control") << "PaginateNull" << assertion;
}

void HelpPrinterTest::preconditions()
{
    QFETCH(QString, call);
    QFETCH(QString, text);
    auto printer = screenPrinter();
    // Each row makes one call that must fail, and the test captures the error text it raises.
    const QString error = errorOf([&] {
        if (call == u"NewPage") {
            printer->NewPage();
        } else if (call == u"Canvas") {
            printer->Canvas();
        } else if (call == u"CanvasAfterEnd") {
            // Ending the document makes the canvas unavailable again, with the same message as
            // before BeginDoc.
            printer->BeginDoc();
            printer->EndDoc();
            printer->Canvas();
        } else if (call == u"DrawTextLine") {
            // Drawing a line needs the canvas, so it fails before its null font is ever used.
            printer->DrawTextLine(0, Qt::AlignLeft, nullptr, QStringLiteral("x"));
        } else if (call == u"CreatePreviewForm") {
            printer->BeginDoc();
            printer->CreatePreviewForm();
        } else if (call == u"Preview") {
            printer->BeginDoc();
            printer->Preview();
        } else if (call == u"PaginateNull") {
            printer->PaginateRichText(nullptr);
        }
    });
    // Every message ends with the source file and line that raised it, in parentheses.
    const QRegularExpression form(QStringLiteral("^(.*) \\(PreviewPrinter\\.cpp, line (\\d+)\\)$"));
    const QRegularExpressionMatch match = form.match(error);
    QVERIFY2(match.hasMatch(), qPrintable(error));
    QCOMPARE(match.captured(1), text);
    QVERIFY(match.captured(2).toInt() > 0);
    // A failed call must not leave a busy cursor overriding the application's cursor.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void HelpPrinterTest::sourceClipboardAndCaret()
{
    // The clipboard is filled beforehand so the test can check that pagination leaves it as it
    // was.
    QApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
    auto edit = std::make_unique<QTextEdit>();
    // Rich text with a marker between two paragraphs, giving two pages.
    edit->setHtml(QStringLiteral("<p><b>Bold</b> and <i>italic</i></p>") + marker() + QStringLiteral("<p>Second</p>"));
    // Snapshot used to check that pagination leaves the control's content unchanged.
    const QString before = edit->toHtml();
    QTextCursor selection(edit->document());
    // Selects characters 2 to 6 to see what pagination does to the caret and selection.
    selection.setPosition(2);
    selection.setPosition(6, QTextCursor::KeepAnchor);
    edit->setTextCursor(selection);

    auto printer = screenPrinter();
    printer->PaginateRichText(edit.get());

    QCOMPARE(printer->PageCount(), 2);
    QCOMPARE(bodyOf(*printer, 0), QStringLiteral("Bold and italic"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
    QCOMPARE(edit->toHtml(), before);
    // Pagination leaves no undo step behind in the control's document.
    QVERIFY(!edit->document()->isUndoAvailable());
    // Afterwards the caret sits at position 0 with no selection, not at the earlier selection.
    QCOMPARE(edit->textCursor().position(), 0);
    QVERIFY(!edit->textCursor().hasSelection());
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // Formatting carries over: the bold word is drawn in a bold font.
    QVERIFY(drawnText(*printer, 0, QStringLiteral("Bold")).font.bold());
}

void HelpPrinterTest::picturesOfTheSource()
{
    // A 40-pixel red image registered as a document resource under the name the HTML refers to.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto edit = std::make_unique<QTextEdit>();
    edit->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("red.png")), red);
    // The HTML shows the image stretched to 96 by 96 pixels.
    edit->setHtml(QStringLiteral("<p>Before</p><p><img src=\"red.png\" width=\"96\" height=\"96\"></p>"));

    auto printer = screenPrinter();
    printer->PaginateRichText(edit.get());
    // A white raster the size of the recorded sheet, so page pixels map one to one.
    QImage page(printer->PhysicalPageWidth(), printer->PhysicalPageHeight(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // PaintPage draws page 0 scaled into the given rectangle, here the whole image.
        printer->PaintPage(painter, 0, QRectF(page.rect()));
    }
    // An inch square of red below the first line, inside the margins.
    const int dpi = printer->HorizontalResolution();
    int redPixels = 0;
    // The scan covers two inches below the top margin and a bit over an inch from the left margin,
    // enough to hold the image below the first line.
    for (int y = dpi; y < 3 * dpi; ++y)
        for (int x = dpi; x < 2 * dpi + 10; ++x)
            if (page.pixel(x, y) == qRgb(255, 0, 0))
                ++redPixels;
    // Over 90 percent of an inch square must be pure red: at 96 dpi the full square is 9216 pixels
    // and the threshold is 8294.
    QVERIFY2(redPixels > dpi * dpi * 9 / 10, qPrintable(QString::number(redPixels)));
}

void HelpPrinterTest::reportFontsBecomeTwins()
{
    const QStringList families = QFontDatabase::families();
    // Runs only where Liberation Sans is installed and Arial is not, so the substitution is
    // observable.
    if (families.contains(QStringLiteral("Arial")) || !families.contains(QStringLiteral("Liberation Sans")))
        QSKIP("needs Liberation Sans without Arial");
    auto edit = std::make_unique<QTextEdit>();
    edit->setHtml(QStringLiteral("<p><span style=\"font-family:'Arial'\">Sans</span> "
                                 "<span style=\"font-family:'Times New Roman'\">Serif</span></p>"));
    auto printer = screenPrinter();
    printer->PaginateRichText(edit.get());
    // Arial text is drawn as Liberation Sans, and Times New Roman text as Liberation Serif.
    QCOMPARE(drawnText(*printer, 0, QStringLiteral("Sans")).font.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(drawnText(*printer, 0, QStringLiteral("Serif")).font.family(), QStringLiteral("Liberation Serif"));
}

void HelpPrinterTest::noRoomForTextEndsPagination()
{
    auto printer = screenPrinter();
    // Six inches top and bottom exceed the 11-inch screen sheet, leaving no room for body text.
    printer->TextOptions()->MarginTop = 6;
    printer->TextOptions()->MarginBottom = 6;
    auto edit = textEdit(numberedLines(50) + u'\n' + marker() + QStringLiteral("\nMore"));
    printer->PaginateRichText(edit.get());
    // Pagination stops after the first page, even though the text holds a marker.
    QCOMPARE(printer->PageCount(), 1);
    // The single page carries only its number.
    QCOMPARE(decorationOf(*printer, 0), QStringList{QStringLiteral("Page 1")});
    QVERIFY(!printer->Printing());
}

void HelpPrinterTest::headingAtThePageFootMovesToTheNextPage_data()
{
    screenAndPrinterRows();
}

void HelpPrinterTest::headingAtThePageFootMovesToTheNextPage()
{
    QFETCH(bool, installed);
    // How many lines a page holds.
    auto probe = installed ? installedPrinter() : screenPrinter();
    auto lines = textEdit(numberedLines(300));
    probe->PaginateRichText(lines.get());
    // Each line is one word, so the word count of page 1 is its line count.
    const int perPage = int(bodyOf(*probe, 0).split(u' ').size());
    QVERIFY(perPage > 10);

    // A heading as the last line of page 1, its text on page 2.
    auto edit = textEdit(numberedLines(perPage - 1));
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat heading;
    // Blue, bold and underlined: the format recognised as a heading here.
    heading.setForeground(QColor(0, 0, 255));
    heading.setFontWeight(QFont::Bold);
    heading.setFontUnderline(true);
    // The heading and its body are separate paragraphs after the numbered lines.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Scores"), heading);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Body"), QTextCharFormat());
    const QString before = edit->toHtml();

    auto printer = installed ? installedPrinter() : screenPrinter();
    printer->PaginateRichText(edit.get());
    // The heading would fit as the last line of page 1, but it is moved to page 2 together with
    // its body.
    QCOMPARE(printer->PageCount(), 2);
    QVERIFY2(bodyOf(*printer, 0).endsWith(QStringLiteral("Line%1").arg(perPage - 1, 4, 10, QLatin1Char('0'))),
             qPrintable(bodyOf(*printer, 0)));
    QCOMPARE(bodyOf(*printer, 1), QStringLiteral("Scores Body"));
    // Moving the heading leaves the control's content unchanged.
    QCOMPARE(edit->toHtml(), before);
}

void HelpPrinterTest::printsRangeAndCopiesIntoOneFile()
{
    auto printer = screenPrinter();
    printer->SetTitle(QStringLiteral("Brisomar"));
    auto edit = fourPartText();
    printer->PaginateRichText(edit.get());
    QCOMPARE(printer->PageCount(), 4);

    const QString pdf = m_dir.filePath(QStringLiteral("range.pdf"));
    // Scripts the print dialog's answer to print into this PDF; the sheets checked below show two
    // copies of pages 2 to 3.
    dialogs().answerPrintToPdf(pdf, 2, 2, 3);
    QSignalSpy spy(printer.get(), &TPreviewPrinter::OnStatus);
    // Returns true once the job has been printed.
    QVERIFY(printer->PrintWithDialog());

    const QList<ScriptedDialogs::Asked> asked = dialogs().askedOf(QStringLiteral("print"));
    QCOMPARE(asked.size(), 1);
    // The dialog is offered the page count of 4.
    QCOMPARE(asked.first().text, QStringLiteral("4"));
    // The dialog opens with one copy, all pages and portrait selected; the scripted answer then
    // changes them.
    QCOMPARE(asked.first().extra, QStringLiteral("copies 1, all pages, portrait"));

    // Both copies of pages 2 and 3, collated, in the one file.
    QCOMPARE(PdfFile::pageCount(pdf), 4);
    const QString expected[] = {QStringLiteral("Part two"), QStringLiteral("Part three"), QStringLiteral("Part two"),
                                QStringLiteral("Part three")};
    for (int sheet = 1; sheet <= 4; ++sheet) {
        const QString text = PdfFile::text(pdf, sheet).simplified();
        QVERIFY2(text.contains(expected[sheet - 1]), qPrintable(text));
        // Odd sheets carry page 2's number and even sheets page 3's, as the copies are collated.
        QVERIFY2(text.contains(QStringLiteral("Page %1").arg(sheet % 2 == 1 ? 2 : 3)), qPrintable(text));
    }
    // The sheets are those the pages were recorded on: Letter.
    QCOMPARE(PdfFile::pageSize(pdf), QSize(612, 792));

    // Status reports are counted by their status code: one per printed sheet and one per finished
    // job.
    QStringList printed;
    int jobs = 0;
    for (const QList<QVariant> &report : spy) {
        if (report.at(2).toInt() == stPrinting)
            printed.append(report.at(0).toString());
        if (report.at(2).toInt() == stPrintDone)
            ++jobs;
    }
    // Collated order: the whole range once, then again.
    QCOMPARE(printed, (QStringList{"Printing page 2", "Printing page 3", "Printing page 2", "Printing page 3"}));
    // Both copies go into a single job.
    QCOMPARE(jobs, 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void HelpPrinterTest::printsChosenPagesWithAGap()
{
    auto printer = screenPrinter();
    auto edit = fourPartText();
    printer->PaginateRichText(edit.get());
    QCOMPARE(printer->PageCount(), 4);

    const QString pdf = m_dir.filePath(QStringLiteral("gap.pdf"));
    // Scripts a page list with a gap; pages 1, 3 and 4 are printed.
    dialogs().answerPrintPagesToPdf(pdf, QStringLiteral("1,3-4"));
    QVERIFY(printer->PrintWithDialog());
    QCOMPARE(PdfFile::pageCount(pdf), 3);
    const QStringList expected{QStringLiteral("Part one"), QStringLiteral("Part three"), QStringLiteral("Part four")};
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const QString text = PdfFile::text(pdf, sheet).simplified();
        QVERIFY2(text.contains(expected[sheet - 1]), qPrintable(text));
    }
}

void HelpPrinterTest::printsAllPagesWithDecoration()
{
    auto printer = installedPrinter();
    // A4 paper on the printer, so the recorded sheets are A4.
    printer->printer().setPageSize(QPageSize(QPageSize::A4));
    TTextOptions &options = *printer->TextOptions();
    options.Header = QStringLiteral("Brisomar Help");
    options.Footer = QStringLiteral("Printed footer");
    options.PageNumText = QStringLiteral("Seite");
    // 130 lines, enough for at least two pages.
    auto edit = textEdit(numberedLines(130));
    printer->PaginateRichText(edit.get());
    QVERIFY(printer->PageCount() >= 2);

    const QString pdf = m_dir.filePath(QStringLiteral("all.pdf"));
    dialogs().answerPrintToPdf(pdf);
    QVERIFY(printer->PrintWithDialog());
    QCOMPARE(PdfFile::pageCount(pdf), printer->PageCount());
    // A4 in PDF points, 595 by 842.
    QCOMPARE(PdfFile::pageSize(pdf), QSize(595, 842));
    for (int sheet = 1; sheet <= printer->PageCount(); ++sheet) {
        const QString text = PdfFile::text(pdf, sheet, true);
        QVERIFY2(text.contains(QStringLiteral("Brisomar Help")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Printed footer")), qPrintable(text));
        // Each sheet carries the header, the footer and its own number with the custom text.
        QVERIFY2(text.contains(QStringLiteral("Seite %1").arg(sheet)), qPrintable(text));
    }
    // The first line opens the first sheet and the last line ends on the last sheet.
    QVERIFY(PdfFile::text(pdf, 1).contains(QStringLiteral("Line0001")));
    QVERIFY(PdfFile::text(pdf, printer->PageCount()).contains(QStringLiteral("Line0130")));
}

void HelpPrinterTest::printCancelled()
{

    auto printer = screenPrinter();
    auto edit = textEdit(QStringLiteral("Text"));
    printer->PaginateRichText(edit.get());
    // Scripts the dialog to be cancelled.
    dialogs().cancelPrint();
    QSignalSpy spy(printer.get(), &TPreviewPrinter::OnStatus);
    // A cancelled dialog returns false, and no status is reported.
    QVERIFY(!printer->PrintWithDialog());
    // The dialog was still asked once before it was cancelled.
    QCOMPARE(dialogs().askedOf(QStringLiteral("print")).size(), 1);
    QCOMPARE(spy.size(), 0);

    // Nothing paginated: nothing to print, nothing asked.
    TPreviewPrinter empty(dialogs());
    QVERIFY(!empty.PrintWithDialog());
    QCOMPARE(dialogs().askedOf(QStringLiteral("print")).size(), 1);
}

void HelpPrinterTest::printWithoutPrinterFails()
{
    // Runs only on systems with no printer installed.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed");
    auto printer = screenPrinter();
    auto edit = textEdit(QStringLiteral("Text"));
    printer->PaginateRichText(edit.get());
    // Without a printer and without the dialog's PDF file, the job cannot start.
    QCOMPARE(errorOf([&] { printer->PrintAll(); }), QStringLiteral("The printer could not be started."));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // On a one-page document, a range reaching index 1 fails with the index error.
    QCOMPARE(errorOf([&] { printer->PrintPages(0, 1); }), QStringLiteral("List index out of bounds (1)"));
}

// Creates the application that the text controls, clipboard and fonts need, then runs every slot.
QTEST_MAIN(HelpPrinterTest)
#include "test_help_printer.moc"
