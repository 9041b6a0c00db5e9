// The report preview window and its page view, driven with a page store filled here.

#include "platform/ReportPageStore.h"
#include "platform/ReportPageView.h"
#include "reports/ReportPreview.h"
#include "services/TransProg.h"

#include "support/PdfFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

using Status = ReportPageStore::Status;

// Page k (from 1) is filled with its own colour, with a line and a text on it.
QColor pageColor(int page)
{
    // The page number must be at least 1. The colours repeat every five pages, so page 6 is red
    // again.
    static const QColor colors[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::darkCyan};
    return colors[(page - 1) % 5];
}

// New pages are numbered from the store's current count, so repeated calls give consecutive pages.
// Each addPage happens on its own, so views and windows connected to the store react to every page
// before the call returns.
void addPages(ReportPageStore &store, int count)
{
    // The font is registered with the store once per call, and every text item refers to it by the
    // returned index.
    const int font = store.fontIndex(QFont(QStringLiteral("Arial"), 10));
    for (int i = 0; i < count; ++i) {
        const int number = store.pageCount() + 1;
        ReportPage page;
        QImage fill(8, 8, QImage::Format_RGB32);
        fill.fill(pageColor(number));
        ReportPageItem image;
        image.kind = ReportPageItem::Kind::Image;
        // The 8×8 image is stretched over the whole A4 sheet (210×297 mm), so the centre of a grab
        // shows the page's colour.
        image.rect = QRectF(0, 0, ReportMm(210), ReportMm(297));
        image.image = fill;
        page.items.push_back(image);
        ReportPageItem line;
        line.kind = ReportPageItem::Kind::Line;
        line.rect = QRectF(QPointF(ReportMm(10), ReportMm(20)), QPointF(ReportMm(200), ReportMm(20)));
        line.color = Qt::black;
        page.items.push_back(line);
        ReportPageItem text;
        text.rect = QRectF(ReportMm(10), ReportMm(10), ReportMm(100), ReportMm(8));
        text.text = QStringLiteral("Page %1").arg(number);
        text.font = font;
        page.items.push_back(text);
        store.addPage(std::move(page));
    }
}

// Width of the paper in pixels at that zoom, on the widget's screen.
int paperPixels(const QWidget *widget, int zoom)
{
    // The paper is 210 mm wide, which is 8.27 inches. At 96 dpi and zoom 100 that is lround(793.7)
    // = 794 pixels.
    return int(std::lround(210.0 / 25.4 * widget->logicalDpiX() * zoom / 100.0));
}

// TALLIMO_DATA is joined with the rest by string literal concatenation, so the path is fixed when
// the program is built.
QString englishScript() { return QStringLiteral(TALLIMO_DATA "/LScripts/English.lng"); }
QString germanScript() { return QStringLiteral(TALLIMO_DATA "/LScripts/German.lng"); }

} // namespace

class ReportPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewShowsTheStoredPage();
    void viewFollowsItsStore();
    void caption_data();
    void caption();
    void captionFollowsTheStatus();
    void initOnTheFirstPage();
    void pagesStoredBeforeShowing();
    void furtherReportReusesTheWindow();
    void navigation_data();
    void navigation();
    void typedPage_data();
    void typedPage();
    void pageNotStoredShowsPageOne();
    void zoomField_data();
    void zoomField();
    void zoomButtons_data();
    void zoomButtons();
    void resizeZoomsToWidth();
    void toolBarLayout_data();
    void toolBarLayout();
    void accessKeys_data();
    void accessKeys();
    void closing_data();
    void closing();
    void missingKeysShowKeyNames_data();
    void missingKeysShowKeyNames();
    void germanTexts();
    void printHonoursCopies();
    void printCancelled();
    void printFailure();
    void printSetupRunsTheReport();

private:
    // A shown preview of the store, the English script active.
    TfrmPreview *open();
    // Returns the single checked zoom button, or nullptr when none is checked or two are, so
    // comparing with nullptr also rejects a doubled state.
    QToolButton *zoomButtonDown() const;

    // Answers the window's dialog requests from a script; cleanup checks that every scripted
    // answer was used.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ReportPageStore> m_store;
    // A QPointer, so deleting it in cleanup does nothing when the window has already deleted
    // itself, as in closing.
    QPointer<TfrmPreview> m_window;
};

// Every test gets a fresh store with a known title and the English script, so captions can be
// compared with English texts.
void ReportPreviewTest::init()
{
    SetActiveScriptPath(englishScript());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_store = std::make_unique<ReportPageStore>();
    m_store->setTitle(QStringLiteral("Top List of Player 1"));
}

void ReportPreviewTest::cleanup()
{
    // The window is deleted before the store is reset.
    delete m_window;
    m_store.reset();
    QCOMPARE(m_dialogs->pendingAnswers(), 0);
    m_dialogs.reset();
    // The script path is cleared, so the next test starts without a script.
    SetActiveScriptPath(QString());
}

TfrmPreview *ReportPreviewTest::open()
{
    // The window is opened in a fixed order: texts from the active script, then the store, then
    // markOpen, which makes TfrmPreview::PreviewOpen report true, and only then show.
    m_window = new TfrmPreview(*m_dialogs);
    m_window->applyLanguageTexts();
    m_window->connectStore(m_store.get());
    m_window->markOpen();
    m_window->show();
    // If the window is never exposed, this only warns; the test itself decides what fails.
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("preview window not exposed");
    return m_window;
}

QToolButton *ReportPreviewTest::zoomButtonDown() const
{
    QToolButton *down = nullptr;
    for (QToolButton *button : {m_window->zoomToFitButton(), m_window->zoomTo100Button(),
                                m_window->zoomToWidthButton()}) {
        if (button->isChecked()) {
            if (down)
                return nullptr; // two down
            down = button;
        }
    }
    return down;
}

// Pages are numbered from 1. showPage returns false for a page the store does not hold, and the
// view keeps its current page.
void ReportPreviewTest::viewShowsTheStoredPage()
{
    ReportPageView view;
    view.resize(600, 500);
    view.setStore(m_store.get());
    addPages(*m_store, 2);
    view.show();
    QCOMPARE(view.pageNumber(), 1);
    const auto centre = [&view] {
        const QImage shot = view.widget()->grab().toImage();
        return QColor(shot.pixel(shot.width() / 2, shot.height() / 2));
    };
    QCOMPARE(centre(), pageColor(1));
    QVERIFY(view.showPage(2));
    QCOMPARE(centre(), pageColor(2));
    // A page not stored changes nothing.
    QVERIFY(!view.showPage(3));
    QVERIFY(!view.showPage(0));
    QCOMPARE(view.pageNumber(), 2);
    QCOMPARE(centre(), pageColor(2));

    // 100 % is the paper's own size on the screen; the zoom stays within 10 .. 300.
    view.setZoom(100);
    // gap is the margin around the paper; it is measured at 100 % and taken to stay the same at
    // other zooms.
    const int gap = view.widget()->width() - paperPixels(&view, 100);
    QVERIFY(gap >= 0 && gap < 40);
    view.setZoom(250);
    QCOMPARE(view.widget()->width() - gap, paperPixels(&view, 250));
    // Out-of-range zooms are clamped rather than refused: 1000 becomes 300 and 1 becomes 10.
    view.setZoom(1000);
    QCOMPARE(view.zoom(), 300);
    view.setZoom(1);
    QCOMPARE(view.zoom(), 10);

    QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(view.verticalScrollBar()->hasTracking());
    QCOMPARE(view.viewport()->backgroundRole(), QPalette::Button);
}

void ReportPreviewTest::viewFollowsItsStore()
{
    ReportPageView view;
    // pageAvailable carries the number of the page just added; one signal per page.
    QSignalSpy available(&view, &ReportPageView::pageAvailable);
    view.setStore(m_store.get());
    addPages(*m_store, 2);
    QCOMPARE(available.size(), 2);
    QCOMPARE(available.at(1).at(0).toInt(), 2);
    QCOMPARE(view.pageCount(), 2);

    // A null store detaches the view: it emits no more signals for that store and reports no
    // pages.
    view.setStore(nullptr);
    addPages(*m_store, 1);
    QCOMPARE(available.size(), 2);
    QCOMPARE(view.pageCount(), 0);
    QVERIFY(!view.showPage(1));

    // A store that goes away leaves the view empty.
    auto other = std::make_unique<ReportPageStore>();
    addPages(*other, 1);
    view.setStore(other.get());
    QCOMPARE(view.pageCount(), 1);
    other.reset();
    QCOMPARE(view.pageCount(), 0);
    QVERIFY(!view.showPage(1));
}

// The caption reads "title - n page(s) (status)", with "page" for 1 and "pages" otherwise.
void ReportPreviewTest::caption_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1 ready") << 1 << Status::Ready << "Top List of Player 1 - 1 page (ready)";
    QTest::newRow("1 busy") << 1 << Status::Busy << "Top List of Player 1 - 1 page (generating pages...)";
    QTest::newRow("1 finished") << 1 << Status::Finished << "Top List of Player 1 - 1 page (complete)";
    QTest::newRow("3 ready") << 3 << Status::Ready << "Top List of Player 1 - 3 pages (ready)";
    QTest::newRow("3 busy") << 3 << Status::Busy << "Top List of Player 1 - 3 pages (generating pages...)";
    QTest::newRow("3 finished") << 3 << Status::Finished << "Top List of Player 1 - 3 pages (complete)";
    QTest::newRow("12 finished") << 12 << Status::Finished << "Top List of Player 1 - 12 pages (complete)";
}

void ReportPreviewTest::caption()
{
    QFETCH(int, pages);
    QFETCH(Status, status);
    QFETCH(QString, caption);
    TfrmPreview *window = open();
    // Until the store has pages, the caption is just "Preview".
    QCOMPARE(window->windowTitle(), QStringLiteral("Preview"));
    m_store->setStatus(status);
    addPages(*m_store, pages);
    QCOMPARE(window->windowTitle(), caption);
}

void ReportPreviewTest::captionFollowsTheStatus()
{
    TfrmPreview *window = open();
    m_store->setStatus(Status::Busy);
    addPages(*m_store, 3);
    QCOMPARE(window->windowTitle(), QStringLiteral("Top List of Player 1 - 3 pages (generating pages...)"));
    m_store->setStatus(Status::Finished);
    QCOMPARE(window->windowTitle(), QStringLiteral("Top List of Player 1 - 3 pages (complete)"));
}

// initPending stays true until the first page arrives. That page resets the zoom to 100 and checks
// the 100 button, whatever the user set before.
void ReportPreviewTest::initOnTheFirstPage()
{
    TfrmPreview *window = open();
    QVERIFY(window->initPending());
    window->seZoom()->setValue(200);
    window->zoomToFitButton()->click();
    QCOMPARE(zoomButtonDown(), window->zoomToFitButton());

    addPages(*m_store, 1);
    QVERIFY(!window->initPending());
    QCOMPARE(window->sePage()->minimum(), 1);
    QCOMPARE(window->sePage()->maximum(), 1);
    QCOMPARE(window->sePage()->value(), 1);
    QCOMPARE(window->QRPreview()->pageNumber(), 1);
    QCOMPARE(window->QRPreview()->zoom(), 100);
    QCOMPARE(window->seZoom()->value(), 100);
    QCOMPARE(zoomButtonDown(), window->zoomTo100Button());

    // Later pages only widen the page field; the user's zoom and page stay.
    window->seZoom()->setValue(150);
    addPages(*m_store, 2);
    QCOMPARE(window->sePage()->maximum(), 3);
    QCOMPARE(window->sePage()->value(), 1);
    QCOMPARE(window->QRPreview()->zoom(), 150);
}

// Pages stored before connectStore are taken over at once, so no first page is left pending.
void ReportPreviewTest::pagesStoredBeforeShowing()
{
    addPages(*m_store, 2);
    m_store->setStatus(Status::Finished);
    TfrmPreview *window = open();
    QVERIFY(!window->initPending());
    QCOMPARE(window->sePage()->maximum(), 2);
    QCOMPARE(window->QRPreview()->pageNumber(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Top List of Player 1 - 2 pages (complete)"));

}

// Connecting a new store while the window is open repeats the first-page set-up: page 1 and zoom
// 100 replace the last page and the 70 % zoom.
void ReportPreviewTest::furtherReportReusesTheWindow()
{
    TfrmPreview *window = open();
    addPages(*m_store, 3);
    m_store->setStatus(Status::Finished);
    window->sbLastPageClick();
    window->seZoom()->setValue(70);

    // A further preview while this one is open: the waiting caption, then the new report's pages.
    ReportPageStore next;
    next.setTitle(QStringLiteral("Overview"));
    const QString waiting = QStringLiteral("Generating report, please wait...");
    // The caption stays unchanged until the new store's first page arrives.
    window->setWindowTitle(waiting);
    window->applyLanguageTexts();
    window->connectStore(&next);
    window->showNavigation();
    window->show();
    QCOMPARE(window->windowTitle(), waiting);
    addPages(*m_store, 1); // the report shown before reaches the window no more
    QCOMPARE(window->windowTitle(), waiting);
    next.setStatus(Status::Busy);
    addPages(next, 1);
    QCOMPARE(window->QRPreview()->pageNumber(), 1);
    QCOMPARE(window->sePage()->value(), 1);
    QCOMPARE(window->sePage()->maximum(), 1);
    QCOMPARE(window->QRPreview()->zoom(), 100);
    QCOMPARE(window->windowTitle(), QStringLiteral("Overview - 1 page (generating pages...)"));
    // Detaches the window before next, which lives on the stack, is destroyed.
    window->connectStore(nullptr);
}

// control is either the object name of a tool button or a key sequence. At the first or last page
// a step past the end keeps the page.
void ReportPreviewTest::navigation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("expected");
    QTest::newRow("previous on the first page") << 1 << "sbPreviousPage" << 1;
    QTest::newRow("next on the last page") << 3 << "sbNextPage" << 3;
    QTest::newRow("previous") << 2 << "sbPreviousPage" << 1;
    QTest::newRow("next") << 1 << "sbNextPage" << 2;
    QTest::newRow("first") << 3 << "sbFirstPage" << 1;
    QTest::newRow("last") << 1 << "sbLastPage" << 3;
    QTest::newRow("last on the last page") << 3 << "sbLastPage" << 3;
    QTest::newRow("ctrl+home") << 3 << "Ctrl+Home" << 1;
    QTest::newRow("ctrl+end") << 1 << "Ctrl+End" << 3;
    QTest::newRow("ctrl+page down") << 2 << "Ctrl+PgDown" << 3;
    QTest::newRow("ctrl+page up") << 2 << "Ctrl+PgUp" << 1;
    QTest::newRow("ctrl+page up on the first page") << 1 << "Ctrl+PgUp" << 1;
}

void ReportPreviewTest::navigation()
{
    QFETCH(int, start);
    QFETCH(QString, control);
    QFETCH(int, expected);
    TfrmPreview *window = open();
    addPages(*m_store, 3);
    window->sePage()->setValue(start);
    QCOMPARE(window->QRPreview()->pageNumber(), start);
    // Any name that matches no tool button is taken as a key sequence.
    if (auto *button = window->findChild<QToolButton *>(control)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        // Key presses reach the view only in the active window, so it is activated and the view
        // focused first.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->QRPreview()->setFocus();
        QTest::keySequence(window->QRPreview(), QKeySequence::fromString(control));
    }
    QCOMPARE(window->sePage()->value(), expected);
    QCOMPARE(window->QRPreview()->pageNumber(), expected);
}

// All rows start from page 2. The page field's maximum follows the stored page count, so 7 is
// refused and page 2 stays.
void ReportPreviewTest::typedPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    // From page 2.
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("beyond the stored pages: refused, the page stays") << "7" << 2;
}

void ReportPreviewTest::typedPage()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);
    TfrmPreview *window = open();
    addPages(*m_store, 3);
    window->sbNextPageClick();
    QCOMPARE(window->QRPreview()->pageNumber(), 2);
    window->sePage()->setFocus();
    window->sePage()->selectAll();
    QTest::keyClicks(window->sePage(), typed);
    QTest::keyClick(window->sePage(), Qt::Key_Return);
    QCOMPARE(window->QRPreview()->pageNumber(), expected);
}

void ReportPreviewTest::pageNotStoredShowsPageOne()
{
    TfrmPreview *window = open();
    addPages(*m_store, 3);
    window->sbLastPageClick();
    QCOMPARE(window->QRPreview()->pageNumber(), 3);
    // A field that names a page the store does not hold.
    window->sePage()->setMaximum(9);
    window->sePage()->setValue(7);
    QCOMPARE(window->QRPreview()->pageNumber(), 1);
}

// The field runs from 10 to 300 in steps of 10 and clamps at both ends. Stepping up from 90
// reaches exactly 100, which checks the 100 button.
void ReportPreviewTest::zoomField_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");
    QTest::newRow("typed 250") << 250 << 0 << 250;
    QTest::newRow("up from 250") << 250 << 1 << 260;
    QTest::newRow("down from 250 twice") << 250 << -2 << 230;
    QTest::newRow("up from 300") << 300 << 1 << 300;
    QTest::newRow("down from 10") << 10 << -1 << 10;
    QTest::newRow("down from 20") << 20 << -1 << 10;
    QTest::newRow("up to 100") << 90 << 1 << 100;
}

void ReportPreviewTest::zoomField()
{
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(int, expected);
    TfrmPreview *window = open();
    addPages(*m_store, 1);
    QSpinBox *field = window->seZoom();
    QCOMPARE(field->minimum(), 10);
    QCOMPARE(field->maximum(), 300);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(start));
    QCOMPARE(window->QRPreview()->zoom(), start);
    for (int i = 0; i < qAbs(steps); ++i)
        QTest::keyClick(field, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(field->value(), expected);
    QCOMPARE(window->QRPreview()->zoom(), expected);
    // No button of the zoom group claims a zoom of the user's own.
    QCOMPARE(zoomButtonDown(), expected == 100 ? window->zoomTo100Button() : nullptr);
}

void ReportPreviewTest::zoomButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("fit") << "ZoomToFit";
    QTest::newRow("width") << "ZoomToWidth";
    QTest::newRow("100") << "ZoomTo100";
}

void ReportPreviewTest::zoomButtons()
{
    QFETCH(QString, button);
    TfrmPreview *window = open();
    // A normal-state 900×700 window gives a known viewport to measure the page against.
    window->setWindowState(Qt::WindowNoState);
    window->resize(900, 700);
    addPages(*m_store, 1);
    window->seZoom()->setValue(40); // another zoom first, so that the button has to change it
    auto *clicked = window->findChild<QToolButton *>(button);
    QVERIFY(clicked);
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(zoomButtonDown(), clicked);

    ReportPageView *view = window->QRPreview();
    QCOMPARE(window->seZoom()->value(), view->zoom());
    const QSize page = view->widget()->size();
    const QSize room = view->viewport()->size();
    // One zoom percent in pixels, rounded up: at 96 dpi, lround(7.94) = 8, plus 1 gives 9.
    const int onePercent = paperPixels(view, 1) + 1;
    if (button == u"ZoomTo100") {
        QCOMPARE(view->zoom(), 100);
    } else if (button == u"ZoomToWidth") {
        // Zoom to width: the page fits the viewport width and is at most one percent step plus 20
        // pixels narrower.
        QVERIFY(page.width() <= room.width());
        QVERIFY(page.width() > room.width() - onePercent - 20);
        QVERIFY(view->verticalScrollBar()->maximum() > 0); // the page is taller than it is wide
    } else {
        // Zoom to fit: the whole page fits, and its height is at most two percent steps plus 20
        // pixels short of the room.
        QVERIFY(page.width() <= room.width() && page.height() <= room.height());
        QVERIFY(page.height() > room.height() - 2 * onePercent - 20);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    }
    // None of the three zooms may leave a horizontal scroll range.
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    // Clicking the button that is down keeps it down.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCOMPARE(zoomButtonDown(), clicked);
}

// Resizing after the first page switches to zoom to width and keeps the zoom field in step with
// it.
void ReportPreviewTest::resizeZoomsToWidth()
{
    TfrmPreview *window = open();
    addPages(*m_store, 1);
    QCOMPARE(window->QRPreview()->zoom(), 100);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 700);
    // qWait(0) lets the pending resize events be handled before anything is measured.
    QTest::qWait(0);
    ReportPageView *view = window->QRPreview();
    QVERIFY(view->zoom() != 100);
    QCOMPARE(window->seZoom()->value(), view->zoom());
    QCOMPARE(zoomButtonDown(), window->zoomToWidthButton());
    QVERIFY(view->widget()->width() <= view->viewport()->width());
    QVERIFY(view->widget()->width() > view->viewport()->width() - paperPixels(view, 1) - 21);
    const int wide = view->zoom();
    window->resize(700, 700);
    QTest::qWait(0);
    QVERIFY(view->zoom() < wide);
    QCOMPARE(window->seZoom()->value(), view->zoom());
}

void ReportPreviewTest::toolBarLayout_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("English") << englishScript();
    QTest::newRow("German") << germanScript();
}

// Both scripts must give the same x positions, so the layout does not depend on caption length.
// Every control fits in the 25-pixel band above the view, left to right without overlap.
void ReportPreviewTest::toolBarLayout()
{
    QFETCH(QString, script);
    SetActiveScriptPath(script);
    TfrmPreview *window = open();
    struct Place
    {
        const char *name;
        int x;
    };
    const Place places[] = {{"PageLabel", 1},       {"sePage", 32},      {"sbFirstPage", 76},  {"sbPreviousPage", 101},
                            {"sbNextPage", 126},    {"sbLastPage", 151}, {"ZoomLabel", 184},   {"seZoom", 216},
                            {"ZoomToFit", 268},     {"ZoomTo100", 293},  {"ZoomToWidth", 318}, {"CopyLabel", 352},
                            {"seCopy", 388},        {"PrintSetup", 433}, {"Print", 458},       {"ExitButton", 548}};
    int previousRight = 0;
    for (const Place &place : places) {
        auto *control = window->findChild<QWidget *>(QString::fromLatin1(place.name));
        QVERIFY2(control, place.name);
        QCOMPARE(control->mapTo(window, QPoint(0, 0)).x(), place.x);
        QVERIFY2(control->x() >= previousRight, place.name); // no overlap
        QVERIFY2(control->geometry().bottom() < 25, place.name);
        // The right edge is stored one past the last pixel, so the next control may start exactly
        // there.
        previousRight = control->geometry().right() + 1;
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QVERIFY2(!button->icon().isNull(), place.name);
        // A caption is whole within its label.
        if (auto *label = qobject_cast<QLabel *>(control))
            QVERIFY2(label->sizeHint().width() <= label->width() + label->margin(), place.name);
    }
    QCOMPARE(window->exitButton()->width(), 93);
    QCOMPARE(window->QRPreview()->mapTo(window, QPoint(0, 0)).y(), 25);
    QCOMPARE(window->objectName(), QStringLiteral("frmPreview"));
    QCOMPARE(window->QRPreview()->objectName(), QStringLiteral("QRPreview"));
    QVERIFY(window->windowFlags().testFlag(Qt::Window));
    QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(window->seCopy()->minimum(), 1);
    QCOMPARE(window->seCopy()->maximum(), 999);
    QCOMPARE(window->seCopy()->value(), 1);
    QCOMPARE(window->seZoom()->singleStep(), 10);
}

void ReportPreviewTest::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::newRow("page") << int(Qt::Key_G) << "sePage";
    QTest::newRow("zoom") << int(Qt::Key_Z) << "seZoom";
    QTest::newRow("copies") << int(Qt::Key_C) << "seCopy";
}

// With focus on the exit button, Alt plus each field's access key must move focus to that field.
void ReportPreviewTest::accessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, focused);
    TfrmPreview *window = open();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->exitButton()->setFocus();
    QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // The exit button answers to its own access key.
    QCOMPARE(QKeySequence::mnemonic(window->exitButton()->text()), QKeySequence(Qt::ALT | Qt::Key_X));
}

void ReportPreviewTest::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "exit";
    QTest::newRow("close box") << "close";
    QTest::newRow("escape") << "escape";
}

// Each way of closing clears PreviewOpen, asks the store to stop, detaches the window and leaves
// it to delete itself later.
void ReportPreviewTest::closing()
{
    QFETCH(QString, how);
    QVERIFY(!TfrmPreview::PreviewOpen());
    TfrmPreview *window = open();
    QVERIFY(TfrmPreview::PreviewOpen());
    QCOMPARE(TfrmPreview::current(), window);
    m_store->setStatus(Status::Busy);
    addPages(*m_store, 2);
    QVERIFY(!m_store->stopRequested());

    if (how == u"exit") {
        QTest::mouseClick(window->exitButton(), Qt::LeftButton);
    } else if (how == u"close") {
        window->close();
    } else {
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->QRPreview(), Qt::Key_Escape);
    }
    QVERIFY(!TfrmPreview::PreviewOpen());
    QVERIFY(m_store->stopRequested());
    // The window may already be gone, in which case there is nothing to check.
    if (m_window) {
        QCOMPARE(m_window->store(), nullptr);
        QCOMPARE(m_window->QRPreview()->pageCount(), 0);
    }
    // Handling the deferred-delete events deletes windows scheduled with deleteLater, after which
    // the QPointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
    // Pages the stopped run still stores reach no window.
    addPages(*m_store, 1);
}

void ReportPreviewTest::missingKeysShowKeyNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::newRow("fit") << "ZoomToFit" << "qZoomToFit.Hint";
    QTest::newRow("100") << "ZoomTo100" << "qZoomTo100.Hint";
    QTest::newRow("width") << "ZoomToWidth" << "qZoomToWidth.Hint";
    QTest::newRow("first") << "sbFirstPage" << "qFirstPage.Hint";
    QTest::newRow("last") << "sbLastPage" << "qLastPage.Hint";
    QTest::newRow("previous") << "sbPreviousPage" << "qPreviousPage.Hint";
    QTest::newRow("next") << "sbNextPage" << "qNextPage.Hint";
    QTest::newRow("setup") << "PrintSetup" << "qPrintSetup.Hint";
    QTest::newRow("print") << "Print" << "qPrint.Hint";
    QTest::newRow("page label") << "PageLabel" << "qPageLabel.Caption";
    QTest::newRow("zoom label") << "ZoomLabel" << "qZoomLabel.Caption";
    QTest::newRow("copy label") << "CopyLabel" << "qCopyLabel.Caption";
    QTest::newRow("zoom field") << "seZoom" << "seZoom.Hint";
    QTest::newRow("copy field") << "seCopy" << "seCopy.Hint";
    QTest::newRow("page field") << "sePage" << "sePage.Hint";
    QTest::newRow("exit caption") << "ExitButton" << "qExitButton.Caption";
    QTest::newRow("exit hint") << "ExitButton" << "qExitButton.Hint";
}

// The script holds no key the window uses, so every caption, tooltip and accessible name shows its
// key name. Tool buttons copy their tooltip into the accessible name.
void ReportPreviewTest::missingKeysShowKeyNames()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    TempProgramDir dir;
    // The script file is written with CRLF line ends.
    dir.write(QStringLiteral("LScripts/Sparse.lng"), "[Captions]\r\nPlayer=Spieler\r\n");
    SetActiveScriptPath(dir.file(QStringLiteral("LScripts/Sparse.lng")));
    TfrmPreview *window = open();
    auto *widget = window->findChild<QWidget *>(control);
    QVERIFY(widget);
    if (key.endsWith(u".Caption")) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), key);
        else
            QCOMPARE(qobject_cast<QAbstractButton *>(widget)->text(), key);
    } else {
        QCOMPARE(widget->toolTip(), key);
        if (qobject_cast<QToolButton *>(widget))
            QCOMPARE(widget->accessibleName(), key);
    }
    addPages(*m_store, 1);
    // The caption is built from key names too: one page uses qPagenames1, two use qPagenames2, and
    // the status part shows qStatus1 for the store's initial status.
    QCOMPARE(window->windowTitle(), QStringLiteral("Top List of Player 1 - 1 qPagenames1 qStatus1"));
    addPages(*m_store, 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Top List of Player 1 - 2 qPagenames2 qStatus1"));
}

void ReportPreviewTest::germanTexts()
{
    SetActiveScriptPath(germanScript());
    TfrmPreview *window = open();
    // A title set after open still reaches the caption with the next page.
    m_store->setTitle(QStringLiteral("Bestenliste von Spieler 1"));
    m_store->setStatus(Status::Finished);
    addPages(*m_store, 3);
    QCOMPARE(window->windowTitle(), QStringLiteral("Bestenliste von Spieler 1 - 3 Seiten (fertig)"));
    QCOMPARE(window->pageLabel()->text(), QStringLiteral("&Seite"));
    QCOMPARE(window->zoomToWidthButton()->toolTip(), QStringLiteral("Auf Seitenbreite zoomen"));
    QCOMPARE(window->zoomToWidthButton()->accessibleName(), QStringLiteral("Auf Seitenbreite zoomen"));
    QCOMPARE(window->exitButton()->text(), QStringLiteral("&Beenden"));
    // Changing back to English leaves no German text behind.
    SetActiveScriptPath(englishScript());
    // applyLanguageTexts re-reads every text; the caption is rebuilt only when the next page
    // arrives.
    window->applyLanguageTexts();
    addPages(*m_store, 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Bestenliste von Spieler 1 - 4 pages (complete)"));
    QCOMPARE(window->pageLabel()->text(), QStringLiteral("Pa&ge"));
    QCOMPARE(window->zoomToWidthButton()->accessibleName(), QStringLiteral("Zoom to page width"));
}

void ReportPreviewTest::printHonoursCopies()
{
    // The print dialog is scripted to print to a PDF file, which can only be relied on when no
    // printer is installed.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed here: printing would not go to a file");
    TempProgramDir dir;
    const QString pdf = dir.file(QStringLiteral("preview.pdf"));
    TfrmPreview *window = open();
    addPages(*m_store, 2);
    window->seCopy()->setValue(3);
    m_dialogs->answerPrintToPdf(pdf, 3);
    bool enabledWhilePrinting = true;
    // whenAsked runs while the print question is being asked, so it sees the button's state during
    // printing.
    m_dialogs->whenAsked([&](const ScriptedDialogs::Asked &) { enabledWhilePrinting = window->printButton()->isEnabled(); });
    QTest::mouseClick(window->printButton(), Qt::LeftButton);
    QVERIFY(!enabledWhilePrinting);
    QVERIFY(window->printButton()->isEnabled());
    const QList<ScriptedDialogs::Asked> asked = m_dialogs->askedOf(QStringLiteral("print"));
    QCOMPARE(asked.size(), 1);
    // The question's text is the page count, 2 here. Two pages times 3 copies gives the 6 PDF
    // pages checked below.
    QCOMPARE(asked.first().text, QStringLiteral("2"));
    QVERIFY2(asked.first().extra.startsWith(QStringLiteral("copies 3, all pages")), qPrintable(asked.first().extra));
    QVERIFY(m_dialogs->errors().isEmpty());
    QCOMPARE(PdfFile::pageCount(pdf), 6);
}

// A cancelled print asks once, shows nothing, writes no PDF and enables the button again.
void ReportPreviewTest::printCancelled()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed here: printing would not go to a file");
    TempProgramDir dir;
    TfrmPreview *window = open();
    addPages(*m_store, 2);
    m_dialogs->cancelPrint();
    window->printButton()->click();
    QCOMPARE(m_dialogs->askedOf(QStringLiteral("print")).size(), 1);
    QVERIFY(m_dialogs->errors().isEmpty());
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(window->printButton()->isEnabled());
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

void ReportPreviewTest::printFailure()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed here: printing would not go to a file");
    TempProgramDir dir;
    TfrmPreview *window = open();
    addPages(*m_store, 1);
    // The folder does not exist, so the PDF cannot be written and the window shows its error text.
    m_dialogs->answerPrintToPdf(dir.file(QStringLiteral("no such folder/preview.pdf")));
    window->printButton()->click();
    QCOMPARE(m_dialogs->errors(), QStringList{QStringLiteral("The printer could not be started.")});
    QVERIFY(window->printButton()->isEnabled());
}

void ReportPreviewTest::printSetupRunsTheReport()
{
    TfrmPreview *window = open();
    addPages(*m_store, 1);
    // With no setup function set, the click does nothing.
    QTest::mouseClick(window->printSetupButton(), Qt::LeftButton); // nothing to run: nothing happens
    int runs = 0;
    window->setPrintSetup([&runs] { ++runs; });
    QTest::mouseClick(window->printSetupButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
    // The function given to setPrintSetup is called once per click; the window itself asks no
    // dialog.
    QVERIFY(m_dialogs->asked().isEmpty()); // the report's own run asks for the printer
}

QTEST_MAIN(ReportPreviewTest)
#include "test_report_preview.moc"
