/*
 * Shows the pages of a TPreviewPrinter in a print-preview window. The constructor builds a tool
 * bar, a hidden status bar and a scroll box. The scroll box holds a dark container with one or two
 * white page panels. Buttons, shortcuts and view mouse events are bound to handlers, each run
 * under RunGuarded. showPrinter hands over the printer, applies its zoom option and lays the pages
 * out, and FormShow then goes to the first page. ScrollBox1Resize alone turns the zoom box item
 * and m_zoom into panel sizes and positions. Page moves only change m_currentPage and repaint both
 * views.
 */
#include "help/PreviewForm.h"

#include "help/PreviewPageView.h"
#include "help/PreviewPrinter.h"
#include "help/ZoomCursor.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureButton.h"
#include "platform/ToolPictures.h"
#include "services/TransProg.h"
#include "store/CommaText.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The tool bar's fixed height; the page group box is two pixels lower.
constexpr int ToolBarHeight = 41;
constexpr int ButtonSize = 25;
// Room around and between the page panels, in pixels.
constexpr int Gap = 10;

// The zoom of the fixed items 3 to 11.
constexpr double FixedZooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Indices of the first three zoom box items. Item i above CustomItem uses FixedZooms[i − 3]: item
// 6, "100%", gives 1.0.
constexpr int FitPageItem = 0;
constexpr int FitWidthItem = 1;
constexpr int CustomItem = 2;

// The scroll box tells its window when it has been resized, once its viewport has its new size.
class ScrollBox : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        if (resized)
            resized();
    }
};

// A checkable, text-only button of the tool bar's size that takes the focus by Tab as well as by
// click.
QToolButton *toggleButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    SetHint(button, hint);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFixedSize(ButtonSize, ButtonSize);
    return button;
}

// A white panel with a one-pixel frame, filled by one page view. The view is handed back through
// `view` and the panel is returned.
QFrame *pagePanel(QWidget *parent, const QString &name, TPreviewPageView *&view, const QString &viewName)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    panel->setAutoFillBackground(true);
    view = new TPreviewPageView(panel);
    view->setObjectName(viewName);
    view->setToolTip(QStringLiteral(
        "Page View.  With Zoom Tool, left or right click to zoom in/out.  Click && drag with Hand Tool to pan."));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return panel;
}

} // namespace

// Reads the 15 preview captions from the language text's "Print Preview" section in the order
// ApplyCaptions uses, and joins them as comma text.
QString PreviewCaptionsFromScript()
{
    static const char *const keys[] = {"First Page", "Last Page",  "Previous Page",    "Next Page",
                                       "Fit Page",   "Fit Width",  "Print",            "Grid",
                                       "ZoomCursor", "OnePage",    "TwoPage",          "CloseButton Hint",
                                       "CloseButton Caption",      "Caption",          "ZoomboxItems"};
    QStringList captions;
    for (const char *key : keys)
        captions.append(LngText(QStringLiteral("Print Preview"), QString::fromLatin1(key)));
    return CommaText::fromList(captions);
}

TPreviewForm::TPreviewForm(Dialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Preview Form"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    // The tool bar, its controls created left to right in tab order.
    m_toolBarPanel = new QWidget(this);
    m_toolBarPanel->setObjectName(QStringLiteral("ToolBarPanel"));
    m_toolBarPanel->setFixedHeight(ToolBarHeight);

    m_pageBox = new QGroupBox(QStringLiteral("Page"), m_toolBarPanel);
    m_pageBox->setObjectName(QStringLiteral("PageBox"));
    m_pageBox->setFixedHeight(ToolBarHeight - 2);
    m_curPageLabel = new QLabel(m_pageBox);
    m_curPageLabel->setObjectName(QStringLiteral("CurPageLabel"));
    m_curPageLabel->setAlignment(Qt::AlignCenter);
    // Wide enough for " 8888/8888" in the label's font, so the label keeps its width for page
    // numbers of up to four digits.
    m_curPageLabel->setMinimumWidth(m_curPageLabel->fontMetrics().horizontalAdvance(QStringLiteral(" 8888/8888")));
    auto *pageLayout = new QHBoxLayout(m_pageBox);
    pageLayout->setContentsMargins(4, 0, 4, 1);
    pageLayout->addWidget(m_curPageLabel);

    m_firstPageSpeed = MakePictureButton(m_toolBarPanel, QStringLiteral("FirstPageSpeed"),
                                         QStringLiteral("Go to First Page in Document"),
                                         ThemeIcon(this, "go-first", QStyle::SP_MediaSkipBackward), ButtonSize);
    m_prevPageSpeed = MakePictureButton(m_toolBarPanel, QStringLiteral("PrevPageSpeed"),
                                        QStringLiteral("Move to Previous Page in Document"),
                                        ThemeIcon(this, "go-previous", QStyle::SP_ArrowLeft), ButtonSize);
    m_nextPageSpeed = MakePictureButton(m_toolBarPanel, QStringLiteral("NextPageSpeed"),
                                        QStringLiteral("Advance to Next Page in Document"),
                                        ThemeIcon(this, "go-next", QStyle::SP_ArrowRight), ButtonSize);
    m_lastPageSpeed = MakePictureButton(m_toolBarPanel, QStringLiteral("LastPageSpeed"),
                                        QStringLiteral("Go to Last Page in Document"),
                                        ThemeIcon(this, "go-last", QStyle::SP_MediaSkipForward), ButtonSize);

    m_zoomBox = new QComboBox(m_toolBarPanel);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    m_zoomBox->setEditable(false);
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The item order fixes the indices: 0 fits the page, 1 fits the width, 2 is custom, and 3 to
    // 11 are the fixed zooms.
    m_zoomBox->addItems({QStringLiteral("Fit To Page"), QStringLiteral("Fit To Width"), QStringLiteral("Custom"),
                         QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                         QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%"),
                         QStringLiteral("300%"), QStringLiteral("400%")});

    m_fitPageBut = MakePictureButton(m_toolBarPanel, QStringLiteral("FitPageBut"), QStringLiteral("Fit to Page"),
                                     ThemeIcon("zoom-fit-best", ZoomToolPicture(ZoomPicture::Fit, palette())),
                                     ButtonSize);
    m_fitWidthBut = MakePictureButton(m_toolBarPanel, QStringLiteral("FitWidthBut"), QStringLiteral("Fit to Width"),
                                      ThemeIcon("zoom-fit-width", ZoomToolPicture(ZoomPicture::Width, palette())),
                                      ButtonSize);
    m_fitPageBut->setCheckable(true);
    m_fitWidthBut->setCheckable(true);
    m_printBut = MakePictureButton(m_toolBarPanel, QStringLiteral("PrintBut"), QStringLiteral("Print all"),
                                   PrintButtonPicture(*this), ButtonSize);
    m_onePageBut = toggleButton(m_toolBarPanel, QStringLiteral("OnePageBut"), QStringLiteral("&1"),
                                QStringLiteral("Display One page at a time"));
    m_twoPageBut = toggleButton(m_toolBarPanel, QStringLiteral("TwoPageBut"), QStringLiteral("&2"),
                                QStringLiteral("Display Two pages side by side"));
    // An exclusive group: checking 1 or 2 unchecks the other. The window starts with one page.
    auto *pages = new QButtonGroup(this);
    pages->setExclusive(true);
    pages->addButton(m_onePageBut);
    pages->addButton(m_twoPageBut);
    m_onePageBut->setChecked(true);

    m_closeBut = new QPushButton(ThemeIcon(this, "application-exit", QStyle::SP_DialogCloseButton),
                                 QStringLiteral("Exit"), m_toolBarPanel);
    m_closeBut->setObjectName(QStringLiteral("CloseBut"));
    m_closeBut->setToolTip(QStringLiteral("Close Window"));
    // Not auto-default, so Enter in the window does not press Exit.
    m_closeBut->setAutoDefault(false);
    m_closeBut->setFixedHeight(ButtonSize + 2);

    // Present but never shown.
    m_gridBut = MakePictureButton(m_toolBarPanel, QStringLiteral("GridBut"), QStringLiteral("Turns Grid On/Off"),
                                  QIcon(), ButtonSize);
    m_gridBut->setCheckable(true);
    m_zoomCursorBut = MakePictureButton(m_toolBarPanel, QStringLiteral("ZoomCursorBut"),
                                        QStringLiteral("Selects the Zoom Tool to zoom in or out"),
                                        QIcon(QPixmap(MagnifierCursor().pixmap())), ButtonSize);
    m_handCursorBut = MakePictureButton(m_toolBarPanel, QStringLiteral("HandCursorBut"),
                                        QStringLiteral("Selects the Hand Tool to pan across the Page"), QIcon(),
                                        ButtonSize);
    auto *tools = new QButtonGroup(this);
    tools->setExclusive(true);
    for (QToolButton *tool : {m_zoomCursorBut, m_handCursorBut}) {
        tool->setCheckable(true);
        tools->addButton(tool);
    }
    m_zoomCursorBut->setChecked(true);
    m_pageNumSpeed = MakePictureButton(m_toolBarPanel, QStringLiteral("PageNumSpeed"),
                                       QStringLiteral("Go to Page by Page Number"), QIcon(), ButtonSize);
    m_nextPageBut = new QPushButton(QStringLiteral("&Next"), m_toolBarPanel);
    m_nextPageBut->setObjectName(QStringLiteral("NextPageBut"));
    m_prevPageBut = new QPushButton(QStringLiteral("Pre&v"), m_toolBarPanel);
    m_prevPageBut->setObjectName(QStringLiteral("PrevPageBut"));
    // The hidden buttons still hold state the handlers read. The grid button decides whether
    // PBPaint draws the grid, and the checked zoom tool makes a press on the first page zoom.
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_gridBut, m_zoomCursorBut, m_handCursorBut,
                                                             m_pageNumSpeed, m_nextPageBut, m_prevPageBut})
        hidden->hide();

    auto *toolLayout = new QHBoxLayout(m_toolBarPanel);
    toolLayout->setContentsMargins(4, 0, 4, 1);
    toolLayout->setSpacing(2);
    toolLayout->addWidget(m_pageBox, 0, Qt::AlignVCenter);
    toolLayout->addSpacing(4);
    for (QWidget *control : std::initializer_list<QWidget *>{m_firstPageSpeed, m_prevPageSpeed, m_nextPageSpeed,
                                                              m_lastPageSpeed})
        toolLayout->addWidget(control, 0, Qt::AlignVCenter);
    toolLayout->addSpacing(8);
    toolLayout->addWidget(m_zoomBox, 0, Qt::AlignVCenter);
    toolLayout->addSpacing(4);
    for (QWidget *control : std::initializer_list<QWidget *>{m_fitPageBut, m_fitWidthBut})
        toolLayout->addWidget(control, 0, Qt::AlignVCenter);
    toolLayout->addSpacing(8);
    toolLayout->addWidget(m_printBut, 0, Qt::AlignVCenter);
    toolLayout->addSpacing(8);
    for (QWidget *control : std::initializer_list<QWidget *>{m_onePageBut, m_twoPageBut})
        toolLayout->addWidget(control, 0, Qt::AlignVCenter);
    toolLayout->addSpacing(8);
    toolLayout->addWidget(m_closeBut, 0, Qt::AlignVCenter);
    // The stretch keeps the controls packed at the left.
    toolLayout->addStretch(1);

    // The status bar, never shown.
    m_statBarPanel = new QWidget(this);
    m_statBarPanel->setObjectName(QStringLiteral("StatBarPanel"));
    m_zoomLabel = new QLabel(m_statBarPanel);
    m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    m_zoomLabel->setToolTip(QStringLiteral("Displays the Current Zoom Level (100% = normal)"));
    m_hintLabel = new QLabel(m_statBarPanel);
    m_hintLabel->setObjectName(QStringLiteral("HintLabel"));
    m_statBarPanel->hide();

    // The pages.
    auto *scrollBox = new ScrollBox(this);
    m_scrollBox1 = scrollBox;
    m_scrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable: ScrollBox1Resize sets the container's size, and the scroll bars cover
    // whatever exceeds the viewport.
    m_scrollBox1->setWidgetResizable(false);
    m_scrollBox1->setFrameShape(QFrame::NoFrame);
    m_scrollBox1->horizontalScrollBar()->setTracking(true);
    m_scrollBox1->verticalScrollBar()->setTracking(true);
    m_scrollBox1->setFocusPolicy(Qt::StrongFocus);
    m_containPanel = new QWidget;
    m_containPanel->setObjectName(QStringLiteral("ContainPanel"));
    QPalette shadow = m_containPanel->palette();
    // The container shows the palette's dark colour around the white pages.
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    m_containPanel->setPalette(shadow);
    m_containPanel->setAutoFillBackground(true);
    m_pagePanel = pagePanel(m_containPanel, QStringLiteral("PagePanel"), m_pb1, QStringLiteral("PB1"));
    m_pagePanel2 = pagePanel(m_containPanel, QStringLiteral("PagePanel2"), m_pb2, QStringLiteral("PB2"));
    // ScrollBox1Resize shows the second panel only in two-page mode.
    m_pagePanel2->hide();
    m_scrollBox1->setWidget(m_containPanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBarPanel);
    layout->addWidget(m_scrollBox1, 1);
    layout->addWidget(m_statBarPanel);

    // Handlers.
    scrollBox->resized = [this] { run(&TPreviewForm::ScrollBox1Resize); };
    // Connects a button's click to a member handler run through run().
    const auto on = [this](QAbstractButton *button, void (TPreviewForm::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { run(handler); });
    };
    // activated comes only from the user's choice, not from setCurrentIndex, so the handlers that
    // set the index lay out themselves.
    connect(m_zoomBox, &QComboBox::activated, this, [this] { run(&TPreviewForm::ZoomBoxChange); });
    on(m_fitPageBut, &TPreviewForm::FitPageButClick);
    on(m_fitWidthBut, &TPreviewForm::FitWidthButClick);
    on(m_twoPageBut, &TPreviewForm::TwoPageButClick);
    // A mouse release inside the 1 button reaches the event filter first, which sets Fit To Page;
    // the click then lays out again. Space on the focused button only lays out at the current
    // item.
    on(m_onePageBut, &TPreviewForm::ScrollBox1Resize);
    m_onePageBut->installEventFilter(this);
    on(m_firstPageSpeed, &TPreviewForm::FirstPageSpeedClick);
    on(m_prevPageSpeed, &TPreviewForm::PrevPageButClick);
    on(m_prevPageBut, &TPreviewForm::PrevPageButClick);
    on(m_nextPageSpeed, &TPreviewForm::NextPageButClick);
    on(m_nextPageBut, &TPreviewForm::NextPageButClick);
    on(m_lastPageSpeed, &TPreviewForm::LastPageSpeedClick);
    on(m_gridBut, &TPreviewForm::GridButClick);
    on(m_zoomCursorBut, &TPreviewForm::ZoomCursorButClick);
    on(m_handCursorBut, &TPreviewForm::HandCursorButClick);
    on(m_printBut, &TPreviewForm::PrintButClick);
    on(m_pageNumSpeed, &TPreviewForm::PageNumSpeedClick);
    on(m_closeBut, &TPreviewForm::CloseButClick);
    // Both views paint through PBPaint, which picks the page by the view that asks.
    for (TPreviewPageView *view : {m_pb1, m_pb2})
        view->paint = [this, view](QPainter &painter) { PBPaint(view, painter); };
    // Only the first view takes mouse input; the second has no mouse handlers.
    m_pb1->mouseDown = [this](QMouseEvent *event) {
        const QPoint at = event->position().toPoint();
        RunGuarded(m_dialogs, [&] { PB1MouseDown(event->buttons(), at.x(), at.y()); });
    };
    m_pb1->mouseMove = [this](QMouseEvent *event) {
        const QPoint at = event->position().toPoint();
        RunGuarded(m_dialogs, [&] { PB1MouseMove(at.x(), at.y()); });
    };
    m_pb1->mouseUp = [this](QMouseEvent *) { run(&TPreviewForm::PB1MouseUp); };

    // The keyboard: pages, screens and zoom wherever the focus is in the window.
    const auto key = [this](std::initializer_list<QKeySequence> sequences, auto act) {
        for (const QKeySequence &sequence : sequences) {
            auto *shortcut = new QShortcut(sequence, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, act] { RunGuarded(m_dialogs, [this, act] { act(); }); });
        }
    };
    key({QKeySequence(Qt::Key_PageDown)}, [this] { scrollDown(); });
    key({QKeySequence(Qt::Key_PageUp)}, [this] { scrollUp(); });
    key({QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)}, [this] { FirstPageSpeedClick(); });
    key({QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)}, [this] { LastPageSpeedClick(); });
    key({QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, [this] { NextPageButClick(); });
    key({QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, [this] { PrevPageButClick(); });
    // Equal is taken alongside Plus, whose key often needs Shift. Each step multiplies the zoom by
    // 1.5, and Minus divides by it.
    key({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
         QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        [this] { zoomBy(1.5); });
    key({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
         QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        [this] { zoomBy(1 / 1.5); });

    // Hints of the controls under the mouse go to the hint label.
    for (QWidget *child : findChildren<QWidget *>())
        if (!child->toolTip().isEmpty())
            child->installEventFilter(this);

    // FormCreate: "Fit To Page", maximised, the zoom tool's cursor on both views.
    m_zoomBox->setCurrentIndex(FitPageItem);
    const QCursor magnifier = MagnifierCursor();
    m_pb1->setCursor(magnifier);
    m_pb2->setCursor(magnifier);
    // The window first gets its screen's available area, then is maximised.
    if (QScreen *shown = screen())
        setGeometry(shown->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

TPreviewForm::~TPreviewForm() = default;

// Calls a member handler through RunGuarded with the form's dialogs. Button, resize, show and
// close handlers go through here.
void TPreviewForm::run(void (TPreviewForm::*handler)())
{
    RunGuarded(m_dialogs, [this, handler] { (this->*handler)(); });
}

double TPreviewForm::windowPixelsPerInch() const
{
    // The window's logical vertical dots per inch serve for both axes.
    return logicalDpiY();
}

int TPreviewForm::pageCount() const
{
    // No printer counts as no pages, which leaves the page buttons disabled.
    return m_previewPrinter ? m_previewPrinter->PageCount() : 0;
}

// The printer is kept by pointer; every later paint and layout reads it.
void TPreviewForm::showPrinter(TPreviewPrinter &printer)
{
    m_previewPrinter = &printer;
    // This only turns the grid on; a printer without ShowGrid leaves the button as it was.
    if (printer.ShowGrid)
        m_gridBut->setChecked(true);
    switch (printer.ZoomOption) {
    case zoFitToPage:
        m_zoomBox->setCurrentIndex(FitPageItem);
        break;
    case zoFitToWidth:
        m_zoomBox->setCurrentIndex(FitWidthItem);
        break;
    // Two pages keep the zoom box item, Fit To Page unless changed. ScrollBox1Resize shows the
    // second page only at that item.
    case zoTwoPages:
        m_twoPageBut->setChecked(true);
        break;
    case zoCustom:
        // The printer's zoom in percent, as a custom zoom.
        m_zoomBox->setCurrentIndex(CustomItem);
        // A ZoomVal of 150 gives a zoom of 1.5, held between MinZoom and MaxZoom.
        m_zoom = qBound(MinZoom, printer.ZoomVal / 100.0, MaxZoom);
        break;
    }
    // Lays the pages out for the chosen zoom, then titles the page box with the printer's page
    // text.
    ScrollBox1Resize();
    m_pageBox->setTitle(printer.TextOptions()->PageNumText);
}

void TPreviewForm::ApplyCaptions(const QStringList &captions)
{
    // Captions 0 to 11 go to these controls in this order, each only while the list lasts; a short
    // list leaves the rest unchanged.
    QWidget *hinted[] = {m_firstPageSpeed, m_lastPageSpeed, m_prevPageSpeed, m_nextPageSpeed, m_fitPageBut,
                         m_fitWidthBut,    m_printBut,      m_gridBut,       m_zoomCursorBut, m_onePageBut,
                         m_twoPageBut,     m_closeBut};
    const int count = int(captions.size());
    for (int entry = 0; entry < int(std::size(hinted)) && entry < count; ++entry) {
        // A button with a caption keeps it as its name.
        if (hinted[entry] == m_closeBut)
            m_closeBut->setToolTip(captions.at(entry));
        else
            SetHint(hinted[entry], captions.at(entry));
    }
    // Caption 12 is Exit's text, 13 the window title, and 14 the zoom box items as comma text.
    if (count > 12)
        m_closeBut->setText(captions.at(12));
    if (count > 13)
        setWindowTitle(captions.at(13));
    if (count > 14) {
        // Only the item texts change: the layout still reads indices 0 to 2 as fit page, fit width
        // and custom, and 3 onward as FixedZooms.
        m_zoomBox->clear();
        m_zoomBox->addItems(CommaText::toList(captions.at(14)));
        // No item chosen: the next layout chooses "Fit To Page".
        m_zoomBox->setCurrentIndex(-1);
    }
}

void TPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program requests, not one from the window system such as a restore from
    // minimised, returns to the first page.
    if (!event->spontaneous())
        run(&TPreviewForm::FormShow);
}

void TPreviewForm::FormShow()
{
    // The focus goes to the scroll box, so the arrow keys scroll the page.
    ShowPage(0);
    UpdatePageButtons();
    m_scrollBox1->setFocus();
}

void TPreviewForm::closeEvent(QCloseEvent *event)
{
    // Ends any drag and clears the hint before the dialog's own close handling.
    run(&TPreviewForm::FormClose);
    QDialog::closeEvent(event);
}

void TPreviewForm::FormClose()
{
    m_dragging = false;
    m_hintLabel->clear();
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_onePageBut && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a release inside the button counts, as with a click; releasing after dragging off
        // it does nothing here.
        if (m_onePageBut->rect().contains(mouse->position().toPoint()))
            run(&TPreviewForm::OnePageButMouseUp);
    }
    // A watched control puts its tooltip in the hint label when the mouse enters it and clears it
    // when the mouse leaves.
    if (event->type() == QEvent::Enter) {
        if (auto *control = qobject_cast<QWidget *>(watched))
            m_hintLabel->setText(control->toolTip());
    } else if (event->type() == QEvent::Leave) {
        m_hintLabel->clear();
    }
    // The event always goes on to the watched control.
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::ScrollBox1Resize()
{
    // An index of −1, left by ApplyCaptions after replacing the items, falls back to Fit To Page.
    if (m_zoomBox->currentIndex() < 0)
        m_zoomBox->setCurrentIndex(FitPageItem);
    const int item = m_zoomBox->currentIndex();
    m_fitPageBut->setChecked(item == FitPageItem);
    m_fitWidthBut->setChecked(item == FitWidthItem);

    const QSize client = m_scrollBox1->viewport()->size();
    const double perInch = windowPixelsPerInch();
    // With no printer, an 816 by 1056 pixel sheet at 96 per inch is used, which is 8.5 by 11
    // inches.
    const double sheetWidth = m_previewPrinter ? double(m_previewPrinter->PhysicalPageWidth()) : 816.0;
    const double sheetHeight = m_previewPrinter ? double(m_previewPrinter->PhysicalPageHeight()) : 1056.0;
    const double resolutionX = m_previewPrinter ? double(m_previewPrinter->HorizontalResolution()) : 96.0;
    const double resolutionY = m_previewPrinter ? double(m_previewPrinter->VerticalResolution()) : 96.0;

    double zoom = 1.0;
    // A fit zoom divides the viewport, less a Gap on each side, by the sheet's size in screen
    // pixels. A 700-pixel-high viewport at 96 per inch and an 11-inch sheet give (700 − 20) / 96 /
    // 11 ≈ 0.64.
    if (item == FitPageItem)
        zoom = (client.height() - 2 * Gap) / perInch / (sheetHeight / resolutionY);
    else if (item == FitWidthItem)
        zoom = (client.width() - 2 * Gap) / perInch / (sheetWidth / resolutionX);
    else if (item == CustomItem)
        zoom = m_zoom;
    else if (item > CustomItem && item <= CustomItem + int(std::size(FixedZooms)))
        zoom = FixedZooms[item - CustomItem - 1];
    // A window too small for the page still shows it, smallest at the lowest zoom.
    zoom = qBound(MinZoom, zoom, MaxZoom);

    // Two pages are shown only at "Fit To Page".
    if (item != FitPageItem)
        m_onePageBut->setChecked(true);

    // The sheet's inches times the screen's pixels per inch times the zoom: 11 inches at 96 per
    // inch and zoom 0.5 give 528 pixels.
    const int panelHeight = int(perInch * zoom * sheetHeight / resolutionY);
    const int panelWidth = int(perInch * zoom * sheetWidth / resolutionX);
    m_pagePanel->resize(panelWidth, panelHeight);
    const bool twoPages = m_twoPageBut->isChecked();
    m_pagePanel2->setVisible(twoPages);
    if (twoPages)
        m_pagePanel2->resize(panelWidth, panelHeight);

    // Each shown panel takes its width plus a Gap on both sides.
    int total = panelWidth + 2 * Gap;
    if (twoPages)
        total += panelWidth + 2 * Gap;
    // When the pages fit, the container is one pixel smaller than the viewport in that direction.
    // Otherwise it is as large as the pages with their gaps, and scrolling covers the rest.
    const int containHeight = panelHeight + 2 * Gap < client.height() ? client.height() - 1 : panelHeight + 2 * Gap;
    const int containWidth = total < client.width() ? client.width() - 1 : total;
    m_containPanel->resize(containWidth, containHeight);

    // Centred where there is room, else placed at Gap. A container 700 high and a 528 panel give
    // 350 − 264 = 86. With two pages, (total − 2 × Gap) / 2 is one panel plus one Gap, so the pair
    // sits centred with 2 × Gap between them.
    const int top = containHeight > panelHeight + 2 * Gap ? containHeight / 2 - panelHeight / 2 : Gap;
    const int left = total < containWidth ? containWidth / 2 - (total - 2 * Gap) / 2 : Gap;
    m_pagePanel->move(left, top);
    // The second panel sits 2 × Gap to the right of the first, and is moved even while hidden.
    m_pagePanel2->move(left + panelWidth + 2 * Gap, top);

    // The zoom actually used is kept, so a later zoom step or custom zoom starts from the fit zoom
    // shown.
    m_zoom = zoom;
    // A zoom of 0.644 shows as 64%.
    m_zoomLabel->setText(QLocale().toString(zoom * 100, 'f', 0) + u'%');
}

void TPreviewForm::ZoomBoxChange()
{
    // The layout runs twice; the second pass works from the viewport size and zoom left by the
    // first.
    ScrollBox1Resize();
    ScrollBox1Resize();
}

void TPreviewForm::FitPageButClick()
{
    // setCurrentIndex does not emit activated, so the layout is called directly.
    m_zoomBox->setCurrentIndex(FitPageItem);
    ZoomBoxChange();
}

void TPreviewForm::FitWidthButClick()
{
    m_zoomBox->setCurrentIndex(FitWidthItem);
    ZoomBoxChange();
}

void TPreviewForm::TwoPageButClick()
{
    // The 2 button goes to Fit To Page, the only item at which the second page stays shown.
    m_zoomBox->setCurrentIndex(FitPageItem);
    ScrollBox1Resize();
}

void TPreviewForm::OnePageButMouseUp()
{
    m_zoomBox->setCurrentIndex(FitPageItem);
    ScrollBox1Resize();
}

void TPreviewForm::ShowPage(int index)
{
    m_currentPage = index;
    // The label counts from one: index 0 of 5 pages shows " 1/5".
    m_curPageLabel->setText(QStringLiteral(" %1/%2").arg(index + 1).arg(pageCount()));
    m_pb1->update();
    m_pb2->update();
}

void TPreviewForm::UpdatePageButtons()
{
    // The forward buttons need a page after the current one and the back buttons one before it;
    // with a single page all four are off.
    const bool next = m_currentPage + 1 < pageCount();
    const bool previous = m_currentPage > 0;
    m_nextPageBut->setEnabled(next);
    m_prevPageBut->setEnabled(previous);
    m_nextPageSpeed->setEnabled(next);
    m_lastPageSpeed->setEnabled(next);
    m_prevPageSpeed->setEnabled(previous);
    m_firstPageSpeed->setEnabled(previous);
    m_pageNumSpeed->setEnabled(pageCount() > 1);
}

void TPreviewForm::FirstPageSpeedClick()
{
    ShowPage(0);
    UpdatePageButtons();
}

void TPreviewForm::PrevPageButClick()
{
    if (m_currentPage > 0)
        ShowPage(m_currentPage - 1);
    UpdatePageButtons();
}

void TPreviewForm::NextPageButClick()
{
    if (m_currentPage + 1 < pageCount())
        ShowPage(m_currentPage + 1);
    UpdatePageButtons();
}

void TPreviewForm::LastPageSpeedClick()
{
    // With no pages nothing moves; a count of 7 goes to index 6.
    if (pageCount() > 0)
        ShowPage(pageCount() - 1);
    UpdatePageButtons();
}

void TPreviewForm::PBPaint(TPreviewPageView *view, QPainter &painter)
{
    if (!m_previewPrinter)
        return;
    // The first view shows the current page and the second the page after it, only in two-page
    // mode; a last page on its own leaves the second view blank.
    const int index = view == m_pb1 ? m_currentPage : m_currentPage + 1;
    const bool shown = (view == m_pb1 || m_twoPageBut->isChecked()) && index >= 0 && index < pageCount();
    if (!shown)
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The page is painted to fill the whole view, whose size ScrollBox1Resize set from the zoom.
    m_previewPrinter->PaintPage(painter, index, QRectF(view->rect()));

    if (!m_gridBut->isChecked())
        return;
    // A grid of inches over the sheet.
    const int width = m_previewPrinter->PhysicalPageWidth();
    const int height = m_previewPrinter->PhysicalPageHeight();
    const int perInchX = m_previewPrinter->HorizontalResolution();
    const int perInchY = m_previewPrinter->VerticalResolution();
    if (width <= 0 || height <= 0 || perInchX <= 0 || perInchY <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Scaled so sheet pixels map onto the view, with one line per inch: an 816-wide sheet at 96
    // per inch gets lines at 96, 192, … 768.
    painter.scale(double(view->width()) / width, double(view->height()) / height);
    // A pen width of 0 is cosmetic: one device pixel whatever the scale.
    painter.setPen(QPen(QColor(192, 192, 192), 0));
    for (int i = 1; i <= width / perInchX; ++i)
        painter.drawLine(QLineF(i * perInchX, 0, i * perInchX, height));
    for (int j = 1; j <= height / perInchY; ++j)
        painter.drawLine(QLineF(0, j * perInchY, width, j * perInchY));
    painter.restore();
}

void TPreviewForm::GridButClick()
{
    m_pb1->update();
    m_pb2->update();
}

void TPreviewForm::ZoomCursorButClick()
{
    const QCursor magnifier = MagnifierCursor();
    m_pb1->setCursor(magnifier);
    m_pb2->setCursor(magnifier);
}

void TPreviewForm::HandCursorButClick()
{
    m_pb1->setCursor(Qt::PointingHandCursor);
    m_pb2->setCursor(Qt::PointingHandCursor);
}

void TPreviewForm::PB1MouseDown(Qt::MouseButtons buttons, int x, int y)
{
    // The hand tool only records where the drag started; PB1MouseMove scrolls by the distance from
    // that point.
    if (m_handCursorBut->isChecked()) {
        m_dragStartX = x;
        m_dragStartY = y;
        m_dragging = true;
        return;
    }
    if (!m_zoomCursorBut->isChecked())
        return;
    // The pressed point as a fraction of the page panel, kept across the resize. qMax(1, …) avoids
    // dividing by zero.
    const float fx = float(x) / float(qMax(1, m_pagePanel->width()));
    const float fy = float(y) / float(qMax(1, m_pagePanel->height()));
    double zoom = m_zoom;
    // Left zooms in by 1.5 and right zooms out; pressing both cancels out.
    if (buttons & Qt::LeftButton)
        zoom *= 1.5;
    if (buttons & Qt::RightButton)
        zoom /= 1.5;
    m_zoom = qBound(MinZoom, zoom, MaxZoom);
    m_zoomBox->setCurrentIndex(CustomItem);
    ScrollBox1Resize();
    // The pressed point comes to the middle of the view.
    m_scrollBox1->horizontalScrollBar()->setValue(int(m_pagePanel->width() * fx) - m_scrollBox1->width() / 2);
    m_scrollBox1->verticalScrollBar()->setValue(int(m_pagePanel->height() * fy) - m_scrollBox1->height() / 2);
}

void TPreviewForm::PB1MouseMove(int x, int y)
{
    if (!m_dragging)
        return;
    QScrollBar *horizontal = m_scrollBox1->horizontalScrollBar();
    QScrollBar *vertical = m_scrollBox1->verticalScrollBar();
    // Moving the mouse 10 pixels right lowers the scroll value by 10, so the page follows the
    // pointer.
    horizontal->setValue(horizontal->value() + m_dragStartX - x);
    vertical->setValue(vertical->value() + m_dragStartY - y);
}

void TPreviewForm::PB1MouseUp()
{
    m_dragging = false;
}

void TPreviewForm::zoomBy(double factor)
{
    // The point of the page in the middle of the view stays there.
    const QWidget *viewport = m_scrollBox1->viewport();
    QScrollBar *horizontal = m_scrollBox1->horizontalScrollBar();
    QScrollBar *vertical = m_scrollBox1->verticalScrollBar();
    // The page point at the viewport's centre, as a fraction of the panel in container
    // coordinates. A scroll of 200, a 600-wide viewport and a 1000-wide panel at x = 10 give (200
    // + 300 − 10) / 1000 = 0.49.
    const double fx = (horizontal->value() + viewport->width() / 2.0 - m_pagePanel->x()) / qMax(1, m_pagePanel->width());
    const double fy = (vertical->value() + viewport->height() / 2.0 - m_pagePanel->y()) / qMax(1, m_pagePanel->height());
    m_zoom = qBound(MinZoom, m_zoom * factor, MaxZoom);
    m_zoomBox->setCurrentIndex(CustomItem);
    ScrollBox1Resize();
    // After the new layout, scrolled so the same fraction of the resized panel is centred again;
    // the scroll bar clamps values outside its range.
    horizontal->setValue(int(m_pagePanel->x() + fx * m_pagePanel->width() - viewport->width() / 2.0));
    vertical->setValue(int(m_pagePanel->y() + fy * m_pagePanel->height() - viewport->height() / 2.0));
}

void TPreviewForm::scrollDown()
{
    QScrollBar *vertical = m_scrollBox1->verticalScrollBar();
    // Page Down scrolls a screen while there is more below; at the bottom it turns to the next
    // page and shows its top.
    if (vertical->value() < vertical->maximum()) {
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (m_currentPage + 1 < pageCount()) {
        NextPageButClick();
        vertical->setValue(vertical->minimum());
    }
}

void TPreviewForm::scrollUp()
{
    QScrollBar *vertical = m_scrollBox1->verticalScrollBar();
    // Page Up scrolls a screen while there is more above; at the top it turns to the previous page
    // and shows its bottom.
    if (vertical->value() > vertical->minimum()) {
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else if (m_currentPage > 0) {
        PrevPageButClick();
        vertical->setValue(vertical->maximum());
    }
}

void TPreviewForm::PrintButClick()
{
    // Without a printer, the button does nothing.
    if (m_previewPrinter)
        m_previewPrinter->PrintWithDialog();
}

void TPreviewForm::PageNumSpeedClick()
{
}

void TPreviewForm::CloseButClick()
{
    // Goes through closeEvent, so FormClose runs.
    close();
}
