// The help files that ship with the program: each topic of an index leads to its heading in
// the help text, every index is a valid topic tree, and every text has its index.
#include "help/HelpFiles.h"
#include "help/HelpTopics.h"
#include "store/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

QString helpDir() { return QStringLiteral(TALLIMO_DATA "/Help"); }

struct Topic
{
    int depth;
    QString text;
};

// The index as the Help page reads it: one topic per line, in order, with its depth.
QList<Topic> topicsOf(const QTreeWidget &tree)
{
    QList<Topic> topics;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem *parent = (*it)->parent(); parent; parent = parent->parent())
            ++depth;
        topics.append({depth, (*it)->text(0)});
    }
    return topics;
}

QStringList baseNames(const QString &pattern)
{
    QStringList names;
    for (const QFileInfo &file : QDir(helpDir()).entryInfoList({pattern}, QDir::Files, QDir::Name))
        names.append(file.completeBaseName());
    return names;
}

} // namespace

class HelpManualTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTextHasItsIndex();
    void index_data();
    void index();
};

void HelpManualTest::everyTextHasItsIndex()
{
    const QStringList texts = baseNames(QStringLiteral("*.rtf"));
    QCOMPARE(baseNames(QStringLiteral("*.ini")), texts);
    QVERIFY(texts.contains(QStringLiteral("English")));
    QVERIFY(texts.contains(QStringLiteral("Deutsch")));
}

void HelpManualTest::index_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : baseNames(QStringLiteral("*.ini")))
        QTest::newRow(qPrintable(name)) << name;
}

void HelpManualTest::index()
{
    QFETCH(QString, name);
    const QString base = helpDir() + u'/' + name;

    // The tree: the first line at the top, no line more than one level below the line before.
    const QByteArray bytes = TextFile::readBytes(base + QStringLiteral(".ini"));
    const QStringList lines = TextFile::decodeLines(bytes);
    QVERIFY(lines.size() > 1);
    int previousDepth = -1;
    for (const QString &line : lines) {
        int depth = 0;
        while (depth < line.size() && line[depth] == u'\t')
            ++depth;
        QVERIFY2(depth <= previousDepth + 1, qPrintable(line));
        QVERIFY2(!line.trimmed().isEmpty() && line.mid(depth) == line.trimmed(), qPrintable(line));
        previousDepth = depth;
    }
    QTreeWidget tree;
    ReadTopicIndex(base + QStringLiteral(".ini"), tree); // throws for a line too deep
    const QList<Topic> topics = topicsOf(tree);
    QCOMPARE(topics.size(), lines.size());

    // Each topic leads to a heading of its own: a whole paragraph with the topic's text.
    QTextEdit text;
    text.resize(600, 400);
    LoadHelpText(base + QStringLiteral(".rtf"), text);
    const QTextDocument &doc = *text.document();
    QStringList topicTexts;
    for (const Topic &topic : topics) {
        QVERIFY2(GoToHelpTopic(text, topic.text, TextFocus::Leave), qPrintable(topic.text));
        QCOMPARE(text.textCursor().selectedText(), topic.text);
        QCOMPARE(doc.findBlock(text.textCursor().selectionStart()).text(), topic.text);
        QVERIFY2(!topicTexts.contains(topic.text), qPrintable(topic.text));
        topicTexts.append(topic.text);
    }

    // Every heading of the text is in the index, and no text is a heading twice.
    QStringList headings;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::NextCharacter);
        if (IsTopicHeading(cursor.charFormat()))
            headings.append(block.text());
    }
    QCOMPARE(headings, topicTexts);
}

QTEST_MAIN(HelpManualTest)
#include "test_help_manual.moc"
