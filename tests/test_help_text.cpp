// The help text and its topics without the main window: the topic index, the help file pair,
// going to a topic's heading, the search that F3 continues, and web addresses made links.

#include "help/HelpFiles.h"
#include "help/HelpTopics.h"
#include "platform/RtfReader.h"
#include "platform/TextLinks.h"
#include "support/Errors.h"
#include "support/TempProgramDir.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>

#include <cmath>

namespace {

// Joins the fixtures folder the build passes in as TALLIMO_FIXTURES with the help subfolder;
// nothing checks here that the file exists.
QString fixture(const QString &name) { return QStringLiteral(TALLIMO_FIXTURES "/help/") + name; }

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    // A fixture that cannot be opened gives an empty array rather than an error, so a missing file
    // shows up later as a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rich text with colour 1 pure blue and colour 2 a blue next to it.
QByteArray rtf(const QByteArray &body)
{
    // The colour table opens with an empty entry, so \cf0 is the automatic colour that one
    // heading-format row relies on. The \cf1 and \cf2 used below then differ in blue by one step.
    // The body is set in f0 at 10 points, since \fs counts half-points, and the closing brace ends
    // the document after the body.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
           "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green0\\blue254;}\\f0\\fs20\n"
        + body + "}";
}
// Blue (\cf1), bold and underlined, the one run format that the heading-format rows accept as a
// topic heading.
QByteArray heading(const QByteArray &text) { return "\\pard{\\cf1\\b\\ul " + text + "}\\par\n"; }
// \pard resets the paragraph formatting, so each paragraph starts plain whatever came before it.
QByteArray paragraph(const QByteArray &text) { return "\\pard " + text + "\\par\n"; }

// The tree as text: "A(B,C(D)),E".
QString dump(const QTreeWidgetItem *item)
{
    QString text = item->text(0);
    // Children are written in parentheses and separated by commas. Items with empty text stay as
    // empty strings: lines "A", "", "\tB", "" dump as "A,(B),".
    if (item->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(dump(item->child(i)));
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}

QString dump(const QTreeWidget &tree)
{
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top.append(dump(tree.topLevelItem(i)));
    // A tree without items gives the empty string, which the empty-file row expects.
    return top.join(u',');
}

// The position of the paragraph that reads exactly `text`, or of the nth such paragraph.
int paragraphAt(const QTextDocument &doc, const QString &text, int nth = 0)
{
    // Because of the &&, nth only counts down on matching paragraphs, so nth = 1 returns the
    // second paragraph that reads exactly `text`. Fewer matches than that give -1.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.text() == text && nth-- == 0)
            return block.position();
    return -1;
}

// Every start of `text` in the document, letter case aside.
QList<int> occurrences(const QTextDocument &doc, const QString &text)
{
    QList<int> found;
    // toPlainText writes each paragraph break as one character, so indexes into this string line
    // up with cursor positions in the document.
    const QString plain = doc.toPlainText();
    // Each search resumes one character after the last hit, so overlapping hits are all counted:
    // "abcabc" gives 0 and 3, and "aa" in "aaa" gives 0 and 1.
    for (qsizetype at = plain.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
         at = plain.indexOf(text, at + 1, Qt::CaseInsensitive))
        found.append(int(at));
    return found;
}

// The top of the layout line that holds the position, in the document's coordinates.
int lineTop(QTextEdit &text, int position)
{
    const QTextBlock block = text.document()->findBlock(position);
    // blockBoundingRect places the block in document coordinates, and the line's y is relative to
    // its block. Their sum is the line's top, which equals the scroll bar value that puts that
    // line at the top of the view.
    const QRectF rect = text.document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    // Floored so that it compares exactly with the integer scroll bar value.
    return int(std::floor(rect.top() + line.y()));
}

// A shown text control of a fixed size, holding the rich text.
struct ShownText
{
    QTextBrowser text;

    explicit ShownText(const QByteArray &richText)
    {
        // A fixed size keeps the scroll positions the heading tests expect the same from run to
        // run. Showing the control gives it a laid-out viewport and a working scroll bar.
        text.resize(420, 240);
        text.show();
        // ReadRtf's result is ignored here; the tests that depend on it check what the document
        // holds.
        ReadRtf(richText, *text.document());
    }
    QTextDocument &doc() { return *text.document(); }
    int scroll() { return text.verticalScrollBar()->value(); }
    void select(int from, int to)
    {
        QTextCursor cursor(&doc());
        // The anchor is set at `from` and the cursor then moves to `to`, so from == to leaves a
        // bare caret with no selection.
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text.setTextCursor(cursor);
    }
};

// Many one-line paragraphs of body text with a heading after `before` of them.
QByteArray longText(int before, int after, const QByteArray &title = "Far Topic")
{
    // The first paragraph names the title in body text before its heading, so a topic search has
    // to pass that mention to reach the heading. Together with the loop this makes `before`
    // paragraphs, so the heading is paragraph number `before`.
    QByteArray body = paragraph("The text mentions the Far Topic before its heading.");
    for (int i = 1; i < before; ++i)
        body += paragraph("Body line " + QByteArray::number(i) + ".");
    body += heading(title);
    for (int i = 0; i < after; ++i)
        body += paragraph("More line " + QByteArray::number(i) + ".");
    return rtf(body);
}

} // namespace

class HelpTextTest : public QObject
{
    Q_OBJECT

private slots:
    void topicIndexRules_data();
    void topicIndexRules();
    void missingTopicIndexLeavesTheTreeEmpty();
    void helpFileNames();
    void loadHelpFile();
    void loadHelpFileKeepsTheTextOnErrors_data();
    void loadHelpFileKeepsTheTextOnErrors();
    void helpTextThatIsNoRichTextShowsAsPlainText();
    void topicHeadingFormat_data();
    void topicHeadingFormat();
    void topicGoesPastBodyMentionsToTheHeading();
    void topicWithoutHeading_data();
    void topicWithoutHeading();
    void topicLetterCaseCountsButFindIgnoresIt();
    void headingOnTheFirstTwoLinesDoesNotScroll_data();
    void headingOnTheFirstTwoLinesDoesNotScroll();
    void headingDeepInALongTextComesToTheTop();
    void headingNearTheEndScrollsAsFarAsItCan();
    void headingInATextJustLoaded_data();
    void headingInATextJustLoaded();
    void aNewTextReplacesTheOldOne();
    void findNextVisitsEveryLaterOccurrenceOnce();
    void findStartsAtTheBeginningWithoutSelection();
    void webAddressesBecomeLinks_data();
    void webAddressesBecomeLinks();
};

void HelpTextTest::topicIndexRules_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("error");
    QTest::newRow("depth by tabs") << QByteArray("A\r\n\tB\r\n\tC\r\n\t\tD\r\nE\r\n") << "A(B,C(D)),E" << "";
    // A blank followed by a tab counts as two levels. Level 2 directly under the level-0 "A" is
    // rejected, reading stops there, and only A stays in the tree.
    QTest::newRow("blanks count as tabs") << QByteArray("A\r\n \tB\r\n  C\r\n") << "A" << "Invalid level (2) for item \"B\"";
    // However deeply the first line is indented, it becomes a top-level topic, and the lines after
    // it are measured from level 0.
    QTest::newRow("first line indented is top-level")
        << QByteArray("\t\tIntro\r\nNext\r\n\tChild\r\n") << "Intro,Next(Child)" << "";
    QTest::newRow("first line indented, second at depth 2")
        << QByteArray("\tIntro\r\n\t\tDeep\r\nLater\r\n") << "Intro" << "Invalid level (2) for item \"Deep\"";
    // Blank lines become topics with empty text. The first one is the parent of B, and the last
    // one is a further top-level item.
    QTest::newRow("blank lines are topics") << QByteArray("A\r\n\r\n\tB\r\n\r\n") << "A,(B)," << "";
    QTest::newRow("shallower by several levels")
        << QByteArray("A\r\n\tB\r\n\t\tC\r\n\t\t\tD\r\n\tE\r\nF\r\n") << "A(B(C(D)),E),F" << "";
    // A jump from level 1 to level 4 ends reading. A and B are kept, and D, which comes after the
    // bad line, is never read.
    QTest::newRow("too deep keeps the topics before it")
        << QByteArray("A\r\n\tB\r\n\t\t\t\tC\r\nD\r\n") << "A(B)" << "Invalid level (4) for item \"C\"";
    QTest::newRow("text after the indent unchanged") << QByteArray("\tA  b\t c \r\n") << "A  b\t c " << "";
    // A lone CR and a lone LF each end a line, and the text needs no line end at the end of the
    // file.
    QTest::newRow("lone CR and LF end lines") << QByteArray("A\r\tB\nC") << "A(B),C" << "";
    QTest::newRow("Windows-1252") << QByteArray("Gr\xf6\xdf" "e\r\n\t\xc4nderung\r\n") << "Größe(Änderung)" << "";
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e\r\n") << "Größe" << "";
    // An empty file reads without error and leaves an empty tree, so the "old" item put in
    // beforehand is gone.
    QTest::newRow("empty file") << QByteArray() << "" << "";
}

void HelpTextTest::topicIndexRules()
{
    QFETCH(QByteArray, index);
    QFETCH(QString, tree);
    QFETCH(QString, error);
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Index.ini"), index);
    QTreeWidget topics;
    // The tree starts with an item so that every row also shows the old topics are cleared, even
    // when reading stops early.
    topics.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));
    QCOMPARE(errorOf([&] { ReadTopicIndex(dir.file(QStringLiteral("Help/Index.ini")), topics); }), error);
    QCOMPARE(dump(topics), tree);
}

void HelpTextTest::missingTopicIndexLeavesTheTreeEmpty()
{
    TempProgramDir dir;
    QTreeWidget topics;
    topics.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));
    const QString path = dir.file(QStringLiteral("Help/Gone.ini"));
    // The error names the full path, and the tree is emptied even though the file never opened.
    QCOMPARE(errorOf([&] { ReadTopicIndex(path, topics); }), QStringLiteral("Cannot open file ") + path);
    QCOMPARE(topics.topLevelItemCount(), 0);
}

void HelpTextTest::helpFileNames()
{
    TempProgramDir dir;
    for (const char *name : {"a.rtf", "B.RTF", "two.dots.rtf", "notes.txt", "a.ini", "rtf", "x.rtf.bak"})
        dir.write(QStringLiteral("Help/") + QLatin1String(name), "x");
    // The folder named folder.rtf is listed like a file. "rtf" with no dot, "x.rtf.bak", .txt and
    // .ini do not count.
    QDir(dir.file(QStringLiteral("Help"))).mkdir(QStringLiteral("folder.rtf")); // any kind of entry counts
    QStringList names = HelpFileNames(dir.file(QStringLiteral("Help")));
    names.sort();
    // The names lose their extension and keep their letter case. QStringList::sort is
    // case-sensitive by default, which is why "B" comes before "a".
    QCOMPARE(names, (QStringList{"B", "a", "folder", "two.dots"}));
    // The listing ends each line with CRLF.
    QVERIFY(ListHelpTexts(dir.file(QStringLiteral("Help"))).endsWith(QStringLiteral(".rtf\r\n"), Qt::CaseInsensitive));

    // No help folder, or one without help texts: no help files.
    QCOMPARE(ListHelpTexts(dir.file(QStringLiteral("Missing"))), QString());
    QVERIFY(HelpFileNames(dir.file(QStringLiteral("Missing"))).isEmpty());
    QVERIFY(HelpFileNames(dir.file(QStringLiteral("Data"))).isEmpty());
}

void HelpTextTest::loadHelpFile()
{
    TempProgramDir dir;
    // The pair is found whatever the letter case of its extensions.
    dir.write(QStringLiteral("Help/Manual.RTF"), fixtureBytes(QStringLiteral("Manual.rtf")));
    dir.write(QStringLiteral("Help/Manual.Ini"), fixtureBytes(QStringLiteral("Manual.ini")));
    QTreeWidget topics;
    QTextBrowser text;
    // A selection (9 to 12) and an old text are set up first, so the checks below show that
    // loading puts the caret at 0 with no selection and no scrolling.
    text.setPlainText(QStringLiteral("before\nline\nline"));
    QTextCursor selected(text.document());
    selected.setPosition(9);
    selected.setPosition(12, QTextCursor::KeepAnchor);
    text.setTextCursor(selected);
    QCOMPARE(errorOf([&] { LoadHelpFile(dir.file(QStringLiteral("Help")), QStringLiteral("Manual"), topics, text); }),
             QString());
    // The fixture's index holds a blank topic and a topic whose heading the text lacks, and both
    // still appear in the tree.
    QCOMPARE(dump(topics), QStringLiteral("Welcome(Scores,Printing),,Not in the text"));
    QCOMPARE(text.document()->firstBlock().text(), QStringLiteral("Welcome"));
    QVERIFY(text.toPlainText().contains(QStringLiteral("Größe")));
    QCOMPARE(text.textCursor().position(), 0);
    QVERIFY(!text.textCursor().hasSelection());
    QCOMPARE(text.verticalScrollBar()->value(), 0);
}

void HelpTextTest::loadHelpFileKeepsTheTextOnErrors_data()
{
    // Each row says which of the pair exists and what the tree and error look like afterwards; in
    // every row the shown text must survive.
    QTest::addColumn<QByteArray>("index"); // "-" for none
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("tree");
    QTest::newRow("index too deep") << QByteArray("Welcome\r\n\tScores\r\n\t\t\tDeep\r\nLater\r\n") << true
                                    << "Invalid level (3) for item \"Deep\"" << "Welcome(Scores)";
    // %1 is replaced with the temporary help folder, whose path is only known when the row runs.
    QTest::newRow("index missing") << QByteArray("-") << true << "Cannot open file %1/Broken.ini" << "";
    // A missing text is no error: the index is still read into the tree and the old text stays.
    QTest::newRow("text missing") << QByteArray("Welcome\r\n\tScores\r\n") << false << "" << "Welcome(Scores)";
}

void HelpTextTest::loadHelpFileKeepsTheTextOnErrors()
{
    QFETCH(QByteArray, index);
    QFETCH(bool, hasText);
    QFETCH(QString, error);
    QFETCH(QString, tree);
    TempProgramDir dir;
    const QString helpDir = dir.file(QStringLiteral("Help"));
    if (index != "-")
        dir.write(QStringLiteral("Help/Broken.ini"), index);
    if (hasText)
        dir.write(QStringLiteral("Help/Broken.rtf"), fixtureBytes(QStringLiteral("Manual.rtf")));
    QTreeWidget topics;
    topics.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));
    QTextBrowser text;
    text.setPlainText(QStringLiteral("The text shown before"));
    // The error may come from the index after the text was read, as in the too-deep row, and the
    // shown text must still be the old one.
    QCOMPARE(errorOf([&] { LoadHelpFile(helpDir, QStringLiteral("Broken"), topics, text); }),
             QString(error).replace(QStringLiteral("%1"), helpDir));
    QCOMPARE(dump(topics), tree);
    QCOMPARE(text.toPlainText(), QStringLiteral("The text shown before"));
}

void HelpTextTest::helpTextThatIsNoRichTextShowsAsPlainText()
{
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Plain.ini"), "Plain\r\n");
    // A file without an RTF header is shown as plain text. The single byte \xe4 reads as ä, and
    // the CRLF line ends become paragraph breaks.
    dir.write(QStringLiteral("Help/Plain.rtf"), "Just plain text, see www.example.org.\r\nSecond line \xe4.\r\n");
    QTreeWidget topics;
    QTextBrowser text;
    LoadHelpFile(dir.file(QStringLiteral("Help")), QStringLiteral("Plain"), topics, text);
    QCOMPARE(text.toPlainText(), QStringLiteral("Just plain text, see www.example.org.\nSecond line ä.\n"));
    QCOMPARE(text.anchorAt(QPoint()), QString()); // no link at the start
    QTextCursor at(text.document());
    // One character past the start of "www": charFormat reports the format of the character before
    // the cursor, which lies inside the link.
    at.setPosition(int(text.toPlainText().indexOf(QStringLiteral("www"))) + 1);
    QCOMPARE(at.charFormat().anchorHref(), QStringLiteral("http://www.example.org"));
}

void HelpTextTest::topicHeadingFormat_data()
{
    QTest::addColumn<QByteArray>("run"); // the rich text of a run that reads "Topic"
    QTest::addColumn<bool>("heading");
    QTest::newRow("blue, bold, underlined") << QByteArray("{\\cf1\\b\\ul Topic}") << true;
    // Font and size play no part; colour, weight and underline decide.
    QTest::newRow("other font and size") << QByteArray("{\\f1\\fs48\\cf1\\b\\ul Topic}") << true;
    // Any underline style counts, dotted included.
    QTest::newRow("dotted underline") << QByteArray("{\\cf1\\b\\uld Topic}") << true;
    QTest::newRow("automatic colour") << QByteArray("{\\cf0\\b\\ul Topic}") << false;
    // Colour 2 differs from pure blue by one step and is rejected, so the blue must match exactly.
    QTest::newRow("not pure blue") << QByteArray("{\\cf2\\b\\ul Topic}") << false;
    QTest::newRow("not bold") << QByteArray("{\\cf1\\ul Topic}") << false;
    QTest::newRow("not underlined") << QByteArray("{\\cf1\\b Topic}") << false;
    QTest::newRow("italic") << QByteArray("{\\cf1\\b\\ul\\i Topic}") << false;
    QTest::newRow("struck out") << QByteArray("{\\cf1\\b\\ul\\strike Topic}") << false;
    QTest::newRow("underline switched off") << QByteArray("{\\cf1\\b\\ul\\ulnone Topic}") << false;
}

void HelpTextTest::topicHeadingFormat()
{
    QFETCH(QByteArray, run);
    QFETCH(bool, heading);
    QTextDocument doc;
    QVERIFY(ReadRtf(rtf("\\pard " + run + "\\par\n"), doc));
    QTextCursor cursor(&doc);
    // Position 1 is just after the "T", so charFormat is the run's own format, not the format at
    // the start of the paragraph.
    cursor.setPosition(1);
    QCOMPARE(IsTopicHeading(cursor.charFormat()), heading);

    // The same found as a topic.
    QTextBrowser text;
    text.setDocument(&doc);
    // GoToHelpTopic must agree with IsTopicHeading on the same run, reporting success only when
    // the run is a heading.
    QCOMPARE(GoToHelpTopic(text, QStringLiteral("Topic")), heading);
    text.setDocument(nullptr);
}

void HelpTextTest::topicGoesPastBodyMentionsToTheHeading()
{
    ShownText shown(fixtureBytes(QStringLiteral("Manual.rtf")));
    // "Printing" stands in body text, in italics and in the automatic colour before its heading.
    QVERIFY(GoToHelpTopic(shown.text, QStringLiteral("Printing")));
    const int headingAt = paragraphAt(shown.doc(), QStringLiteral("Printing"));
    // A heading position above 0 shows the heading is not the first paragraph, so the search
    // really had to pass earlier text.
    QVERIFY(headingAt > 0);
    QCOMPARE(shown.text.textCursor().selectionStart(), headingAt);
    // The selection covers exactly the heading text: "Printing" is 8 characters.
    QCOMPARE(shown.text.textCursor().selectionEnd(), headingAt + 8);
    // An earlier occurrence exists, so a search that stopped at the first hit would have chosen
    // wrong.
    QVERIFY(occurrences(shown.doc(), QStringLiteral("Printing")).first() < headingAt);

    QVERIFY(GoToHelpTopic(shown.text, QStringLiteral("Scores")));
    QCOMPARE(shown.text.textCursor().selectionStart(), paragraphAt(shown.doc(), QStringLiteral("Scores")));
}

void HelpTextTest::topicWithoutHeading_data()
{
    QTest::addColumn<QString>("topic");
    // -2 marks a row whose caret lands at the start of the last occurrence in the text.
    QTest::addColumn<int>("caret"); // -1: the start of the selection before
    QTest::newRow("does not occur") << "Not in the text" << -1;
    QTest::newRow("empty topic") << "" << -1;
    // "manual" occurs only in body text. The call fails, yet it leaves the caret at the last of
    // those mentions.
    QTest::newRow("body mentions only") << "manual" << -2; // the start of the last mention
}

void HelpTextTest::topicWithoutHeading()
{
    QFETCH(QString, topic);
    QFETCH(int, caret);
    ShownText shown(fixtureBytes(QStringLiteral("Manual.rtf")));
    // A selection set first lets the check tell whether a failed search moved the caret. Either
    // way it drops the selection.
    shown.select(20, 30);
    QCOMPARE(GoToHelpTopic(shown.text, topic), false);
    // For rows marked -1 the caret is expected at 20, where the old selection started.
    const int expected = caret == -1 ? 20 : occurrences(shown.doc(), topic).last();
    QCOMPARE(shown.text.textCursor().position(), expected);
    QVERIFY(!shown.text.textCursor().hasSelection());
}

void HelpTextTest::topicLetterCaseCountsButFindIgnoresIt()
{
    ShownText shown(rtf(paragraph("Introduction.") + heading("Top List") + paragraph("The best games.")));
    const int headingAt = paragraphAt(shown.doc(), QStringLiteral("Top List"));
    shown.select(0, 0);
    // The heading reads "Top List". The lower-case topic is no match, and the caret stays where it
    // was.
    QCOMPARE(GoToHelpTopic(shown.text, QStringLiteral("top list")), false);
    QCOMPARE(shown.text.textCursor().position(), 0);
    QVERIFY(!shown.text.textCursor().hasSelection());

    // Find ignores letter case, reaches the heading, and selects the text as the document spells
    // it.
    QVERIFY(FindNextInText(shown.text, QStringLiteral("top list")));
    QCOMPARE(shown.text.textCursor().selectionStart(), headingAt);
    QCOMPARE(shown.text.textCursor().selectedText(), QStringLiteral("Top List"));
    QVERIFY(IsTopicHeading(shown.text.textCursor().charFormat()));
}

void HelpTextTest::headingOnTheFirstTwoLinesDoesNotScroll_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("line 0") << 0 << false;
    QTest::newRow("line 1") << 1 << false;
    QTest::newRow("line 2") << 2 << true;
}

void HelpTextTest::headingOnTheFirstTwoLinesDoesNotScroll()
{
    QFETCH(int, line);
    QFETCH(bool, scrolls);
    QByteArray body;
    for (int i = 0; i < line; ++i)
        body += paragraph("Line " + QByteArray::number(i) + ".");
    body += heading("Heading");
    // 80 paragraphs after the heading make the text tall enough to scroll in the 240-pixel
    // control.
    for (int i = 0; i < 80; ++i)
        body += paragraph("After " + QByteArray::number(i) + ".");
    ShownText shown(rtf(body));
    QCOMPARE(shown.scroll(), 0);
    QVERIFY(GoToHelpTopic(shown.text, QStringLiteral("Heading")));
    const int at = paragraphAt(shown.doc(), QStringLiteral("Heading"));
    QCOMPARE(shown.text.textCursor().selectionStart(), at);
    QVERIFY(lineTop(shown.text, at) > 0);
    QCOMPARE(shown.scroll(), scrolls ? lineTop(shown.text, at) : 0);
}

void HelpTextTest::headingDeepInALongTextComesToTheTop()
{
    ShownText shown(longText(300, 300));
    QVERIFY(GoToHelpTopic(shown.text, QStringLiteral("Far Topic")));
    const int at = paragraphAt(shown.doc(), QStringLiteral("Far Topic"));
    QCOMPARE(shown.text.textCursor().selectionStart(), at);
    // The heading starts below the first screenful, so reaching it takes a real scroll.
    QVERIFY(lineTop(shown.text, at) > shown.text.viewport()->height());
    QCOMPARE(shown.scroll(), lineTop(shown.text, at));
    // On the view's top line.
    const QRect caret = shown.text.cursorRect(QTextCursor(shown.text.document()->findBlock(at)));
    // cursorRect is in viewport coordinates. A top between 0 and one line height means the caret
    // is on the view's first line.
    QVERIFY2(caret.top() >= 0 && caret.top() < caret.height(), qPrintable(QString::number(caret.top())));

    // Going to it again, or to a heading above the view, leaves the view where it stands.
    QVERIFY(GoToHelpTopic(shown.text, QStringLiteral("Far Topic")));
    QCOMPARE(shown.scroll(), lineTop(shown.text, at));
}

void HelpTextTest::headingNearTheEndScrollsAsFarAsItCan()
{
    // With only two lines after the heading, the text cannot scroll far enough to put the heading
    // at the top.
    ShownText shown(longText(300, 2));
    QVERIFY(GoToHelpTopic(shown.text, QStringLiteral("Far Topic")));
    QScrollBar *bar = shown.text.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    const QRect caret = shown.text.cursorRect();
    // However far the scroll stops, the selected heading is still inside the view.
    QVERIFY(shown.text.viewport()->rect().contains(caret));
}

void HelpTextTest::headingInATextJustLoaded_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // Thousands of lines make sure layout is still unfinished when the topic is chosen.
    QTest::newRow("in the middle") << 3000 << 3000;
    QTest::newRow("at the end") << 6000 << 1;
}

void HelpTextTest::headingInATextJustLoaded()
{
    // The view lays a long text out from its top and the rest later; a topic chosen at once is
    // brought to the top all the same, or as far as the text can scroll.
    QFETCH(int, before);
    QFETCH(int, after);
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Long.rtf"), longText(before, after));
    dir.write(QStringLiteral("Help/Long.ini"), "Far Topic\r\n");
    QTextBrowser text;
    text.resize(420, 240);
    text.show();
    QTreeWidget topics;
    LoadHelpFile(dir.file(QStringLiteral("Help")), QStringLiteral("Long"), topics, text);
    QVERIFY(GoToHelpTopic(text, QStringLiteral("Far Topic")));
    const int at = paragraphAt(*text.document(), QStringLiteral("Far Topic"));
    QCOMPARE(text.textCursor().selectionStart(), at);
    QScrollBar *bar = text.verticalScrollBar();
    // QTRY_COMPARE keeps retrying while the event loop runs, giving the late layout time to
    // finish. The expected value is capped at the scroll bar's maximum for the row near the end.
    QTRY_COMPARE(bar->value(), qMin(lineTop(text, at), bar->maximum()));
    QVERIFY(bar->value() > 0);
    QVERIFY(text.viewport()->rect().contains(text.cursorRect()));
}

void HelpTextTest::aNewTextReplacesTheOldOne()
{
    TempProgramDir dir;
    dir.write(QStringLiteral("Help/Manual.rtf"), fixtureBytes(QStringLiteral("Manual.rtf")));
    dir.write(QStringLiteral("Help/Manual.ini"), fixtureBytes(QStringLiteral("Manual.ini")));
    QTextBrowser text;
    // The default font is set once before the loads, and each new document must carry it over.
    const QFont font(QStringLiteral("Liberation Serif"), 15);
    text.document()->setDefaultFont(font);
    QTreeWidget topics;
    // QPointer turns null when its document is deleted, which shows whether each load made a new
    // document and freed the one before it.
    QList<QPointer<QTextDocument>> shown;
    for (int load = 0; load < 3; ++load) {
        LoadHelpFile(dir.file(QStringLiteral("Help")), QStringLiteral("Manual"), topics, text);
        shown.append(text.document());
        QCOMPARE(text.document()->firstBlock().text(), QStringLiteral("Welcome"));
        QCOMPARE(text.document()->defaultFont(), font);
    }
    // Each text loaded is gone once the next one shows.
    QVERIFY(shown[0].isNull());
    QVERIFY(shown[1].isNull());
    // The last document loaded is the one the browser shows.
    QCOMPARE(shown[2].data(), text.document());
}

void HelpTextTest::findNextVisitsEveryLaterOccurrenceOnce()
{
    // "abc" occurs five times: once in the first paragraph, three times in the second with two of
    // them back to back, and once as a bold "aBc" in its own run.
    ShownText shown(rtf(paragraph("abc one") + paragraph("x ABC two abcabc") + paragraph("nothing here")
                        + paragraph("{\\b aBc} last")));
    const QList<int> all = occurrences(shown.doc(), QStringLiteral("abc"));
    QCOMPARE(all.size(), 5);
    // A bare caret at 2 is no start, so the first find begins at the top and reaches position 0.
    shown.select(2, 2);
    QList<int> visited;
    QVERIFY(FindNextInText(shown.text, QStringLiteral("abc")));
    visited.append(shown.text.textCursor().selectionStart());
    // F3 searches the selected text again.
    while (FindNextInText(shown.text, shown.text.textCursor().selectedText())) {
        visited.append(shown.text.textCursor().selectionStart());
        // This bound ends the loop even if the search kept succeeding without ever moving on.
        QVERIFY(visited.size() <= all.size());
    }
    QCOMPARE(visited, all);
    // At the last one it stays there: no wrap-around.
    QCOMPARE(shown.text.textCursor().selectionStart(), all.last());
    // The last hit keeps the document's spelling, although the search text was lower case.
    QCOMPARE(shown.text.textCursor().selectedText(), QStringLiteral("aBc"));
}

void HelpTextTest::findStartsAtTheBeginningWithoutSelection()
{
    ShownText shown(rtf(paragraph("Scores first") + paragraph("then scores again")));
    // The caret alone, in the middle, is no start.
    shown.select(20, 20);
    // The caret sits in the second paragraph, yet the search starts at the top and finds the first
    // "Scores".
    QVERIFY(FindNextInText(shown.text, QStringLiteral("SCORES")));
    QCOMPARE(shown.text.textCursor().selectionStart(), 0);
    QCOMPARE(shown.text.textCursor().selectedText(), QStringLiteral("Scores"));

    // An empty search text, and one that does not occur, change nothing.
    for (const QString &search : {QString(), QStringLiteral("missing")}) {
        QVERIFY(!FindNextInText(shown.text, search));
        QCOMPARE(shown.text.textCursor().selectionStart(), 0);
        QCOMPARE(shown.text.textCursor().selectedText(), QStringLiteral("Scores"));
    }
    // Nothing selected: the search text is empty and nothing happens (F3 without a selection).
    shown.select(5, 5);
    // selectedText of a bare caret is empty, and an empty search fails and leaves the caret at 5.
    QVERIFY(!FindNextInText(shown.text, shown.text.textCursor().selectedText()));
    QCOMPARE(shown.text.textCursor().position(), 5);
}

void HelpTextTest::webAddressesBecomeLinks_data()
{
    QTest::addColumn<QByteArray>("body");
    // Each entry is the link's text, "=", then its href. The href itself may contain "=".
    QTest::addColumn<QStringList>("links"); // text=href of every link, in order
    QTest::newRow("www") << QByteArray("See www.example.org.") << QStringList{"www.example.org=http://www.example.org"};
    // Query and fragment belong to the link, the trailing comma and "!" do not, and the scheme
    // keeps the letter case it was written in.
    QTest::newRow("http and https")
        << QByteArray("Go to http://example.org/a?b=1, or HTTPS://example.org/x#y!")
        << QStringList{"http://example.org/a?b=1=http://example.org/a?b=1", "HTTPS://example.org/x#y=HTTPS://example.org/x#y"};
    QTest::newRow("mailto") << QByteArray("Write to mailto:club@example.org;")
                            << QStringList{"mailto:club@example.org=mailto:club@example.org"};
    // A bracket pair inside the address stays part of it. The outer ")" and the square brackets
    // are left out.
    QTest::newRow("brackets") << QByteArray("(see https://example.org/wiki/A_(b)) and [www.example.org]")
                              << QStringList{"https://example.org/wiki/A_(b)=https://example.org/wiki/A_(b)",
                                             "www.example.org=http://www.example.org"};
    // A scheme with nothing after it, the file and ftp schemes, a scheme glued to a preceding
    // letter, and "www" without a dot all stay plain text.
    QTest::newRow("no addresses") << QByteArray("http:// alone, file:///etc/passwd, ftp://example.org, mailto: and "
                                                "xhttp://example.org, wwwexample.org")
                                  << QStringList{};
    // An existing field link keeps its own target, even though its text looks like a web address.
    QTest::newRow("a link stays as it is")
        << QByteArray("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/field\"}}{\\fldrslt www.example.org}}")
        << QStringList{"www.example.org=https://example.org/field"};
}

void HelpTextTest::webAddressesBecomeLinks()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, links);
    QTextDocument doc;
    QVERIFY(ReadRtf(rtf(paragraph(body)), doc));
    // Any colour will do here. Each link found must also be underlined.
    MarkWebAddresses(doc, QColor(10, 20, 200));
    QStringList found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                found.append(it.fragment().text() + u'=' + it.fragment().charFormat().anchorHref());
                QVERIFY(it.fragment().charFormat().fontUnderline());
            }
    QCOMPARE(found, links);
}

QTEST_MAIN(HelpTextTest)
#include "test_help_text.moc"
