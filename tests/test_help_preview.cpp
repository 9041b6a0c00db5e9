// The print preview of the rich-text printer: its layout at each zoom, one and two pages,
// navigation, mouse and keyboard, the translated captions, and printing from it.

#include "help/PreviewForm.h"
#include "help/PreviewPageView.h"
#include "help/PreviewPrinter.h"
#include "services/TransProg.h"
#include "store/CommaText.h"

#include "support/Modal.h"
#include "support/PdfFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

// Gives a page index its fill colour by cycling through four fixed colours, so pages 0 and 4 share
// red and a document longer than four pages repeats them; neighbouring pages always differ, so
// each test can tell which page a view shows.
QColor pageColor(int index)
{
    // Red, blue, green and purple: no entry is white, so a filled page never looks blank to
    // isBlank.
    static const QColor colors[] = {QColor(200, 0, 0), QColor(0, 0, 200), QColor(0, 150, 0), QColor(150, 0, 150)};
    return colors[index % 4];
}

// A printer whose pages are each filled with their own colour.
std::unique_ptr<TPreviewPrinter> printerWithPages(Dialogs &dialogs, int count, bool installed = false)
{
    // The printer gets the shared scripted dialogs, so any print or error dialog it raises is
    // answered and recorded by the test rather than shown.
    auto printer = std::make_unique<TPreviewPrinter>(dialogs);
    // The check reports whether a real printer is installed; false makes the document be recorded
    // against the screen, true against the printer.
    printer->setPrinterCheck([installed] { return installed; });
    if (installed)
        printer->printer().setPageSize(QPageSize(QPageSize::Letter));
    // Pages are drawn only between BeginDoc and EndDoc, and the preview shows what was recorded
    // there.
    printer->BeginDoc();
    for (int page = 0; page < count; ++page) {
        // The first page comes from BeginDoc itself, so NewPage is called only before the second
        // and later pages; three pages take two NewPage calls.
        if (page > 0)
            printer->NewPage();
        // The sheet spans the whole physical page, so the fill colour reaches the page's middle,
        // which shownColor samples.
        const QRect sheet(0, 0, printer->PhysicalPageWidth(), printer->PhysicalPageHeight());
        printer->Canvas()->fillRect(sheet, pageColor(page));
        // Each page also carries one line of text, so a printed PDF can be searched for "Page
        // text" on any page.
        printer->DrawTextLine(printer->UnitsToDeviceY(1), Qt::AlignLeft, nullptr, QStringLiteral("Page text"));
    }
    printer->EndDoc();
    return printer;
}

// The colour in the middle of a page view as shown.
QColor shownColor(TPreviewPageView *view)
{
    // Grabs the view as it is painted now, at its current zoom and page, and reads the single
    // pixel at its centre.
    const QImage image = view->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Treats a view as blank when no sampled pixel differs from pure white.
bool isBlank(TPreviewPageView *view)
{
    const QImage image = view->grab().toImage();
    // Samples every third pixel in each direction, about one pixel in nine, which is enough to
    // find any filled colour.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Selects a zoom-box item the way a user would: setCurrentIndex alone does not emit activated in
// Qt, so the signal is emitted by hand to make the form react.
void chooseZoom(TPreviewForm &form, int item)
{
    form.ZoomBox()->setCurrentIndex(item);
    emit form.ZoomBox()->activated(item);
}

// TALLIMO_DATA is a string macro that is joined to the path literal, giving the file name of the
// German language script.
QString germanScript() { return QStringLiteral(TALLIMO_DATA "/LScripts/German.lng"); }
QString englishScript() { return QStringLiteral(TALLIMO_DATA "/LScripts/English.lng"); }

} // namespace

class HelpPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test: gives it fresh scripted dialogs, with no answers or errors from an
    // earlier test, and makes the English script active.
    void init();
    // Runs after every test and clears the active script, so a script chosen by one test cannot
    // change the captions seen by the next.
    void cleanup();

    void opensAtFitToPage();
    void letterAtHundredPercent_data();
    void letterAtHundredPercent();
    void fixedZoomItems_data();
    void fixedZoomItems();
    void navigation();
    void onePageDocument();
    void twoPages();
    void twoPagesEndWithOtherZooms();
    void mouseZoom();
    void mouseZoomBounds();
    void handTool();
    void keyboard();
    void bigZoomKeepsTheGaps();
    void printerOptions_data();
    void printerOptions();
    void grid();
    void previewWithGermanCaptions();
    void scriptWithoutZoomItems();
    void shortCaptionList();
    void printsFromThePreview();
    void closes_data();
    void closes();

private:
    // The printer's preview window, shown at the offscreen screen's size.
    std::unique_ptr<TPreviewForm> show(TPreviewPrinter &printer);

    // Recreated by init for each test; printers built in a test borrow it by reference, so it must
    // outlive them.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void HelpPreviewTest::init()
{
    // A new instance per test means askedOf and errors start empty.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    SetActiveScriptPath(englishScript());
}

void HelpPreviewTest::cleanup()
{
    // An empty path leaves no language script active.
    SetActiveScriptPath(QString());
}

std::unique_ptr<TPreviewForm> HelpPreviewTest::show(TPreviewPrinter &printer)
{
    // The form is owned by the caller, not by the printer's modal Preview call, so tests can
    // inspect it freely and it is destroyed when the pointer goes out of scope.
    auto form = printer.CreatePreviewForm();
    form->show();
    // Exposure can fail under some platforms; the test only warns, so later checks still run and
    // report what they find.
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("preview window not exposed");
    return form;
}

void HelpPreviewTest::opensAtFitToPage()
{
    auto printer = printerWithPages(*m_dialogs, 3);
    // The page-number text set here turns up as the title of the page group box, checked below.
    printer->TextOptions()->PageNumText = QStringLiteral("Blatt");
    auto form = show(*printer);

    QCOMPARE(form->windowTitle(), QStringLiteral("Preview Form"));
    QVERIFY(form->windowState() & Qt::WindowMaximized);
    QCOMPARE(form->PreviewPrinter(), printer.get());
    QCOMPARE(form->PageBox()->title(), QStringLiteral("Blatt"));
    // The current-page label has a leading space and counts from 1, so page index 0 of 3 reads "
    // 1/3".
    QCOMPARE(form->CurPageLabel()->text(), QStringLiteral(" 1/3"));
    // Twelve zoom items: index 0 fits the page, 1 fits the width, 2 is Custom, and 3 to 11 are the
    // fixed zooms checked in fixedZoomItems.
    QCOMPARE(form->ZoomBox()->count(), 12);
    QCOMPARE(form->ZoomBox()->currentIndex(), 0);
    QVERIFY(form->FitPageBut()->isChecked());
    QVERIFY(!form->FitWidthBut()->isChecked());
    QVERIFY(form->OnePageBut()->isChecked());
    QVERIFY(!form->PagePanel2()->isVisible());
    QVERIFY(form->ZoomCursorBut()->isChecked());

    // The whole sheet's height fits the view, with 10 pixels above and below.
    const QSize client = form->ScrollBox1()->viewport()->size();
    // With the fitted zoom the page height is the viewport height minus 20, a 10-pixel gap above
    // and below; one pixel of rounding is allowed.
    QVERIFY2(std::abs(form->PagePanel()->height() - (client.height() - 20)) <= 1,
             qPrintable(QStringLiteral("%1 in %2").arg(form->PagePanel()->height()).arg(client.height())));
    // The width follows from the height by the Letter aspect of 8.5 by 11 inches, so a
    // 1000-pixel-high page is about 773 pixels wide.
    QVERIFY(std::abs(form->PagePanel()->width() - form->PagePanel()->height() * 8.5 / 11) <= 1);
    // A fitted page needs no vertical scrolling, so the scroll range is empty.
    QCOMPARE(form->ScrollBox1()->verticalScrollBar()->maximum(), 0);
    // Centred across.
    const int left = form->PagePanel()->x();
    // The space to the right of the page is what is left of the container after the left gap and
    // the page width.
    const int right = form->ContainPanel()->width() - left - form->PagePanel()->width();
    QVERIFY2(std::abs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    // The preview opens on the first page, so the centre shows page 0's red.
    QCOMPARE(shownColor(form->PB1()), pageColor(0));

    // The hidden controls are there, and none of them shows.
    for (QWidget *hidden : std::initializer_list<QWidget *>{form->GridBut(), form->ZoomCursorBut(),
                                                             form->HandCursorBut(), form->PageNumSpeed(),
                                                             form->NextPageBut(), form->PrevPageBut(),
                                                             form->StatBarPanel()})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    // The zoom tool shows a magnifier of our own.
    QCOMPARE(form->PB1()->cursor().shape(), Qt::BitmapCursor);
    // A bitmap cursor with a non-null pixmap means the form set its own magnifier image, not a
    // stock shape.
    QVERIFY(!form->PB1()->cursor().pixmap().isNull());
}

void HelpPreviewTest::letterAtHundredPercent_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("recorded on the screen") << false;
    QTest::newRow("recorded on a printer") << true;
}

void HelpPreviewTest::letterAtHundredPercent()
{
    QFETCH(bool, installed);
    auto printer = printerWithPages(*m_dialogs, 1, installed);
    auto form = show(*printer);
    // The page sizes below assume the offscreen screen's 96 logical dots per inch.
    QCOMPARE(form->logicalDpiY(), 96);
    if (installed)
        QVERIFY(printer->HorizontalResolution() > 96);

    // Item 6 is the fourth fixed zoom, 100 %.
    chooseZoom(*form, 6);
    QCOMPARE(form->Zoom(), 1.0);
    // At 100 % a Letter sheet takes its size in screen inches: 8.5 × 96 = 816 by 11 × 96 = 1056
    // pixels.
    QCOMPARE(form->PagePanel()->size(), QSize(816, 1056));
    QCOMPARE(form->ZoomLabel()->text(), QStringLiteral("100%"));
    // Choosing a fixed zoom unchecks both fit buttons.
    QVERIFY(!form->FitPageBut()->isChecked());
    QVERIFY(!form->FitWidthBut()->isChecked());
}

void HelpPreviewTest::fixedZoomItems_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("zoom");
    // Item 3 maps to zooms[0], so item 3 is 25 % and item 11 is 400 %; the list must stay in step
    // with the zoom box.
    const double zooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    for (int item = 3; item <= 11; ++item)
        QTest::addRow("item %d", item) << item << zooms[item - 3];
}

void HelpPreviewTest::fixedZoomItems()
{
    QFETCH(int, item);
    QFETCH(double, zoom);
    auto printer = printerWithPages(*m_dialogs, 1);
    auto form = show(*printer);
    chooseZoom(*form, item);
    QCOMPARE(form->Zoom(), zoom);
    // The expected size is 96 pixels per inch times the zoom, truncated: at 25 % that is int(204)
    // by int(264).
    QCOMPARE(form->PagePanel()->size(), QSize(int(96 * zoom * 8.5), int(96 * zoom * 11)));
}

void HelpPreviewTest::navigation()
{
    auto printer = printerWithPages(*m_dialogs, 3);
    auto form = show(*printer);

    // Checks one page position at once: the page index, the label, both kinds of previous and next
    // controls, and the colour shown, since all must change together.
    const auto expect = [&](int page, bool previous, bool next) {
        QCOMPARE(form->CurrentPage(), page);
        QCOMPARE(form->CurPageLabel()->text(), QStringLiteral(" %1/3").arg(page + 1));
        QCOMPARE(form->FirstPageSpeed()->isEnabled(), previous);
        QCOMPARE(form->PrevPageSpeed()->isEnabled(), previous);
        QCOMPARE(form->PrevPageBut()->isEnabled(), previous);
        QCOMPARE(form->NextPageSpeed()->isEnabled(), next);
        QCOMPARE(form->LastPageSpeed()->isEnabled(), next);
        QCOMPARE(form->NextPageBut()->isEnabled(), next);
        QCOMPARE(shownColor(form->PB1()), pageColor(page));
    };
    expect(0, false, true);
    // The page-number control is enabled whenever there is more than one page.
    QVERIFY(form->PageNumSpeed()->isEnabled());
    QTest::mouseClick(form->NextPageSpeed(), Qt::LeftButton);
    expect(1, true, true);
    QTest::mouseClick(form->LastPageSpeed(), Qt::LeftButton);
    expect(2, true, false);
    // Moving past the last page leaves the page and the button states unchanged.
    form->NextPageButClick();
    expect(2, true, false);
    QTest::mouseClick(form->PrevPageSpeed(), Qt::LeftButton);
    expect(1, true, true);
    QTest::mouseClick(form->FirstPageSpeed(), Qt::LeftButton);
    expect(0, false, true);
    // Likewise, moving back from the first page does nothing.
    form->PrevPageButClick();
    expect(0, false, true);
}

void HelpPreviewTest::onePageDocument()
{
    auto printer = printerWithPages(*m_dialogs, 1);
    auto form = show(*printer);
    QCOMPARE(form->CurPageLabel()->text(), QStringLiteral(" 1/1"));
    // With a single page every navigation control is disabled, the page-number control included.
    for (QToolButton *button : {form->FirstPageSpeed(), form->PrevPageSpeed(), form->NextPageSpeed(),
                                form->LastPageSpeed(), form->PageNumSpeed()})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
}

void HelpPreviewTest::twoPages()
{
    auto printer = printerWithPages(*m_dialogs, 3);
    auto form = show(*printer);
    const QSize onePage = form->PagePanel()->size();

    QTest::mouseClick(form->TwoPageBut(), Qt::LeftButton);
    QVERIFY(form->TwoPageBut()->isChecked());
    QVERIFY(!form->OnePageBut()->isChecked());
    // Two pages keep the Fit To Page zoom, so both pages fit and have the single-page size.
    QCOMPARE(form->ZoomBox()->currentIndex(), 0);
    QVERIFY(form->PagePanel2()->isVisible());
    QCOMPARE(form->PagePanel()->size(), onePage);
    QCOMPARE(form->PagePanel2()->size(), onePage);
    // The second page sits right of the first with a 20-pixel gap and the same top edge.
    QCOMPARE(form->PagePanel2()->pos(), form->PagePanel()->pos() + QPoint(onePage.width() + 20, 0));
    // The pair is centred.
    const int right = form->ContainPanel()->width() - form->PagePanel2()->geometry().right() - 1;
    QVERIFY2(std::abs(form->PagePanel()->x() - right) <= 1, qPrintable(QString::number(right)));
    QCOMPARE(shownColor(form->PB1()), pageColor(0));
    QCOMPARE(shownColor(form->PB2()), pageColor(1));

    // Navigation still moves by one page; on the last page the right view is blank.
    QTest::mouseClick(form->NextPageSpeed(), Qt::LeftButton);
    QCOMPARE(form->CurrentPage(), 1);
    QCOMPARE(shownColor(form->PB1()), pageColor(1));
    QCOMPARE(shownColor(form->PB2()), pageColor(2));
    QTest::mouseClick(form->NextPageSpeed(), Qt::LeftButton);
    QCOMPARE(form->CurrentPage(), 2);
    QCOMPARE(shownColor(form->PB1()), pageColor(2));
    // On the last page there is no following page, so the right view paints nothing but white.
    QVERIFY(isBlank(form->PB2()));

    // "1" returns to one page at "Fit To Page".
    QTest::mouseClick(form->OnePageBut(), Qt::LeftButton);
    QVERIFY(form->OnePageBut()->isChecked());
    QVERIFY(!form->PagePanel2()->isVisible());
    QCOMPARE(form->ZoomBox()->currentIndex(), 0);
}

void HelpPreviewTest::twoPagesEndWithOtherZooms()
{
    auto printer = printerWithPages(*m_dialogs, 3);
    auto form = show(*printer);
    QTest::mouseClick(form->TwoPageBut(), Qt::LeftButton);
    QVERIFY(form->PagePanel2()->isVisible());

    // A fixed zoom cannot show two pages, so choosing one switches back to one page.
    chooseZoom(*form, 4); // "50%"
    QVERIFY(form->OnePageBut()->isChecked());
    QVERIFY(!form->PagePanel2()->isVisible());
    QCOMPARE(form->Zoom(), 0.5);

    // "2" goes back to "Fit To Page".
    QTest::mouseClick(form->TwoPageBut(), Qt::LeftButton);
    // Turning on two pages puts the zoom back to Fit To Page, whatever it was.
    QCOMPARE(form->ZoomBox()->currentIndex(), 0);
    QVERIFY(form->FitPageBut()->isChecked());
    QVERIFY(form->PagePanel2()->isVisible());

    // Fit to width is a zoom other than "Fit To Page" too.
    QTest::mouseClick(form->FitWidthBut(), Qt::LeftButton);
    QCOMPARE(form->ZoomBox()->currentIndex(), 1);
    QVERIFY(form->FitWidthBut()->isChecked());
    QVERIFY(!form->FitPageBut()->isChecked());
    QVERIFY(!form->PagePanel2()->isVisible());
    // Fit to width makes the page the viewport width minus the two 10-pixel gaps.
    QVERIFY2(std::abs(form->PagePanel()->width() - (form->ScrollBox1()->viewport()->width() - 20)) <= 1,
             qPrintable(QString::number(form->PagePanel()->width())));
    QTest::mouseClick(form->FitPageBut(), Qt::LeftButton);
    QCOMPARE(form->ZoomBox()->currentIndex(), 0);
    QVERIFY(form->FitPageBut()->isChecked());
    QVERIFY(!form->FitWidthBut()->isChecked());
}

void HelpPreviewTest::mouseZoom()
{
    auto printer = printerWithPages(*m_dialogs, 1);
    auto form = show(*printer);
    // Starts from 100 %, so each mouse zoom step can be traced from 1.0.
    chooseZoom(*form, 6);

    // The point is the page's centre at 100 %: 408 = 816 / 2 and 528 = 1056 / 2.
    QTest::mouseClick(form->PB1(), Qt::LeftButton, {}, QPoint(408, 528));
    QTest::mouseClick(form->PB1(), Qt::LeftButton, {}, QPoint(408, 528));
    // Each left click multiplies the zoom by 1.5: 1.0 × 1.5 × 1.5 = 2.25.
    QCOMPARE(form->Zoom(), 2.25);
    // A mouse zoom selects the Custom item, index 2.
    QCOMPARE(form->ZoomBox()->currentIndex(), 2);
    QCOMPARE(form->ZoomLabel()->text(), QStringLiteral("225%"));
    QCOMPARE(form->PagePanel()->size(), QSize(int(816 * 2.25), int(1056 * 2.25)));
    // The pressed point came to the middle of the view.
    const float fx = 408.0f / (816 * 1.5f);
    QCOMPARE(form->ScrollBox1()->horizontalScrollBar()->value(),
             int(form->PagePanel()->width() * fx) - form->ScrollBox1()->width() / 2);

    // Choosing Custom from the box leaves the current zoom as it is.
    chooseZoom(*form, 2); // "Custom" keeps the zoom
    QCOMPARE(form->Zoom(), 2.25);
    // A right click divides by 1.5: 2.25 / 1.5 = 1.5, and the box stays on Custom.
    QTest::mouseClick(form->PB1(), Qt::RightButton, {}, QPoint(100, 100));
    QCOMPARE(form->Zoom(), 1.5);
    QCOMPARE(form->ZoomBox()->currentIndex(), 2);
}

void HelpPreviewTest::mouseZoomBounds()
{
    auto printer = printerWithPages(*m_dialogs, 1);
    auto form = show(*printer);
    // Twelve 1.5-fold steps from the fitted zoom reach beyond the maximum, so the zoom must stop
    // at MaxZoom.
    for (int click = 0; click < 12; ++click)
        form->PB1MouseDown(Qt::LeftButton, 10, 10);
    QCOMPARE(form->Zoom(), TPreviewForm::MaxZoom);
    // 8160 = 816 × 10, the Letter width at a zoom of 10.
    QCOMPARE(form->PagePanel()->width(), 8160);
    // Thirty steps down pass the minimum, and the page must still keep a positive width.
    for (int click = 0; click < 30; ++click)
        form->PB1MouseDown(Qt::RightButton, 1, 1);
    QCOMPARE(form->Zoom(), TPreviewForm::MinZoom);
    QVERIFY(form->PagePanel()->width() > 0);
    // A press with neither button leaves the zoom.
    form->PB1MouseDown(Qt::MiddleButton, 1, 1);
    QCOMPARE(form->Zoom(), TPreviewForm::MinZoom);
}

void HelpPreviewTest::handTool()
{
    auto printer = printerWithPages(*m_dialogs, 1);
    auto form = show(*printer);
    // At 300 % the page is far larger than the view, so both scroll bars can move in both
    // directions from 200.
    chooseZoom(*form, 10); // 300 %: room to pan
    QScrollBar *horizontal = form->ScrollBox1()->horizontalScrollBar();
    QScrollBar *vertical = form->ScrollBox1()->verticalScrollBar();
    horizontal->setValue(200);
    vertical->setValue(200);

    form->HandCursorBut()->click();
    QCOMPARE(form->PB1()->cursor().shape(), Qt::PointingHandCursor);
    // In hand mode a left press starts a drag instead of zooming.
    QTest::mousePress(form->PB1(), Qt::LeftButton, {}, QPoint(500, 500));
    QVERIFY(form->Dragging());
    // The move event carries the left button as held, as during a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(450, 460), form->PB1()->mapToGlobal(QPointF(450, 460)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->PB1(), &move);
    // The view follows the hand: the pointer moved 50 left and 40 up, so the scroll values grow by
    // the same amounts, 200 + 50 = 250 and 200 + 40 = 240.
    QCOMPARE(horizontal->value(), 250);
    QCOMPARE(vertical->value(), 240);
    QTest::mouseRelease(form->PB1(), Qt::LeftButton, {}, QPoint(450, 460));
    QVERIFY(!form->Dragging());
    QCOMPARE(form->Zoom(), 3.0); // the hand does not zoom

    form->ZoomCursorBut()->click();
    // Switching back to the zoom tool restores the bitmap magnifier cursor.
    QCOMPARE(form->PB1()->cursor().shape(), Qt::BitmapCursor);
}

void HelpPreviewTest::keyboard()
{
    auto printer = printerWithPages(*m_dialogs, 3);
    auto form = show(*printer);
    // The key clicks go to the form, which must be active to take them.
    form->activateWindow();

    // At the fitted zoom the page fits the view, so Page Down moves straight to the next page.
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    QCOMPARE(form->CurrentPage(), 1);
    QTest::keyClick(form.get(), Qt::Key_End);
    QCOMPARE(form->CurrentPage(), 2);
    QVERIFY(!form->NextPageSpeed()->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_PageUp);
    QCOMPARE(form->CurrentPage(), 1);
    QTest::keyClick(form.get(), Qt::Key_Home);
    QCOMPARE(form->CurrentPage(), 0);
    QVERIFY(!form->PrevPageSpeed()->isEnabled());

    const double fit = form->Zoom();
    // Plus zooms in by the same factor of 1.5 as a left click and selects Custom.
    QTest::keyClick(form.get(), Qt::Key_Plus);
    QCOMPARE(form->Zoom(), fit * 1.5);
    QCOMPARE(form->ZoomBox()->currentIndex(), 2);
    QTest::keyClick(form.get(), Qt::Key_Minus);
    // Minus divides by 1.5 again; a small tolerance absorbs floating-point rounding of the fitted
    // zoom.
    QVERIFY(std::abs(form->Zoom() - fit) < 1e-9);

    // Zoomed in, Page Down first scrolls down the page, then goes on to the next one.
    chooseZoom(*form, 9); // 200 %
    QScrollBar *vertical = form->ScrollBox1()->verticalScrollBar();
    QVERIFY(vertical->maximum() > 0);
    int presses = 0;
    // Presses are capped at 20 so the test ends even if Page Down never scrolls.
    while (vertical->value() < vertical->maximum() && presses < 20) {
        QTest::keyClick(form.get(), Qt::Key_PageDown);
        ++presses;
        // While the page is not scrolled to its bottom, Page Down only scrolls and never changes
        // the page.
        QCOMPARE(form->CurrentPage(), 0);
    }
    QVERIFY(presses > 0 && presses < 20);
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    QCOMPARE(form->CurrentPage(), 1);
    // Going on to the next page starts it at the top.
    QCOMPARE(vertical->value(), 0);
    QTest::keyClick(form.get(), Qt::Key_PageUp);
    QCOMPARE(form->CurrentPage(), 0);
    // Going back with Page Up shows the previous page from its bottom, where the reader left it.
    QCOMPARE(vertical->value(), vertical->maximum());
}

void HelpPreviewTest::bigZoomKeepsTheGaps()
{
    auto printer = printerWithPages(*m_dialogs, 2);
    auto form = printer->CreatePreviewForm();
    // Not maximized here, so the small size below is kept and the 400 % page is many times the
    // view.
    form->setWindowState(Qt::WindowNoState);
    form->resize(400, 300);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->height() == 300 && form->width() < 800);

    chooseZoom(*form, 11); // 400 %
    // 400 % of Letter is 816 × 4 by 1056 × 4 pixels.
    QCOMPARE(form->PagePanel()->size(), QSize(3264, 4224));
    // Even far larger than the view, the page keeps its 10-pixel gap at the top left rather than
    // being centred.
    QCOMPARE(form->PagePanel()->pos(), QPoint(10, 10));
    // The container adds the gap on both sides, 20 pixels in each direction.
    QCOMPARE(form->ContainPanel()->size(), QSize(3264 + 20, 4224 + 20));
    QScrollBar *horizontal = form->ScrollBox1()->horizontalScrollBar();
    horizontal->setValue(horizontal->maximum());
    // The scroll range spans the whole container, so the right-hand gap can be scrolled into view.
    QCOMPARE(horizontal->maximum(), form->ContainPanel()->width() - form->ScrollBox1()->viewport()->width());
}

void HelpPreviewTest::printerOptions_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("zoomVal");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("twoPages");
    // The printer's options decide how the preview first opens.
    QTest::addColumn<double>("zoom"); // 0: fits

    QTest::newRow("fit to page") << int(zoFitToPage) << 100 << 0 << false << 0.0;
    QTest::newRow("fit to width") << int(zoFitToWidth) << 100 << 1 << false << 0.0;
    QTest::newRow("two pages") << int(zoTwoPages) << 100 << 0 << true << 0.0;
    QTest::newRow("custom 150") << int(zoCustom) << 150 << 2 << false << 1.5;
    // A custom value of 5000 % exceeds the bound and opens at the maximum zoom of 10.
    QTest::newRow("custom beyond the bounds") << int(zoCustom) << 5000 << 2 << false << 10.0;
}

void HelpPreviewTest::printerOptions()
{
    QFETCH(int, option);
    QFETCH(int, zoomVal);
    QFETCH(int, item);
    QFETCH(bool, twoPages);
    QFETCH(double, zoom);

    auto printer = printerWithPages(*m_dialogs, 2);
    printer->ZoomOption = TZoomOption(option);
    // ZoomVal is a percentage: 150 gives a zoom of 1.5.
    printer->ZoomVal = zoomVal;
    auto form = show(*printer);
    QCOMPARE(form->ZoomBox()->currentIndex(), item);
    QCOMPARE(form->TwoPageBut()->isChecked(), twoPages);
    QCOMPARE(form->PagePanel2()->isVisible(), twoPages);
    // Fitted zooms depend on the window size, so only custom rows compare the zoom itself.
    if (zoom > 0)
        QCOMPARE(form->Zoom(), zoom);
    if (item == 1)
        QVERIFY(std::abs(form->PagePanel()->width() - (form->ScrollBox1()->viewport()->width() - 20)) <= 1);
}

void HelpPreviewTest::grid()
{
    ScriptedDialogs &dialogs = *m_dialogs;
    // A printer with no pages filled: Canvas is only fetched, so the single page stays white and
    // only the grid is drawn on it.
    TPreviewPrinter printer(dialogs);
    printer.setPrinterCheck([] { return false; });
    printer.BeginDoc();
    printer.Canvas();
    printer.EndDoc();
    // ShowGrid on the printer makes the form open with the grid button checked.
    printer.ShowGrid = true;
    auto form = show(printer);
    QVERIFY(form->GridBut()->isChecked());
    chooseZoom(*form, 6);
    form->ScrollBox1()->horizontalScrollBar()->setValue(0);
    form->ScrollBox1()->verticalScrollBar()->setValue(0);

    // At 100 % the inch lines stand 96 pixels apart on the sheet, which fills the view.
    const QRgb grey = qRgb(192, 192, 192);
    // The factors correct for a view that is not exactly the 816 by 1056 pixels of 100 %.
    const double scaleX = form->PB1()->width() / 816.0;
    const double scaleY = form->PB1()->height() / 1056.0;
    const auto lineAt = [&](const QImage &image, int inch) {
        const int x = int(inch * 96 * scaleX);
        // A line may fall a pixel either side of the computed spot through rounding, so three
        // columns are tried.
        return image.pixel(x, 50) == grey || image.pixel(x + 1, 50) == grey || image.pixel(x - 1, 50) == grey;
    };
    const auto rowAt = [&](const QImage &image, int inch) {
        const int y = int(inch * 96 * scaleY);
        return image.pixel(50, y) == grey || image.pixel(50, y + 1) == grey || image.pixel(50, y - 1) == grey;
    };
    QImage shown = form->PB1()->grab().toImage();
    // A Letter sheet is 8.5 inches wide, so lines at inches 1 to 8 are expected across.
    for (int inch = 1; inch <= 8; ++inch)
        QVERIFY2(lineAt(shown, inch), qPrintable(QString::number(inch)));
    // And 11 inches high, so rows 1 to 10 down.
    for (int inch = 1; inch <= 10; ++inch)
        QVERIFY2(rowAt(shown, inch), qPrintable(QString::number(inch)));
    // Between grid lines the sheet stays white.
    QCOMPARE(shown.pixel(50, 50), qRgb(255, 255, 255));

    form->GridBut()->click();
    shown = form->PB1()->grab().toImage();
    // Unchecking the grid button removes the lines from the painted page.
    QVERIFY(!lineAt(shown, 1));
}

void HelpPreviewTest::previewWithGermanCaptions()
{
    SetActiveScriptPath(germanScript());
    auto printer = printerWithPages(*m_dialogs, 2);
    // The captions are read from the German script made active just above, so the order of these
    // two lines matters.
    printer->PreviewCaptions = PreviewCaptionsFromScript();
    printer->TextOptions()->PageNumText = LngText(QStringLiteral("Print Preview"), QStringLiteral("Page"));

    bool checked = false;
    // Preview runs the form modally, so the checks run in a callback called once the dialog is
    // shown; the flag proves it ran.
    whenModal([&](QDialog *dialog) {
        auto *form = qobject_cast<TPreviewForm *>(dialog);
        QVERIFY(form);
        checked = true;
        QCOMPARE(form->windowTitle(), QStringLiteral("Druckvorschau"));
        QCOMPARE(form->PageBox()->title(), QStringLiteral("Seite"));
        QCOMPARE(form->CloseBut()->text(), QStringLiteral("Schließen"));
        QCOMPARE(form->CloseBut()->toolTip(), QStringLiteral("Fenster schließen"));
        QCOMPARE(form->FirstPageSpeed()->toolTip(), QStringLiteral("Zur ersten Seite des Dokuments"));
        QCOMPARE(form->FirstPageSpeed()->accessibleName(), QStringLiteral("Zur ersten Seite des Dokuments"));
        QCOMPARE(form->LastPageSpeed()->toolTip(), QStringLiteral("Zur letzten Seite des Dokuments"));
        QCOMPARE(form->PrintBut()->toolTip(), QStringLiteral("Alles drucken"));
        QCOMPARE(form->TwoPageBut()->toolTip(), QStringLiteral("Zwei Seiten nebeneinander anzeigen"));
        QCOMPARE(form->ZoomCursorBut()->toolTip(), QStringLiteral("Lupe zum Vergrößern und Verkleinern"));
        QCOMPARE(form->ZoomBox()->count(), 12);
        QCOMPARE(form->ZoomBox()->itemText(0), QStringLiteral("Ganze Seite"));
        QCOMPARE(form->ZoomBox()->itemText(2), QStringLiteral("Benutzerdefiniert"));
        QCOMPARE(form->ZoomBox()->currentIndex(), 0);
        QVERIFY(form->FitPageBut()->isChecked());
        // The translated items keep the rules by position.
        chooseZoom(*form, 6);
        QCOMPARE(form->PagePanel()->size(), QSize(816, 1056));
        // Closing the form ends the modal Preview call below.
        QTest::mouseClick(form->CloseBut(), Qt::LeftButton);
    });
    printer->Preview();
    QVERIFY(checked);
}

void HelpPreviewTest::scriptWithoutZoomItems()
{
    TempProgramDir dir;
    // A script with only a window caption, to see how missing entries fall back.
    dir.write(QStringLiteral("LScripts/Short.lng"), "[Print Preview]\r\nCaption=Vorschau\r\n");
    SetActiveScriptPath(dir.file(QStringLiteral("LScripts/Short.lng")));
    auto printer = printerWithPages(*m_dialogs, 1);
    printer->PreviewCaptions = PreviewCaptionsFromScript();
    // The caption list still has 15 entries, the missing ones taken from elsewhere.
    QCOMPARE(CommaText::toList(printer->PreviewCaptions).size(), 15);

    bool checked = false;
    whenModal([&](QDialog *dialog) {
        auto *form = qobject_cast<TPreviewForm *>(dialog);
        QVERIFY(form);
        checked = true;
        QCOMPARE(form->windowTitle(), QStringLiteral("Vorschau"));
        // An entry not in the script keeps its English text.
        QCOMPARE(form->FirstPageSpeed()->toolTip(), QStringLiteral("First Page"));
        // The zoom list comes out as a single item whose text is the literal shown.
        QCOMPARE(form->ZoomBox()->count(), 1);
        QCOMPARE(form->ZoomBox()->itemText(0), QStringLiteral("ZoomboxItems"));
        QCOMPARE(form->ZoomBox()->currentIndex(), 0);
        // The one item fits the page.
        const int client = form->ScrollBox1()->viewport()->height();
        QVERIFY(std::abs(form->PagePanel()->height() - (client - 20)) <= 1);
        // A mouse zoom asks for "Custom", which is not there: the page fits again.
        form->PB1MouseDown(Qt::LeftButton, 10, 10);
        QCOMPARE(form->ZoomBox()->currentIndex(), 0);
        QVERIFY(std::abs(form->PagePanel()->height() - (client - 20)) <= 1);
        form->close();
    });
    printer->Preview();
    QVERIFY(checked);
}

void HelpPreviewTest::shortCaptionList()
{
    auto printer = printerWithPages(*m_dialogs, 1);
    auto form = show(*printer);
    // A list shorter than the full set replaces only the first captions in order; the rest keep
    // their English texts and the zoom box keeps its 12 items.
    form->ApplyCaptions({QStringLiteral("Erste"), QStringLiteral("Letzte")});
    QCOMPARE(form->FirstPageSpeed()->toolTip(), QStringLiteral("Erste"));
    QCOMPARE(form->LastPageSpeed()->toolTip(), QStringLiteral("Letzte"));
    QCOMPARE(form->PrevPageSpeed()->toolTip(), QStringLiteral("Move to Previous Page in Document"));
    QCOMPARE(form->CloseBut()->text(), QStringLiteral("Exit"));
    QCOMPARE(form->ZoomBox()->count(), 12);
}

void HelpPreviewTest::printsFromThePreview()
{
    QTemporaryDir dir;
    auto printer = printerWithPages(*m_dialogs, 3);
    printer->SetTitle(QStringLiteral("Brisomar"));
    auto form = show(*printer);
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    // The scripted print dialog will answer by choosing printing to this PDF file.
    m_dialogs->answerPrintToPdf(pdf);
    QTest::mouseClick(form->PrintBut(), Qt::LeftButton);
    // Clicking Print asks the print dialog exactly once.
    QCOMPARE(m_dialogs->askedOf(QStringLiteral("print")).size(), 1);
    QCOMPARE(PdfFile::pageCount(pdf), 3);
    // Page index 2 is the third and last page; finding its text shows every page was printed.
    QVERIFY(PdfFile::text(pdf, 2).contains(QStringLiteral("Page text")));
    // Printing leaves the preview open.
    QVERIFY(form->isVisible());
    QVERIFY(m_dialogs->errors().isEmpty());

    // A file that cannot be written is reported, and the preview stays.
    m_dialogs->answerPrintToPdf(dir.filePath(QStringLiteral("missing/folder/preview.pdf")));
    QTest::mouseClick(form->PrintBut(), Qt::LeftButton);
    // The failure is reported through the dialogs as exactly one error message.
    QCOMPARE(m_dialogs->errors(), QStringList{QStringLiteral("The printer could not be started.")});
    QVERIFY(form->isVisible());
}

void HelpPreviewTest::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit button") << QStringLiteral("button");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

void HelpPreviewTest::closes()
{
    QFETCH(QString, how);
    auto printer = printerWithPages(*m_dialogs, 1);
    bool seen = false;
    // The callback closes the modal form one of two ways once it is shown.
    whenModal([&](QDialog *dialog) {
        seen = true;
        if (how == u"button")
            QTest::mouseClick(qobject_cast<TPreviewForm *>(dialog)->CloseBut(), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Returns only after the form has closed.
    printer->Preview();
    QVERIFY(seen);
    // No modal widget is left once the preview has closed.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(HelpPreviewTest)
#include "test_help_preview.moc"
