/*
 * A report preview window: a tool bar for paging, zooming, copies and printing, above a view that
 * shows the pages of a report page store. showReport reuses the window marked open in s_current,
 * asks a different report shown before to stop, and hands the window the new store.
 * waitUntilClosed runs a local event loop until the window is destroyed, then lets go of the
 * store. Pages arrive over time. Each arrival sets the page field's range, and the first arrival
 * after a new store or a show resets paging to page 1 and zoom to 100 %. Every handler runs under
 * RunGuarded with the dialog seam.
 */
#include "reports/ReportPreview.h"

#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureButton.h"
#include "platform/ReportPageStore.h"
#include "platform/ReportPageView.h"
#include "platform/ReportPrinting.h"
#include "platform/ToolPictures.h"
#include "services/TransProg.h"
#include "store/AppError.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window last marked open by showReport. Being a QPointer, it turns null when that window is
// destroyed, and the destructor and closeEvent also clear it.
QPointer<TfrmPreview> s_current;

// Tool bar geometry in pixels: controls stand 1 pixel below the top of a 25-pixel bar and are 23
// pixels high.
constexpr int ToolBarHeight = 25;
constexpr int ControlTop = 1;
constexpr int ControlHeight = 23;
constexpr int ButtonSize = 23;

// The section of the language script that all texts of this window come from.
const QString Section = QStringLiteral("Preview");

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QSpinBox *makeNumberField(QWidget *parent, const QString &name, int minimum, int maximum, int step, int value)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(minimum, maximum);
    field->setSingleStep(step);
    field->setValue(value);
    return field;
}

// The designed places leave a label little room: a longer caption takes a smaller font.
void fitLabel(QLabel *label, int room)
{
    QFont font = label->parentWidget()->font();
    QString shown = label->text();
    // Measures the caption as it is shown. A doubled ampersand stays as one, and a single
    // ampersand, the mnemonic marker, is dropped. Doubled pairs are parked on a control character
    // first so that the removal leaves them alone.
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    // Shrinks in half-point steps and never goes below 6 pt. At 6 pt the caption is kept even if
    // it still overflows.
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(shown) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

} // namespace

TfrmPreview::TfrmPreview(Dialogs &dialogs, QWidget *parent) : QWidget(parent, Qt::Window), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    // Deleted on close. The destroyed signal then ends the loop in waitUntilClosed.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *toolBar = new QWidget(this);
    toolBar->setFixedHeight(ToolBarHeight);
    m_preview = new ReportPageView(this);

    // Created in tab order, left to right; each label first, then the field it names.
    m_pageLabel = makeLabel(toolBar, QStringLiteral("PageLabel"), QStringLiteral("Pa&ge"), nullptr);
    // The page range is 1 to 1 until pages arrive.
    m_sePage = makeNumberField(toolBar, QStringLiteral("sePage"), 1, 1, 1, 1);
    m_pageLabel->setBuddy(m_sePage);
    m_sbFirstPage = MakePictureButton(toolBar, QStringLiteral("sbFirstPage"), QStringLiteral("Go to the first page"),
                                      ThemeIcon(this, "go-first", QStyle::SP_MediaSkipBackward), ButtonSize);
    m_sbPreviousPage = MakePictureButton(toolBar, QStringLiteral("sbPreviousPage"),
                                         QStringLiteral("Go to the previous page"),
                                         ThemeIcon(this, "go-previous", QStyle::SP_ArrowLeft), ButtonSize);
    m_sbNextPage = MakePictureButton(toolBar, QStringLiteral("sbNextPage"), QStringLiteral("Go to the next page"),
                                     ThemeIcon(this, "go-next", QStyle::SP_ArrowRight), ButtonSize);
    m_sbLastPage = MakePictureButton(toolBar, QStringLiteral("sbLastPage"), QStringLiteral("Go to the last page"),
                                     ThemeIcon(this, "go-last", QStyle::SP_MediaSkipForward), ButtonSize);
    m_zoomLabel = makeLabel(toolBar, QStringLiteral("ZoomLabel"), QStringLiteral("&Zoom"), nullptr);
    // Zoom runs from 10 to 300 % in steps of 10 and starts at 100.
    m_seZoom = makeNumberField(toolBar, QStringLiteral("seZoom"), 10, 300, 10, 100);
    m_zoomLabel->setBuddy(m_seZoom);
    m_zoomToFit = MakePictureButton(toolBar, QStringLiteral("ZoomToFit"), QStringLiteral("Zoom to fit"),
                                    ThemeIcon("zoom-fit-best", ZoomToolPicture(ZoomPicture::Fit, palette())),
                                    ButtonSize);
    m_zoomTo100 = MakePictureButton(toolBar, QStringLiteral("ZoomTo100"), QStringLiteral("Zoom to 100%"),
                                    ThemeIcon("zoom-original", ZoomToolPicture(ZoomPicture::Actual, palette())),
                                    ButtonSize);
    m_zoomToWidth = MakePictureButton(toolBar, QStringLiteral("ZoomToWidth"), QStringLiteral("Zoom to page width"),
                                      ThemeIcon("zoom-fit-width", ZoomToolPicture(ZoomPicture::Width, palette())),
                                      ButtonSize);
    m_copyLabel = makeLabel(toolBar, QStringLiteral("CopyLabel"), QStringLiteral("&Copies"), nullptr);
    // From 1 to 999 copies.
    m_seCopy = makeNumberField(toolBar, QStringLiteral("seCopy"), 1, 999, 1, 1);
    m_copyLabel->setBuddy(m_seCopy);
    m_printSetupButton = MakePictureButton(toolBar, QStringLiteral("PrintSetup"), QStringLiteral("Printer setup"),
                                           ThemeIcon("document-page-setup", PrinterPicture(true, palette())),
                                           ButtonSize);
    m_printButton = MakePictureButton(toolBar, QStringLiteral("Print"), QStringLiteral("Print"),
                                      PrintButtonPicture(*this), ButtonSize);
    m_exitButton = new QPushButton(ThemeIcon(this, "application-exit", QStyle::SP_DialogCloseButton),
                                   QStringLiteral("E&xit"), toolBar);
    m_exitButton->setObjectName(QStringLiteral("ExitButton"));
    m_exitButton->setToolTip(QStringLiteral("Exit the report preview"));
    m_exitButton->setAutoDefault(false);

    m_sePage->setToolTip(QStringLiteral("Go to the specified page number"));
    m_seZoom->setToolTip(QStringLiteral("Zoom to the specified percentage"));
    m_seCopy->setToolTip(QStringLiteral("Set the number of copies to print"));

    for (QToolButton *button : {m_sbFirstPage, m_sbPreviousPage, m_sbNextPage, m_sbLastPage, m_zoomToFit,
                                m_zoomTo100, m_zoomToWidth, m_printSetupButton, m_printButton})
        button->setAutoRaise(true);

    m_zoomGroup = new QButtonGroup(this);
    // Exclusive, so only one zoom button is down at a time; 100 % is down at first.
    m_zoomGroup->setExclusive(true);
    for (QToolButton *button : {m_zoomToFit, m_zoomTo100, m_zoomToWidth}) {
        button->setCheckable(true);
        m_zoomGroup->addButton(button);
    }
    m_zoomTo100->setChecked(true);

    // The tool bar's controls stand at fixed places, as designed.
    const auto place = [](QWidget *control, int x, int width) {
        control->setGeometry(x, ControlTop, width, ControlHeight);
    };
    place(m_pageLabel, 1, 30);
    place(m_sePage, 32, 42);
    place(m_sbFirstPage, 76, ButtonSize);
    place(m_sbPreviousPage, 101, ButtonSize);
    place(m_sbNextPage, 126, ButtonSize);
    place(m_sbLastPage, 151, ButtonSize);
    place(m_zoomLabel, 184, 31);
    place(m_seZoom, 216, 50);
    place(m_zoomToFit, 268, ButtonSize);
    place(m_zoomTo100, 293, ButtonSize);
    place(m_zoomToWidth, 318, ButtonSize);
    place(m_copyLabel, 352, 35);
    place(m_seCopy, 388, 43);
    place(m_printSetupButton, 433, ButtonSize);
    place(m_printButton, 458, ButtonSize);
    place(m_exitButton, 548, 93);
    // Fitted after placing, because each label's room is measured up to its field's x.
    fitLabels();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_preview, 1);

    // Wraps a member handler so that it runs under RunGuarded with the dialog seam. Every field,
    // button and shortcut below goes through it.
    const auto handle = [this](auto handler) {
        return [this, handler] { RunGuarded(m_dialogs, [this, handler] { (this->*handler)(); }); };
    };
    // valueChanged fires for programmatic changes as well as user edits. The code that sets these
    // fields therefore blocks their signals.
    connect(m_sePage, &QSpinBox::valueChanged, this, handle(&TfrmPreview::sePageChange));
    connect(m_seZoom, &QSpinBox::valueChanged, this, handle(&TfrmPreview::seZoomChange));
    connect(m_sbFirstPage, &QToolButton::clicked, this, handle(&TfrmPreview::sbFirstPageClick));
    connect(m_sbPreviousPage, &QToolButton::clicked, this, handle(&TfrmPreview::sbPreviousPageClick));
    connect(m_sbNextPage, &QToolButton::clicked, this, handle(&TfrmPreview::sbNextPageClick));
    connect(m_sbLastPage, &QToolButton::clicked, this, handle(&TfrmPreview::sbLastPageClick));
    connect(m_zoomToFit, &QToolButton::clicked, this, handle(&TfrmPreview::ZoomToFitClick));
    connect(m_zoomTo100, &QToolButton::clicked, this, handle(&TfrmPreview::ZoomTo100Click));
    connect(m_zoomToWidth, &QToolButton::clicked, this, handle(&TfrmPreview::ZoomToWidthClick));
    connect(m_printSetupButton, &QToolButton::clicked, this, handle(&TfrmPreview::PrintSetupClick));
    connect(m_printButton, &QToolButton::clicked, this, handle(&TfrmPreview::PrintClick));
    connect(m_exitButton, &QPushButton::clicked, this, handle(&TfrmPreview::ExitButtonClick));
    // The view reports the page count as pages become available.
    connect(m_preview, &ReportPageView::pageAvailable, this,
            [this](int count) { RunGuarded(m_dialogs, [this, count] { QRPreviewPageAvailable(count); }); });

    // Paging from the keyboard wherever the focus is in the window; Escape closes it.
    const auto shortcut = [this, handle](const QKeySequence &keys, auto handler) {
        auto *key = new QShortcut(keys, this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, handle(handler));
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), &TfrmPreview::sbFirstPageClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), &TfrmPreview::sbPreviousPageClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), &TfrmPreview::sbNextPageClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), &TfrmPreview::sbLastPageClick);
    shortcut(QKeySequence(Qt::Key_Escape), &TfrmPreview::ExitButtonClick);

    // The screen's room as the normal size too, where no window manager maximises.
    if (QScreen *shown = screen())
        setGeometry(shown->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

TfrmPreview::~TfrmPreview()
{
    // Clears the marker only while it still points here, so a newer window is not forgotten.
    if (s_current == this)
        s_current = nullptr;
}

TfrmPreview *TfrmPreview::current()
{
    return s_current;
}

// Makes this the window that the next showReport reuses.
void TfrmPreview::markOpen()
{
    s_current = this;
}

// Reuses the open window, or else creates one owned by owner. A different store shown before is
// asked to stop, while the same store is kept. The title shows a please-wait text until pages or a
// status change replace it.
TfrmPreview *TfrmPreview::showReport(ReportPageStore &store, Dialogs &dialogs, QWidget *owner,
                                     std::function<void()> printSetup)
{
    TfrmPreview *window = current();
    if (!window)
        window = new TfrmPreview(dialogs, owner);
    else if (window->store() && window->store() != &store)
        window->store()->requestStop(); // the report shown before gives way
    window->setWindowTitle(LngText(QStringLiteral("Messages"), QStringLiteral("Generating report, please wait...")));
    window->setPrintSetup(std::move(printSetup));
    window->markOpen();
    // Language texts are read before the store is connected. A store that already has pages builds
    // the caption at once from the page nouns and status words read here.
    window->applyLanguageTexts();
    window->connectStore(&store);
    window->showNavigation();
    // show() on a hidden window runs showEvent, which resets paging and catches up on pages
    // already stored.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TfrmPreview::waitUntilClosed(const QPointer<TfrmPreview> &window, ReportPageStore &store)
{
    // Only a shown window is waited for. The loop quits when the window is destroyed, which
    // closing it brings about.
    if (window && window->isVisible()) {
        QEventLoop loop;
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // If the window still lives and still shows this store, it lets go of it, because the caller's
    // store is about to go away.
    if (window && window->store() == &store)
        window->connectStore(nullptr);
}

void TfrmPreview::applyLanguageTexts()
{
    const auto text = [](const char *key) { return LngText(Section, QString::fromLatin1(key)); };
    SetHint(m_zoomToFit, text("qZoomToFit.Hint"));
    SetHint(m_zoomTo100, text("qZoomTo100.Hint"));
    SetHint(m_zoomToWidth, text("qZoomToWidth.Hint"));
    SetHint(m_sbFirstPage, text("qFirstPage.Hint"));
    SetHint(m_sbLastPage, text("qLastPage.Hint"));
    SetHint(m_sbPreviousPage, text("qPreviousPage.Hint"));
    SetHint(m_sbNextPage, text("qNextPage.Hint"));
    SetHint(m_printSetupButton, text("qPrintSetup.Hint"));
    SetHint(m_printButton, text("qPrint.Hint"));
    m_pageLabel->setText(text("qPageLabel.Caption"));
    m_zoomLabel->setText(text("qZoomLabel.Caption"));
    m_copyLabel->setText(text("qCopyLabel.Caption"));
    fitLabels();
    m_seZoom->setToolTip(text("seZoom.Hint"));
    m_seCopy->setToolTip(text("seCopy.Hint"));
    m_sePage->setToolTip(text("sePage.Hint"));
    m_exitButton->setText(text("qExitButton.Caption"));
    m_exitButton->setToolTip(text("qExitButton.Hint"));
    // The three status words go with the store's Ready, Busy and Finished states in updateCaption.
    // The page nouns are for one page and for more than one.
    m_status[0] = text("qStatus1");
    m_status[1] = text("qStatus2");
    m_status[2] = text("qStatus3");
    m_pageNouns[0] = text("qPagenames1");
    m_pageNouns[1] = text("qPagenames2");
}

void TfrmPreview::fitLabels()
{
    // Each label up to its field, less a pixel.
    for (QLabel *label : {m_pageLabel, m_zoomLabel, m_copyLabel})
        fitLabel(label, label->buddy()->x() - label->x() - 2);
}

void TfrmPreview::connectStore(ReportPageStore *store)
{
    // Only one status connection exists at a time, so the old store's is dropped first.
    if (m_statusConnection)
        disconnect(m_statusConnection);
    if (store != m_preview->store())
        m_initPending = true; // a further report starts on its first page
    m_preview->setStore(store);
    if (!store)
        return;
    m_statusConnection = connect(store, &ReportPageStore::statusChanged, this, [this] { updateCaption(); });
    // A store that already has pages updates a shown window at once. A hidden window catches up in
    // showEvent.
    if (isVisible() && store->pageCount() > 0)
        QRPreviewPageAvailable(store->pageCount());
}

ReportPageStore *TfrmPreview::store() const
{
    return m_preview->store();
}

void TfrmPreview::showNavigation()
{
    for (QWidget *control : std::initializer_list<QWidget *>{m_pageLabel, m_sePage, m_sbFirstPage, m_sbPreviousPage,
                                                             m_sbNextPage, m_sbLastPage})
        control->setVisible(true);
}

void TfrmPreview::Init()
{
    // Runs once per new store or show, and later page arrivals skip it.
    if (!m_initPending)
        return;
    {
        // Signals are blocked so that setting page 1 does not also run sePageChange.
        const QSignalBlocker blockPage(m_sePage);
        // The range is at least 1 to 1, even while no page has arrived.
        m_sePage->setRange(1, qMax(1, m_preview->pageCount()));
        m_sePage->setValue(1);
    }
    m_preview->showPage(1);
    m_preview->setZoom(100);
    m_zoomTo100->setChecked(true);
    // Writes the zoom into the field without running seZoomChange.
    showZoom();
    m_initPending = false;
}

void TfrmPreview::QRPreviewPageAvailable(int count)
{
    Init();
    {
        const QSignalBlocker blockPage(m_sePage);
        // The maximum follows the page count and is at least 1.
        m_sePage->setMaximum(qMax(1, count));
    }
    // For example, with the view on page 5 and a count of 3, setMaximum has already clamped the
    // field to 3, and goToPage shows page 3.
    if (m_preview->pageNumber() > count)
        goToPage(m_sePage->value());
    updateCaption(count);
}

// A negative count is read from the store, which is how the status connection calls it. While no
// page has arrived, the please-wait title stays.
void TfrmPreview::updateCaption(int count)
{
    ReportPageStore *shown = store();
    if (!shown)
        return;
    if (count < 0)
        count = shown->pageCount();
    if (count < 1)
        return;
    // For example, title T with 3 pages gives "T - 3", the plural page noun, then the status word.
    QString caption = count == 1 ? shown->title() + QStringLiteral(" - 1 ") + m_pageNouns[0]
                                 : shown->title() + QStringLiteral(" - ") + QString::number(count) + u' '
                                       + m_pageNouns[1];
    switch (shown->status()) {
    case ReportPageStore::Status::Ready: caption += u' ' + m_status[0]; break;
    case ReportPageStore::Status::Busy: caption += u' ' + m_status[1]; break;
    case ReportPageStore::Status::Finished: caption += u' ' + m_status[2]; break;
    }
    setWindowTitle(caption);
}

void TfrmPreview::showZoom()
{
    // Blocked so that showing the view's zoom does not run seZoomChange, which would uncheck the
    // zoom button just pressed.
    const QSignalBlocker blockZoom(m_seZoom);
    m_seZoom->setValue(m_preview->zoom());
}

void TfrmPreview::goToPage(int number)
{
    {
        const QSignalBlocker blockPage(m_sePage);
        m_sePage->setValue(number);
    }
    // A page the view cannot show falls back to page 1.
    if (!m_preview->showPage(m_sePage->value()))
        m_preview->showPage(1);
}

void TfrmPreview::sePageChange()
{
    QCoreApplication::processEvents();
    if (!m_preview->showPage(m_sePage->value()))
        m_preview->showPage(1);
}

void TfrmPreview::seZoomChange()
{
    QCoreApplication::processEvents();
    m_preview->setZoom(m_seZoom->value());
    // A zoom of the user's own: no button of the group stays down, unless it is 100 %.
    m_zoomGroup->setExclusive(false);
    for (QAbstractButton *button : m_zoomGroup->buttons())
        button->setChecked(button == m_zoomTo100 && m_seZoom->value() == 100);
    m_zoomGroup->setExclusive(true);
}

void TfrmPreview::sbFirstPageClick()
{
    QCoreApplication::processEvents();
    goToPage(1);
}

void TfrmPreview::sbPreviousPageClick()
{
    QCoreApplication::processEvents();
    // Already on page 1, so there is nothing to do.
    if (m_sePage->value() < 2)
        return;
    goToPage(m_sePage->value() - 1);
}

void TfrmPreview::sbNextPageClick()
{
    QCoreApplication::processEvents();
    // At or past the last page known so far, so there is nothing to do; more pages may still
    // arrive.
    if (m_sePage->value() >= m_preview->pageCount())
        return;
    goToPage(m_sePage->value() + 1);
}

void TfrmPreview::sbLastPageClick()
{
    QCoreApplication::processEvents();
    const int last = m_preview->pageCount();
    if (last < 1)
        return;
    {
        const QSignalBlocker blockPage(m_sePage);
        // The maximum is raised first so that the field can take the last page, which setValue
        // would otherwise clamp.
        m_sePage->setMaximum(last);
    }
    goToPage(last);
}

void TfrmPreview::ZoomToFitClick()
{
    QCoreApplication::processEvents();
    m_zoomToFit->setChecked(true);
    // The view chooses the zoom that fits, and showZoom copies it into the field.
    m_preview->zoomToFit();
    showZoom();
}

void TfrmPreview::ZoomTo100Click()
{
    QCoreApplication::processEvents();
    m_zoomTo100->setChecked(true);
    m_preview->setZoom(100);
    showZoom();
}

void TfrmPreview::ZoomToWidthClick()
{
    QCoreApplication::processEvents();
    m_zoomToWidth->setChecked(true);
    m_preview->zoomToWidth();
    showZoom();
}

void TfrmPreview::PrintSetupClick()
{
    // Runs the callback that showReport was given. Without one, the button does nothing.
    if (m_printSetup)
        m_printSetup();
}

void TfrmPreview::PrintClick()
{
    m_printButton->setEnabled(false);
    // Enabled again however printing ends, a failure included.
    const auto enableAgain = qScopeGuard([this] { m_printButton->setEnabled(true); });
    const ReportPageStore *pages = store();
    // There is nothing to print before the first page has arrived.
    if (!pages || pages->pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(m_seCopy->value());
    // Without an installed printer the dialog offers printing to a file.
    if (QPrinterInfo::availablePrinters().isEmpty() || QPrinterInfo::defaultPrinter().isNull()) {
        // Cancelling the dialog ends printing without a message.
        if (!m_dialogs.printSetup(printer, pages->pageCount()))
            return;
    }
    // A false result shows an error message through the dialog seam.
    if (!PrintReportPages(*pages, printer))
        m_dialogs.showError(AppError(QStringLiteral("The printer could not be started.")).message());
}

// close() goes through closeEvent, which stops the report. Escape takes the same path.
void TfrmPreview::ExitButtonClick()
{
    close();
}

void TfrmPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, one sent by the window system, keeps the current page and zoom.
    if (event->spontaneous())
        return;
    m_initPending = true;
    // Pages stored before the window was shown initialise it now.
    if (store() && store()->pageCount() > 0)
        QRPreviewPageAvailable(store()->pageCount());
}

void TfrmPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize zooms to the page width, the maximising at construction included, so a zoom of
    // the user's own does not survive a resize.
    m_zoomToWidth->setChecked(true);
    m_preview->zoomToWidth();
    showZoom();
}

void TfrmPreview::closeEvent(QCloseEvent *event)
{
    if (ReportPageStore *shown = store())
        shown->requestStop();
    connectStore(nullptr);
    if (s_current == this)
        s_current = nullptr;
    event->accept();
}
