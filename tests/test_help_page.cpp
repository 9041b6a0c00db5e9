// The Help page of the main window: its controls, the help file list, loading a help file with
// its errors shown in the error box, topics by mouse and keyboard, the Find button and F3, links,
// the language's texts, and the button column kept centred.

#include "help/HelpChoiceViews.h"
#include "help/HelpPage.h"
#include "help/HelpTopics.h"
#include "services/AboutPage.h"
#include "help/PreviewPrinter.h"
#include "platform/ElidedText.h"
#include "support/Modal.h"
#include "support/PdfFile.h"
#include "support/StartedWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Returns the whole fixture file from the tests' help folder, or an empty array when it cannot be
// opened, so a missing fixture shows up later as an empty help file rather than as an error here.
QByteArray fixtureBytes(const QString &name)
{
    QFile file(QStringLiteral(TALLIMO_FIXTURES "/help/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Like fixtureBytes, but reads from the program's data folder, for example the language scripts;
// an unreadable file gives an empty array.
QByteArray dataBytes(const QString &name)
{
    QFile file(QStringLiteral(TALLIMO_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A help text whose paragraphs hold "abc" in several letter cases.
QByteArray searchText()
{
    // Four paragraphs hold "abc" in some case, and "xAbCx" counts as well. Only the "Search"
    // paragraph is set in colour 1, bold and underlined, which matches the one-line index "Search"
    // that the tests write next to it.
    return "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue255;}"
           "\\pard abc at the start\\par\\pard Middle ABC and xAbCx\\par\\pard none here\\par"
           "\\pard{\\cf1\\b\\ul Search}\\par\\pard the last abc.\\par}";
}

// Copies the fixture manual and its index into the temporary program folder under the same base
// name, so the help list shows "Manual" and clicking it loads both.
void writeManual(const TempProgramDir &dir)
{
    dir.write(QStringLiteral("Help/Manual.rtf"), fixtureBytes(QStringLiteral("Manual.rtf")));
    dir.write(QStringLiteral("Help/Manual.ini"), fixtureBytes(QStringLiteral("Manual.ini")));
}

// Gives the list's item texts in row order, so a test can compare the whole list at once.
QStringList listed(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

// Writes one topic and its subtree as text, with children in brackets after their parent and
// commas between siblings. For example, Welcome with children Scores and Printing becomes
// "Welcome(Scores,Printing)".
QString dump(const QTreeWidgetItem *item)
{
    QString text = item->text(0);
    if (item->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(dump(item->child(i)));
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}

// Joins the top-level subtrees with commas. An item with empty text leaves two commas in a row, as
// in "Welcome(Scores,Printing),,Not in the text".
QString dump(const QTreeWidget *tree)
{
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top.append(dump(tree->topLevelItem(i)));
    return top.join(u',');
}

QTabWidget *pageControl(StartedWindow &s) { return s.form->findChild<QTabWidget *>(QStringLiteral("GameControl")); }

// Switches the page control to the Help sheet. It then processes pending events so that the page
// is shown and laid out before the caller measures it or sends it input.
HelpPage &showHelp(StartedWindow &s)
{
    HelpPage &help = s.form->helpPage();
    pageControl(s)->setCurrentWidget(help.sheet());
    QCoreApplication::processEvents();
    return help;
}

// Focus checks and key clicks depend on an active window, so the helper waits until the window
// manager reports it active.
void activate(StartedWindow &s)
{
    s.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.form.get()));
}

// A failed QVERIFY here returns from this helper only, but the test is still marked failed. The
// click goes to the centre of the item's rectangle in the viewport, as a real mouse click would.
void clickFile(HelpPage &help, const QString &name)
{
    QListWidget *list = help.hFilesListBox();
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Searches the whole tree, children included, for a topic with exactly this text, and returns the
// first match or nullptr.
QTreeWidgetItem *topicItem(HelpPage &help, const QString &text)
{
    const QList<QTreeWidgetItem *> found = help.hTopicsView()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Expands every branch so that child topics have a visible rectangle. It then scrolls the item
// into view, because a click outside the viewport would miss it.
void clickTopic(HelpPage &help, const QString &text)
{
    QTreeWidget *tree = help.hTopicsView();
    tree->expandAll();
    QTreeWidgetItem *item = topicItem(help, text);
    QVERIFY2(item, qPrintable(text));
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Returns the document position where the first paragraph whose whole text equals the given text
// begins, or -1 when no paragraph matches; a match inside a longer paragraph does not count.
int paragraphAt(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.text() == text)
            return block.position();
    return -1;
}

// Sets the anchor at from and the caret at to. When from equals to, the result is a bare caret
// with no selection.
void select(QTextEdit *text, int from, int to)
{
    QTextCursor cursor(text->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
}

// Sends F3 to whatever holds the focus, the way a real key press arrives. If nothing has the
// focus, the main window gets the key instead.
void pressF3(StartedWindow &s, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get();
    QTest::keyClick(target, Qt::Key_F3, modifiers);
}

} // namespace

// Each test starts a main window on its own temporary program folder, so files written by one test
// never reach another.
class HelpPageTest : public QObject
{
    Q_OBJECT

private slots:
    void pageControls();
    void keyboardReachesEveryControl();
    void helpFileListAtStart();
    void missingHelpFolderGivesAnEmptyList();
    void clickOnAFileLoadsIt();
    // Each row writes a second help file named "Second" next to the manual and loads it after the
    // manual has been shown.
    void loadErrorsShowInTheErrorBox_data();
    void loadErrorsShowInTheErrorBox();
    void topicsByMouse();
    void topicsByKeyboard();
    void findButtonAndF3();
    void findButtonFindsAHeadingInAnyCase();
    void f3WithNothingSelectedDoesNothing();
    void f3IsIgnoredOnAnotherPage();
    void linksOpenOnlyWebAndMailAddresses();
    void changeOfLanguage();
    void buttonColumnStaysCentred();
    void printTheHelpText_data();
    void printTheHelpText();
    void previewTheHelpText();
};

// With no help files written, this checks the Help page's layout, names and fixed settings.
void HelpPageTest::pageControls()
{
    TempProgramDir dir;
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    QWidget *sheet = help.sheet();
    QCOMPARE(sheet->objectName(), QStringLiteral("HelpSheet"));
    QCOMPARE(pageControl(s)->tabText(pageControl(s)->indexOf(sheet)), QStringLiteral("Help"));
    // The Help tab must sit directly before the About tab.
    QCOMPARE(pageControl(s)->indexOf(sheet) + 1, pageControl(s)->indexOf(s.form->findChild<QWidget *>("AboutSheet")));

    auto *filesBox = sheet->findChild<QGroupBox *>(QStringLiteral("HelpFilesBox"));
    auto *topicsBox = sheet->findChild<QGroupBox *>(QStringLiteral("HelpTopicsBox"));
    QVERIFY(filesBox && topicsBox);
    QCOMPARE(filesBox->title(), QStringLiteral("Help files"));
    QCOMPARE(topicsBox->title(), QStringLiteral("Help Topics"));
    QCOMPARE(help.hFilesListBox()->objectName(), QStringLiteral("HFilesListBox"));
    QCOMPARE(help.hFilesListBox()->parentWidget(), filesBox);
    QCOMPARE(help.hTopicsView()->objectName(), QStringLiteral("HTopicsView"));
    QCOMPARE(help.hTopicsView()->parentWidget(), topicsBox);
    // The files box must end above the top edge of the topics box.
    QVERIFY(filesBox->geometry().bottom() < topicsBox->geometry().top());

    // The topic tree: read-only, its own background, the selection shown without the focus too.
    QTreeWidget *tree = help.hTopicsView();
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(tree->palette().color(QPalette::Base), QColor(240, 251, 255));
    // The inactive highlight matches the active one, so the selected topic stays marked after the
    // focus moves to the text.
    QCOMPARE(tree->palette().color(QPalette::Inactive, QPalette::Highlight),
             tree->palette().color(QPalette::Active, QPalette::Highlight));
    // A topic too long for the column ends in "…" and shows whole in its tooltip; a short one
    // has no tooltip.
    auto *longTopic = new QTreeWidgetItem(tree, {QStringLiteral("Die Statistik eines Spielers über alle Kategorien")});
    auto *shortTopic = new QTreeWidgetItem(tree, {QStringLiteral("Start")});
    QCoreApplication::processEvents();
    // The tree's delegate must be an ElideTipDelegate. The option is filled by hand with the
    // fields the view would pass, so the delegate measures the text against the item's real
    // rectangle and font.
    auto *delegate = qobject_cast<ElideTipDelegate *>(tree->itemDelegate());
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.widget = tree;
    option.font = tree->font();
    option.fontMetrics = tree->fontMetrics();
    option.textElideMode = tree->textElideMode();
    option.rect = tree->visualItemRect(longTopic);
    // The long topic's rectangle must end within the viewport. Its text is therefore cut at the
    // visible width, which is what makes the tooltip necessary.
    QVERIFY(option.rect.right() <= tree->viewport()->width());
    QCOMPARE(delegate->toolTipText(option, tree->indexFromItem(longTopic)), longTopic->text(0));
    option.rect = tree->visualItemRect(shortTopic);
    QCOMPARE(delegate->toolTipText(option, tree->indexFromItem(shortTopic)), QString());
    // The two test topics are removed so that they do not stay in the tree.
    tree->clear();

    // The text: read-only on the tooltip colour.
    QTextBrowser *text = help.helpTextField();
    QCOMPARE(text->objectName(), QStringLiteral("HelpTextField"));
    QVERIFY(text->isReadOnly());
    // The text's background must be the palette's tooltip background.
    QCOMPARE(text->palette().color(QPalette::Base), text->palette().color(QPalette::ToolTipBase));

    QSplitter *splitter = help.helpSplitter();
    QCOMPARE(splitter->objectName(), QStringLiteral("HelpSplitter"));
    QCOMPARE(splitter->handleWidth(), 6);
    QVERIFY(splitter->opaqueResize());
    QCOMPARE(splitter->sizes().first(), 169);
    // The help text must be the splitter's second widget, so the first pane is the left column.
    QCOMPARE(splitter->widget(1), text);

    // The buttons: pictures with hints, named by them, one above the other at the right edge.
    const QList<std::pair<QToolButton *, QString>> buttons{{help.helpPreviewButton(), "Print preview"},
                                                           {help.helpPrintButton(), "Print"},
                                                           {help.helpFindButton(), "Find text"}};
    // Starting at -1 lets the first button sit at y 0. After each button this holds that button's
    // last pixel row, so the next one must begin below it and the buttons cannot overlap.
    int previousTop = -1;
    for (const auto &[button, hint] : buttons) {
        QCOMPARE(button->parentWidget(), help.helpButtonPanel());
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->accessibleName(), hint);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->y() > previousTop);
        previousTop = button->y() + button->height() - 1;
    }
    QCOMPARE(help.helpButtonPanel()->objectName(), QStringLiteral("HelpButtonPanel"));
    QCOMPARE(help.helpButtonPanel()->parentWidget(), help.helpRightPanel());
    // The right panel must begin right of the text's right edge and end inside the sheet.
    QVERIFY(help.helpRightPanel()->geometry().left() > text->mapTo(sheet, QPoint(text->width(), 0)).x());
    QVERIFY(help.helpRightPanel()->geometry().right() < sheet->width());
    QVERIFY(s.dialogs.errors().isEmpty());
}

// Starting from the files list, each Tab must move the focus to the next control in this fixed
// order, ending at the Find button.
void HelpPageTest::keyboardReachesEveryControl()
{
    TempProgramDir dir;
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    activate(s);
    help.hFilesListBox()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), help.hFilesListBox());
    const QList<QWidget *> order{help.hTopicsView(), help.helpTextField(), help.helpPreviewButton(),
                                 help.helpPrintButton(), help.helpFindButton()};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// Readme.txt must not appear, because only Manual and Other count as help files.
void HelpPageTest::helpFileListAtStart()
{
    TempProgramDir dir;
    writeManual(dir);
    dir.write(QStringLiteral("Help/Other.rtf"), "{\\rtf1 Other}");
    dir.write(QStringLiteral("Help/Other.ini"), "Other\r\n");
    dir.write(QStringLiteral("Help/Readme.txt"), "not a help text");
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    // The first name is remembered before sorting. The check on it is that row 0 is selected; the
    // sort only makes the comparison with the expected list independent of the list's order.
    QStringList names = listed(help.hFilesListBox());
    const QString first = names.value(0);
    names.sort();
    QCOMPARE(names, (QStringList{"Manual", "Other"}));
    // The first is selected, not loaded.
    QCOMPARE(help.hFilesListBox()->currentRow(), 0);
    QCOMPARE(help.hFilesListBox()->selectedItems().value(0)->text(), first);
    // Selecting the first file does not load it, so the tree and the text stay empty.
    QCOMPARE(help.hTopicsView()->topLevelItemCount(), 0);
    QVERIFY(help.helpTextField()->toPlainText().isEmpty());
    QVERIFY(s.dialogs.errors().isEmpty());
}

void HelpPageTest::missingHelpFolderGivesAnEmptyList()
{
    TempProgramDir dir;
    // Once the Help folder is removed, starting the window must neither fail nor report an error.
    QVERIFY(QDir(dir.file(QStringLiteral("Help"))).removeRecursively());
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    QCOMPARE(help.hFilesListBox()->count(), 0);
    // A click in the empty list does nothing.
    QTest::mouseClick(help.hFilesListBox()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(help.hTopicsView()->topLevelItemCount(), 0);
    QVERIFY(s.dialogs.errors().isEmpty());
}

void HelpPageTest::clickOnAFileLoadsIt()
{
    TempProgramDir dir;
    writeManual(dir);
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    activate(s);
    clickFile(help, QStringLiteral("Manual"));
    // Loading fills the tree from the index. The caret goes to the start of the text with nothing
    // selected, and the focus moves into the text.
    QCOMPARE(dump(help.hTopicsView()), QStringLiteral("Welcome(Scores,Printing),,Not in the text"));
    QTextBrowser *text = help.helpTextField();
    QCOMPARE(text->document()->firstBlock().text(), QStringLiteral("Welcome"));
    QCOMPARE(text->textCursor().position(), 0);
    QVERIFY(!text->textCursor().hasSelection());
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QVERIFY(s.dialogs.errors().isEmpty());
}

void HelpPageTest::loadErrorsShowInTheErrorBox_data()
{
    QTest::addColumn<QByteArray>("index"); // "-": no index file
    QTest::addColumn<bool>("textRemoved"); // the text file gone once the list shows it
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("topics");
    // The first line is already one tab deep, and the second line jumps to two tabs. The load
    // reports level 2 for "Deep", and the tree keeps only "First"; "Later" is never read.
    QTest::newRow("index too deep") << QByteArray("\tFirst\r\n\t\tDeep\r\nLater\r\n") << false
                                    << "Invalid level (2) for item \"Deep\"" << "First";
    // Without an index the tree ends up empty, and the message names the missing .ini file; %1
    // stands for the temporary folder.
    QTest::newRow("no index") << QByteArray("-") << false << "Cannot open file %1/Help/Second.ini" << "";
    // The text is deleted after the list has been built, so the index still loads and no error is
    // expected.
    QTest::newRow("no text") << QByteArray("First\r\n\tSecond\r\n") << true << "" << "First(Second)";
}

void HelpPageTest::loadErrorsShowInTheErrorBox()
{
    QFETCH(QByteArray, index);
    QFETCH(bool, textRemoved);
    QFETCH(QString, error);
    QFETCH(QString, topics);
    TempProgramDir dir;
    writeManual(dir);
    // "-" is the row's marker for writing no index at all.
    if (index != "-")
        dir.write(QStringLiteral("Help/Second.ini"), index);
    dir.write(QStringLiteral("Help/Second.rtf"), "{\\rtf1 New text}");
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    clickFile(help, QStringLiteral("Manual"));
    // Kept so the test can show that a failed second load leaves the manual's text in place.
    const QString manualText = help.helpTextField()->toPlainText();
    if (textRemoved)
        QVERIFY(QFile::remove(dir.file(QStringLiteral("Help/Second.rtf"))));

    clickFile(help, QStringLiteral("Second"));
    // The errors recorded for the window must be exactly the expected message with the folder path
    // filled in, or nothing when the row expects no error.
    QCOMPARE(s.dialogs.errors(), error.isEmpty() ? QStringList() : QStringList{QString(error).replace(QStringLiteral("%1"), dir.path())});
    QCOMPARE(dump(help.hTopicsView()), topics);
    // The text is not loaded after an error in the index, and stays when there is no text.
    QCOMPARE(help.helpTextField()->toPlainText(), manualText);
}

void HelpPageTest::topicsByMouse()
{
    TempProgramDir dir;
    writeManual(dir);
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    activate(s);
    clickFile(help, QStringLiteral("Manual"));
    QTextBrowser *text = help.helpTextField();
    // The position where the "Printing" heading starts. Clicking the topic must select exactly
    // that heading.
    const int printing = paragraphAt(*text->document(), QStringLiteral("Printing"));

    // The focus starts in the tree, so the check that it moves to the text after the click means
    // something.
    help.hTopicsView()->setFocus();
    clickTopic(help, QStringLiteral("Printing"));
    QCOMPARE(text->textCursor().selectionStart(), printing);
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("Printing"));
    QTRY_COMPARE(QApplication::focusWidget(), text);

    // A click on an expand button acts on the selected topic.
    select(text, 0, 0);
    QTreeWidget *tree = help.hTopicsView();
    QTreeWidgetItem *welcome = topicItem(help, QStringLiteral("Welcome"));
    const QRect row = tree->visualItemRect(welcome);
    // Half an indentation to the left of the item's rectangle is where Welcome's expand arrow
    // lies. Clicking it must keep Printing selected and go to Printing again, not to Welcome.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    QCOMPARE(tree->selectedItems().value(0), topicItem(help, QStringLiteral("Printing")));
    QCOMPARE(text->textCursor().selectionStart(), printing);

    // A topic that the text does not hold collapses the selection.
    clickTopic(help, QStringLiteral("Not in the text"));
    QCOMPARE(text->textCursor().position(), printing);
    QVERIFY(!text->textCursor().hasSelection());
    QVERIFY(s.dialogs.errors().isEmpty());
}

void HelpPageTest::topicsByKeyboard()
{
    TempProgramDir dir;
    writeManual(dir);
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    activate(s);
    clickFile(help, QStringLiteral("Manual"));
    QTreeWidget *tree = help.hTopicsView();
    QTextBrowser *text = help.helpTextField();
    tree->expandAll();
    tree->setFocus();
    // Setting the current item directly needs no click, so the text has not moved yet when the
    // first arrow key is pressed.
    tree->setCurrentItem(topicItem(help, QStringLiteral("Welcome")));
    QTRY_COMPARE(QApplication::focusWidget(), tree);

    // The arrow keys go from topic to topic and leave the focus in the tree.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Scores"));
    QCOMPARE(text->textCursor().selectionStart(), paragraphAt(*text->document(), QStringLiteral("Scores")));
    QCOMPARE(QApplication::focusWidget(), tree);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(text->textCursor().selectionStart(), paragraphAt(*text->document(), QStringLiteral("Printing")));
    QCOMPARE(QApplication::focusWidget(), tree);

    // Enter goes to the topic and into the text.
    select(text, 0, 0);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(text->textCursor().selectionStart(), paragraphAt(*text->document(), QStringLiteral("Printing")));
    QCOMPARE(QApplication::focusWidget(), text);

    // The help file list answers the keyboard too.
    help.hFilesListBox()->setFocus();
    // The text is cleared first, so seeing "Welcome" again proves that Return reloaded the current
    // file.
    text->clear();
    QTest::keyClick(help.hFilesListBox(), Qt::Key_Return);
    QCOMPARE(text->document()->firstBlock().text(), QStringLiteral("Welcome"));
}

void HelpPageTest::findButtonAndF3()
{
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Search.rtf"), searchText());
    dir.write(QStringLiteral("Help/Search.ini"), "Search\r\n");
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    activate(s);
    clickFile(help, QStringLiteral("Search"));
    QTextBrowser *text = help.helpTextField();
    const QString plain = text->toPlainText();
    QList<int> all;
    // Each search starts one past the last hit, so every case-insensitive "abc" in the plain text
    // is collected in order. The text must hold exactly four.
    for (qsizetype at = plain.indexOf(QStringLiteral("abc"), 0, Qt::CaseInsensitive); at >= 0;
         at = plain.indexOf(QStringLiteral("abc"), at + 1, Qt::CaseInsensitive))
        all.append(int(at));
    QCOMPARE(all.size(), 4);

    // The caret in the middle: the search still starts at the beginning.
    select(text, 30, 30);
    // The answer is queued before the click, because the input prompt asks for the search text at
    // that moment.
    s.dialogs.answer(QStringLiteral("abc"));
    QTest::mouseClick(help.helpFindButton(), Qt::LeftButton);
    const auto prompts = s.dialogs.askedOf(QStringLiteral("inputText"));
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts.first().text, QStringLiteral("Please enter text (F3 -> Continue searching):"));
    QCOMPARE(text->textCursor().selectionStart(), all[0]);
    QCOMPARE(QApplication::focusWidget(), text);

    // F3, with any modifier, visits every later occurrence once and stops at the last.
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    for (int i = 1; i < all.size(); ++i) {
        pressF3(s, modifiers[i % 4]);
        QCOMPARE(text->textCursor().selectionStart(), all[i]);
    }
    // Two more presses past the last hit must leave the selection on the last "abc", so the search
    // stops there and does not start again from the top.
    pressF3(s);
    pressF3(s);
    QCOMPARE(text->textCursor().selectionStart(), all.last());
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("abc"));

    // F3 from the topic tree searches the text too.
    select(text, all[0], all[0] + 3);
    help.hTopicsView()->setFocus();
    QTest::keyClick(help.hTopicsView(), Qt::Key_F3);
    QCOMPARE(text->textCursor().selectionStart(), all[1]);

    // Cancel searches nothing.
    s.dialogs.answer(QString());
    QTest::mouseClick(help.helpFindButton(), Qt::LeftButton);
    QCOMPARE(text->textCursor().selectionStart(), all[1]);
    QCOMPARE(s.dialogs.pendingAnswers(), 0);
    QVERIFY(s.dialogs.errors().isEmpty());
}

void HelpPageTest::findButtonFindsAHeadingInAnyCase()
{
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Case.rtf"), "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue255;}"
                                               "\\pard Introduction.\\par\\pard{\\cf1\\b\\ul Top List}\\par}");
    // The index line is in lower case while the heading is "Top List", so clicking the topic finds
    // nothing and the caret stays at 0.
    dir.write(QStringLiteral("Help/Case.ini"), "top list\r\n");
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    clickFile(help, QStringLiteral("Case"));
    QTextBrowser *text = help.helpTextField();
    clickTopic(help, QStringLiteral("top list"));
    QVERIFY(!text->textCursor().hasSelection());
    QCOMPARE(text->textCursor().position(), 0);

    // The Find button ignores case, so it reaches the heading that the topic click missed, and the
    // selected text keeps the heading's format.
    s.dialogs.answer(QStringLiteral("top list"));
    QTest::mouseClick(help.helpFindButton(), Qt::LeftButton);
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("Top List"));
    QVERIFY(IsTopicHeading(text->textCursor().charFormat()));
}

void HelpPageTest::f3WithNothingSelectedDoesNothing()
{
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Search.rtf"), searchText());
    dir.write(QStringLiteral("Help/Search.ini"), "Search\r\n");
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    activate(s);
    clickFile(help, QStringLiteral("Search"));
    QTextBrowser *text = help.helpTextField();
    // A bare caret inside the first paragraph gives F3 nothing to continue from, so neither the
    // caret nor the selection may change.
    select(text, 12, 12);
    pressF3(s);
    QCOMPARE(text->textCursor().position(), 12);
    QVERIFY(!text->textCursor().hasSelection());
}

void HelpPageTest::f3IsIgnoredOnAnotherPage()
{
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Search.rtf"), searchText());
    dir.write(QStringLiteral("Help/Search.ini"), "Search\r\n");
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    activate(s);
    clickFile(help, QStringLiteral("Search"));
    QTextBrowser *text = help.helpTextField();
    select(text, 0, 3);
    // On each other page F3 is sent both to the focus widget and to the main window, and neither
    // may move the selection of "abc" at 0 to 3.
    for (const char *other : {"MaintenanceSheet", "OptionsSheet", "AboutSheet"}) {
        pageControl(s)->setCurrentWidget(s.form->findChild<QWidget *>(QLatin1String(other)));
        QCoreApplication::processEvents();
        pressF3(s);
        QTest::keyClick(s.form.get(), Qt::Key_F3);
        QCOMPARE(text->textCursor().selectionStart(), 0);
        QCOMPARE(text->textCursor().selectionEnd(), 3);
    }
    QVERIFY(s.dialogs.errors().isEmpty());
    // Back on the Help page F3 goes on.
    showHelp(s);
    QTest::keyClick(s.form.get(), Qt::Key_F3);
    // Once the Help page is shown again, the same key continues from the selected "abc" and lands
    // on a later one.
    QVERIFY(text->textCursor().selectionStart() > 0);
}

void HelpPageTest::linksOpenOnlyWebAndMailAddresses()
{
    TempProgramDir dir;
    writeManual(dir);
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    clickFile(help, QStringLiteral("Manual"));
    QTextBrowser *text = help.helpTextField();

    // Addresses in plain text are links, and the mouse opens them; a link to a local file is not run.
    const QList<std::pair<QString, QString>> clicks{{"www.example.org", "http://www.example.org"},
                                                    {"https://example.org/club", "https://example.org/club"},
                                                    {"mailto:club@example.org", "mailto:club@example.org"},
                                                    {"local file", ""}};
    for (const auto &[shown, opened] : clicks) {
        // The log is cleared so that each click's openings are counted alone.
        s.dialogs.clearLog();
        QTextCursor at = text->document()->find(shown);
        QVERIFY2(!at.isNull(), qPrintable(shown));
        // The caret is placed one character inside the link so that the centre of its rectangle
        // lies over the link text. The test checks that there is an anchor at that point before
        // clicking.
        at.setPosition(at.selectionStart() + 1);
        text->setTextCursor(at);
        text->ensureCursorVisible();
        const QPoint point = text->cursorRect(at).center();
        QVERIFY2(!text->anchorAt(point).isEmpty(), qPrintable(shown));
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
        const auto shell = s.dialogs.askedOf(QStringLiteral("shell"));
        QCOMPARE(shell.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(shell.first().text, opened);
    }
    // After the clicks, the help text must still begin with "Welcome".
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("Welcome")));

    // The About page's text follows the same rule.
    QTextBrowser *donations = s.form->aboutPage().donationsEdit();
    s.dialogs.clearLog();
    // The signals are emitted directly, without any clicks. None of the refused addresses may lead
    // to any recorded dialog, while the mail address is opened once.
    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "run.exe"})
        emit donations->anchorClicked(QUrl(QLatin1String(refused)));
    QVERIFY(s.dialogs.asked().isEmpty());
    emit donations->anchorClicked(QUrl(QStringLiteral("mailto:club@example.org")));
    QCOMPARE(s.dialogs.askedOf(QStringLiteral("shell")).size(), 1);
}

void HelpPageTest::changeOfLanguage()
{
    TempProgramDir dir;
    writeManual(dir);
    dir.write(QStringLiteral("LScripts/English.lng"), dataBytes(QStringLiteral("LScripts/English.lng")));
    dir.write(QStringLiteral("LScripts/German.lng"), dataBytes(QStringLiteral("LScripts/German.lng")));
    StartedWindow s(dir);
    HelpPage &help = showHelp(s);
    clickFile(help, QStringLiteral("Manual"));
    const QString shownTopics = dump(help.hTopicsView());

    // A help file added while the program runs is listed after a change of language.
    dir.write(QStringLiteral("Help/Zusatz.rtf"), "{\\rtf1 Zusatz}");
    QCOMPARE(help.hFilesListBox()->count(), 1);
    pageControl(s)->setCurrentWidget(s.form->findChild<QWidget *>("OptionsSheet"));
    QListWidget *languages = s.options().lngListBox();
    const QList<QListWidgetItem *> german = languages->findItems(QStringLiteral("German.lng"), Qt::MatchExactly);
    QVERIFY(!german.isEmpty());
    QTest::mouseClick(languages->viewport(), Qt::LeftButton, {}, languages->visualItemRect(german.first()).center());
    // QTRY_COMPARE waits, since the list may be rebuilt only after the click's events have been
    // processed.
    QTRY_COMPARE(help.hFilesListBox()->count(), 2);
    QStringList names = listed(help.hFilesListBox());
    names.sort();
    QCOMPARE(names, (QStringList{"Manual", "Zusatz"}));
    // After the rebuild the first row is selected again, while the tree and the text still show
    // the manual.
    QCOMPARE(help.hFilesListBox()->currentRow(), 0);
    // The shown file stays until another is chosen.
    QCOMPARE(dump(help.hTopicsView()), shownTopics);
    QCOMPARE(help.helpTextField()->document()->firstBlock().text(), QStringLiteral("Welcome"));

    // The page speaks German.
    QCOMPARE(pageControl(s)->tabText(pageControl(s)->indexOf(help.sheet())), QStringLiteral("Hilfe"));
    QCOMPARE(help.sheet()->findChild<QGroupBox *>(QStringLiteral("HelpFilesBox"))->title(), QStringLiteral("Hilfedateien"));
    QCOMPARE(help.sheet()->findChild<QGroupBox *>(QStringLiteral("HelpTopicsBox"))->title(), QStringLiteral("Hilfethemen"));
    QCOMPARE(help.hFilesListBox()->accessibleName(), QStringLiteral("Hilfedateien"));
    QCOMPARE(help.hTopicsView()->accessibleName(), QStringLiteral("Hilfethemen"));
    const QList<std::pair<QToolButton *, QString>> hints{{help.helpPreviewButton(), "Druckvorschau"},
                                                         {help.helpPrintButton(), "Drucken"},
                                                         {help.helpFindButton(), "Text suchen"}};
    for (const auto &[button, hint] : hints) {
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->accessibleName(), hint);
    }
    showHelp(s);
    // An empty answer cancels the prompt, and only the German prompt text is checked.
    s.dialogs.answer(QString());
    QTest::mouseClick(help.helpFindButton(), Qt::LeftButton);
    QCOMPARE(s.dialogs.askedOf(QStringLiteral("inputText")).value(0).text,
             QStringLiteral("Bitte Suchtext eingeben (F3 -> Weitersuchen):"));
    QVERIFY(s.dialogs.errors().isEmpty());
}

void HelpPageTest::buttonColumnStaysCentred()
{
    TempProgramDir dir;
    StartedWindow s(dir);
    HelpPage &help = s.form->helpPage();
    // The button column is centred when its top equals half the panel height minus half its own
    // height, with integer division. For example, a 400-pixel panel and a 97-pixel column give 200
    // - 48 = 152. The column must also fit inside the panel.
    auto centred = [&] {
        QWidget *panel = help.helpRightPanel();
        QWidget *buttons = help.helpButtonPanel();
        return buttons->y() == panel->height() / 2 - buttons->height() / 2
            && panel->rect().contains(buttons->geometry()) && panel->height() > buttons->height();
    };
    // Resized while another page shows, then shown.
    s.form->resize(s.form->width() + 200, s.form->height() + 150);
    QCoreApplication::processEvents();
    showHelp(s);
    QVERIFY(centred());
    // A large size, the window's minimum size and a square size are tried. At each of them the
    // column stays centred and the left pane keeps its width.
    for (const QSize size : {QSize(1300, 900), s.form->minimumSize(), QSize(1000, 1000)}) {
        s.form->resize(size);
        QCoreApplication::processEvents();
        QVERIFY2(centred(), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        // The left column keeps its width; the text takes the rest.
        QCOMPARE(help.helpSplitter()->sizes().first(), 169);
    }
}

void HelpPageTest::printTheHelpText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("pageWord");
    // Each language must number the printed pages with its own word.
    QTest::newRow("English") << "English" << "Page";
    QTest::newRow("German") << "German" << "Seite";
}

void HelpPageTest::printTheHelpText()
{
    QFETCH(QString, language);
    QFETCH(QString, pageWord);
    TempProgramDir dir;
    writeManual(dir);
    dir.write(QStringLiteral("LScripts/English.lng"), dataBytes(QStringLiteral("LScripts/English.lng")));
    dir.write(QStringLiteral("LScripts/German.lng"), dataBytes(QStringLiteral("LScripts/German.lng")));
    StartedWindow s(dir, language);
    HelpPage &help = showHelp(s);
    activate(s);
    clickFile(help, QStringLiteral("Manual"));
    QTextBrowser *text = help.helpTextField();
    const QString before = text->toPlainText();
    clickTopic(help, QStringLiteral("Printing"));
    // There is a selection before printing, so the test can show that printing removes it.
    QVERIFY(text->textCursor().hasSelection());

    // Cancel prints nothing and says nothing.
    s.dialogs.cancelPrint();
    QTest::mouseClick(help.helpPrintButton(), Qt::LeftButton);
    QCOMPARE(s.dialogs.askedOf(QStringLiteral("print")).size(), 1);
    QVERIFY(s.dialogs.errors().isEmpty());

    // Without a printer the text goes into the PDF file chosen in the dialog, every page numbered.
    const QString pdf = dir.file(QStringLiteral("help.pdf"));
    s.dialogs.answerPrintToPdf(pdf);
    QTest::mouseClick(help.helpPrintButton(), Qt::LeftButton);
    QVERIFY(s.dialogs.errors().isEmpty());
    // The PDF's text is simplified so that line breaks from the page layout do not split the
    // checked phrases.
    const QString printed = PdfFile::text(pdf).simplified();
    QVERIFY2(printed.contains(QStringLiteral("Welcome")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Every game keeps its scores")));
    QVERIFY2(printed.contains(pageWord + QStringLiteral(" 1")), qPrintable(printed));
    // The last print record must give the number of pages, matching the page count of the written
    // PDF.
    QCOMPARE(s.dialogs.askedOf(QStringLiteral("print")).last().text, QString::number(PdfFile::pageCount(pdf)));

    // The text stays as it was; its caret went to the start, so F3 finds nothing to continue.
    QCOMPARE(text->toPlainText(), before);
    QVERIFY(!text->textCursor().hasSelection());
    QCOMPARE(text->textCursor().position(), 0);
    pressF3(s);
    QVERIFY(!text->textCursor().hasSelection());
    QCOMPARE(text->textCursor().position(), 0);
}

void HelpPageTest::previewTheHelpText()
{
    TempProgramDir dir;
    writeManual(dir);
    dir.write(QStringLiteral("LScripts/German.lng"), dataBytes(QStringLiteral("LScripts/German.lng")));
    StartedWindow s(dir, QStringLiteral("German"));
    HelpPage &help = showHelp(s);
    clickFile(help, QStringLiteral("Manual"));

    // The modal preview shows the text's pages with the script's captions; printing from it
    // goes through the printer dialog, and the window closes.
    QString title;
    QString pageLabel;
    int pages = 0;
    // The handler is registered before the click, because the click does not return until the
    // modal preview closes. The handler reads the preview, prints with a cancelled dialog, and
    // then closes it.
    whenModal([&](QDialog *dialog) {
        auto *preview = qobject_cast<TPreviewForm *>(dialog);
        QVERIFY(preview);
        title = preview->windowTitle();
        pages = preview->PreviewPrinter()->PageCount();
        pageLabel = preview->CurPageLabel()->text();
        s.dialogs.cancelPrint();
        preview->PrintBut()->click();
        preview->CloseBut()->click();
    });
    QTest::mouseClick(help.helpPreviewButton(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Druckvorschau"));
    QVERIFY(pages >= 1);
    // The page label starts with a space, then shows the current page over the total, for example
    // " 1/3" for three pages.
    QCOMPARE(pageLabel, QStringLiteral(" 1/%1").arg(pages));
    // Printing from the preview must lead to exactly one print dialog.
    QCOMPARE(s.dialogs.askedOf(QStringLiteral("print")).size(), 1);
    QVERIFY(s.dialogs.errors().isEmpty());
}

QTEST_MAIN(HelpPageTest)
#include "test_help_page.moc"
