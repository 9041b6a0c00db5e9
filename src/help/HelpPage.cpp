/*
 * Builds the help page and routes its controls to handlers. A splitter puts the file list and
 * topic tree, in a left column, beside a read-only text browser. A fixed-width right panel holds
 * three picture buttons in an inner panel that is recentred whenever the right panel resizes. Each
 * handler runs through the page context (run or ConnectHandler). The file list and topic tree pass
 * on whether a choice should take the focus, and the click handlers turn that into TextFocus. Each
 * print or preview builds a fresh preview printer from the text shown at that moment.
 */
#include "help/HelpPage.h"

#include "help/HelpChoiceViews.h"
#include "help/HelpFiles.h"
#include "help/HelpTopics.h"
#include "help/PreviewPrinter.h"
#include "platform/Dialogs.h"
#include "platform/ElidedText.h"
#include "platform/PictureButton.h"
#include "platform/ToolPictures.h"
#include "platform/TextLinks.h"
#include "services/TransProg.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ButtonSize = 26;
constexpr int ButtonGap = 4;
// One button's width plus a pixel on each side, since the buttons sit at x = 1 in the panel.
constexpr int RightPanelWidth = ButtonSize + 2;
constexpr int SplitterHandleWidth = 6;
// The starting width of the left column. The text gets ten times as much, so the splitter first
// shares its width about 169 to 1690.
constexpr int LeftColumnWidth = 169;
constexpr int FilesBoxHeight = 112;
const QColor TopicsBackground(240, 251, 255);

// A magnifying glass, where the desktop theme has no picture for finding.
QIcon findGlyph()
{
    // Drawn on a transparent 16 by 16 pixmap: a pale lens with a dark rim, and a round-capped
    // handle from (10, 10) to (14, 14).
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(QColor(90, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(pixmap);
}

// The selection looks the same with and without the focus.
void keepSelectionVisible(QWidget *view)
{
    QPalette colors = view->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
    view->setPalette(colors);
}

void setBackground(QWidget *view, const QColor &base, const QColor &text)
{
    QPalette colors = view->palette();
    colors.setColor(QPalette::Base, base);
    colors.setColor(QPalette::Text, text);
    view->setPalette(colors);
}

} // namespace

// The same HelpSheet widget is given to the base page and kept as m_sheet. build() must come
// before retranslate(), which reads the list and the boxes it makes.
HelpPage::HelpPage(PageContext &context, QString helpDir)
    : ProgramPage(context.sheet(QStringLiteral("HelpSheet"))),
      m_context(context),
      m_helpDir(std::move(helpDir)),
      m_sheet(context.sheet(QStringLiteral("HelpSheet")))
{
    build();
    retranslate();
}

void HelpPage::build()
{
    // The sheet's row holds the stretching splitter, then the fixed right panel.
    auto *layout = new QHBoxLayout(m_sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_splitter = new QSplitter(Qt::Horizontal, m_sheet);
    m_splitter->setObjectName(QStringLiteral("HelpSplitter"));
    m_splitter->setHandleWidth(SplitterHandleWidth);
    m_splitter->setOpaqueResize(true);
    // Neither side can be dragged down to nothing, and the left column also keeps its 80-pixel
    // minimum.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(buildLeftColumn());

    m_textField = new QTextBrowser(m_splitter);
    m_textField->setObjectName(QStringLiteral("HelpTextField"));
    m_textField->setReadOnly(true);
    m_textField->setAccessibleName(QStringLiteral("Help text"));
    // Browser interaction makes links clickable and text selectable with the mouse; keyboard
    // selection is added so Shift with the arrows selects text too.
    m_textField->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    // The palette's tooltip colours become the text's background and ink.
    setBackground(m_textField, m_textField->palette().color(QPalette::ToolTipBase),
                  m_textField->palette().color(QPalette::ToolTipText));
    keepSelectionVisible(m_textField);
    WatchLinkClicks(*m_textField, [this](const QUrl &link) {
        m_context.run([&] { HelpTextFieldURLClick(link); });
    });
    m_splitter->addWidget(m_textField);
    // Only the text widens with the window; the left column keeps its width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({LeftColumnWidth, 10 * LeftColumnWidth});
    layout->addWidget(m_splitter, 1);

    layout->addWidget(buildRightPanel());

    // Tab goes file list, topics, text, then the three buttons from top to bottom.
    QWidget::setTabOrder(m_filesList, m_topicsView);
    QWidget::setTabOrder(m_topicsView, m_textField);
    QWidget::setTabOrder(m_textField, m_previewButton);
    QWidget::setTabOrder(m_previewButton, m_printButton);
    QWidget::setTabOrder(m_printButton, m_findButton);

    // takeFocus is passed on, so a file chosen with the arrow keys is loaded while the focus stays
    // in the list.
    connect(m_filesList, &HelpFileList::chosen, this,
            [this](bool takeFocus) { m_context.run([&] { HFilesListBoxClick(takeFocus); }); });
    connect(m_topicsView, &HelpTopicTree::chosen, this,
            [this](bool takeFocus) { m_context.run([&] { HTopicsViewClick(takeFocus); }); });
    ConnectHandler(m_findButton, &QToolButton::clicked, this, m_context, [this] { HelpFindButtonClick(); });
    // Both buttons share one handler, which is told which button was pressed and picks preview or
    // print by it.
    for (QToolButton *button : {m_previewButton, m_printButton})
        ConnectHandler(button, &QToolButton::clicked, this, m_context, [this, button] { HelpPrintButtonClick(button); });
}

QWidget *HelpPage::buildLeftColumn()
{
    auto *column = new QWidget(m_splitter);
    column->setObjectName(QStringLiteral("HelpLeftPanel"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_filesBox = new QGroupBox(QStringLiteral("Help files"), column);
    m_filesBox->setObjectName(QStringLiteral("HelpFilesBox"));
    // The files box has a fixed height; the topics box below takes every extra pixel (stretch 1).
    m_filesBox->setFixedHeight(FilesBoxHeight);
    auto *filesLayout = new QVBoxLayout(m_filesBox);
    filesLayout->setContentsMargins(4, 2, 4, 4);
    m_filesList = new HelpFileList(m_filesBox);
    m_filesList->setObjectName(QStringLiteral("HFilesListBox"));
    m_filesList->setSelectionMode(QAbstractItemView::SingleSelection);
    keepSelectionVisible(m_filesList);
    filesLayout->addWidget(m_filesList);
    layout->addWidget(m_filesBox);

    m_topicsBox = new QGroupBox(QStringLiteral("Help Topics"), column);
    m_topicsBox->setObjectName(QStringLiteral("HelpTopicsBox"));
    auto *topicsLayout = new QVBoxLayout(m_topicsBox);
    topicsLayout->setContentsMargins(4, 2, 4, 4);
    m_topicsView = new HelpTopicTree(m_topicsBox);
    m_topicsView->setObjectName(QStringLiteral("HTopicsView"));
    m_topicsView->setHeaderHidden(true);
    m_topicsView->setColumnCount(1);
    m_topicsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_topicsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_topicsView->setUniformRowHeights(true);
    // A narrow step per level leaves deep topics room for their words; a topic too long for
    // the column ends in "…" and shows whole in its tooltip.
    m_topicsView->setIndentation(12);
    m_topicsView->header()->setStretchLastSection(true);
    m_topicsView->setTextElideMode(Qt::ElideRight);
    // With no horizontal bar and the last section stretched, long topics are cut at the column's
    // edge instead of scrolled.
    m_topicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_topicsView->setItemDelegate(new ElideTipDelegate(m_topicsView));
    setBackground(m_topicsView, TopicsBackground, m_topicsView->palette().color(QPalette::Text));
    keepSelectionVisible(m_topicsView);
    topicsLayout->addWidget(m_topicsView);
    layout->addWidget(m_topicsBox, 1);

    column->setMinimumWidth(80);
    return column;
}

QWidget *HelpPage::buildRightPanel()
{
    m_rightPanel = new QWidget(m_sheet);
    m_rightPanel->setObjectName(QStringLiteral("HelpRightPanel"));
    m_rightPanel->setFixedWidth(RightPanelWidth);
    m_buttonPanel = new QWidget(m_rightPanel);
    m_buttonPanel->setObjectName(QStringLiteral("HelpButtonPanel"));
    // Tall enough for three buttons and two gaps: 3 × 26 + 2 × 4 = 86 pixels. centreButtons works
    // from this height.
    m_buttonPanel->resize(RightPanelWidth, 3 * ButtonSize + 2 * ButtonGap);
    m_previewButton = MakePictureButton(m_buttonPanel, QStringLiteral("HelpPreviewButton"), QStringLiteral("Print preview"),
                                        ThemeIcon(m_sheet, "document-print-preview", QStyle::SP_FileDialogContentsView),
                                        ButtonSize);
    m_printButton = MakePictureButton(m_buttonPanel, QStringLiteral("HelpPrintButton"), QStringLiteral("Print"),
                                      PrintButtonPicture(*m_sheet), ButtonSize);
    m_findButton = MakePictureButton(m_buttonPanel, QStringLiteral("HelpFindButton"), QStringLiteral("Find text"),
                                     ThemeIcon("edit-find", findGlyph()), ButtonSize);
    int top = 0;
    // The buttons are stacked from the panel's top at y = 0, 30 and 60.
    for (QToolButton *button : {m_previewButton, m_printButton, m_findButton}) {
        button->move(1, top);
        top += ButtonSize + ButtonGap;
    }
    // The page watches its right panel's resizes (see eventFilter) to keep the buttons centred.
    m_rightPanel->installEventFilter(this);
    return m_rightPanel;
}

void HelpPage::retranslate()
{
    // The lists are named by their boxes' captions.
    m_filesList->setAccessibleName(m_filesBox->title());
    m_topicsView->setAccessibleName(m_topicsBox->title());
}

void HelpPage::centreButtons()
{
    // Half the free height goes above the button panel: a right panel 400 high gives 200 − 43 =
    // 157.
    m_buttonPanel->move(0, m_rightPanel->height() / 2 - m_buttonPanel->height() / 2);
}

bool HelpPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rightPanel && event->type() == QEvent::Resize)
        centreButtons();
    // The event is passed on in every case; the filter only listens.
    return ProgramPage::eventFilter(watched, event);
}

void HelpPage::FillHelpFileList()
{
    ::FillHelpFileList(*m_filesList, m_helpDir);
}

void HelpPage::HFilesListBoxClick(bool takeFocus)
{
    const QList<QListWidgetItem *> selected = m_filesList->selectedItems();
    // An empty list, or one with nothing selected, loads nothing.
    if (selected.isEmpty())
        return;
    // The list shows base names, so the selected text is the name both the .ini and .rtf paths are
    // built from.
    LoadHelpFile(m_helpDir, selected.first()->text(), *m_topicsView, *m_textField,
                 takeFocus ? TextFocus::Take : TextFocus::Leave);
}

void HelpPage::HTopicsViewClick(bool takeFocus)
{
    const QList<QTreeWidgetItem *> selected = m_topicsView->selectedItems();
    if (selected.isEmpty())
        return;
    // The topic's text is looked up in the help text. TextFocus::Leave keeps the focus in the tree
    // while the arrows step through topics.
    GoToHelpTopic(*m_textField, selected.first()->text(0), takeFocus ? TextFocus::Take : TextFocus::Leave);
}

void HelpPage::HelpFindButtonClick()
{
    // The search starts after the current selection, so repeating it, or F3 through
    // FindNextSelection, goes on from the last match.
    const QString search = m_context.dialogs.inputText(
        LngText(QStringLiteral("Messages"), QStringLiteral("Please enter text (F3 -> Continue searching):")), false);
    if (!search.isEmpty())
        FindNextInText(*m_textField, search);
}

void HelpPage::HelpTextFieldURLClick(const QUrl &link)
{
    FollowTextLink(*m_textField, m_context.dialogs, link);
}

void HelpPage::HelpPrintButtonClick(QObject *sender)
{
    // A new printer for each press paginates the text again, so it always prints the text loaded
    // now.
    TPreviewPrinter printer(m_context.dialogs);
    printer.SetTitle(QStringLiteral("Brisomar"));
    printer.PreviewCaptions = PreviewCaptionsFromScript();
    printer.TextOptions()->PageNumText = LngText(QStringLiteral("Print Preview"), QStringLiteral("Page"));
    printer.PaginateRichText(m_textField);
    // The preview button previews; any other sender opens the print dialog.
    if (sender == m_previewButton)
        printer.Preview();
    else
        printer.PrintWithDialog();
}

void HelpPage::FindNextSelection()
{
    // With nothing selected, the search text is empty and nothing happens.
    FindNextInText(*m_textField, m_textField->textCursor().selectedText());
}
