// The help files that ship with the program: each topic of an index leads to its heading in
// the help text, every index is a valid topic tree, and every text has its index.
#include "platform/RtfReader.h"
#include "store/DataTree.h"
#include "store/TextFile.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace {

QString helpDir() { return QStringLiteral(TALLIMO_DATA "/Help"); }

// Pure blue, bold and underlined, neither italic nor struck out; the automatic colour is no blue.
bool isHeadingFormat(const QTextCharFormat &format)
{
    return format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == QColor(0, 0, 255)
           && format.fontWeight() >= QFont::Bold && format.fontUnderline() && !format.fontItalic()
           && !format.fontStrikeOut();
}

// Where a click on the topic leads: the first occurrence of its text, in the same letter
// case, whose every character has the heading format; -1 for none.
int topicHeading(const QTextDocument &doc, const QString &topic)
{
    if (topic.isEmpty())
        return -1;
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    for (QTextCursor found = doc.find(topic, 0, QTextDocument::FindCaseSensitively); !found.isNull();
         found = doc.find(topic, found.selectionStart() + 1, QTextDocument::FindCaseSensitively)) {
        bool heading = true;
        for (int at = found.selectionStart() + 1; heading && at <= found.selectionEnd(); ++at) {
            cursor.setPosition(at);
            heading = isHeadingFormat(cursor.charFormat());
        }
        if (heading)
            return found.selectionStart();
    }
    return -1;
}

struct Topic
{
    int depth;
    QString text;
};

// The index as the program reads it: one topic per line, in order, with its depth.
QList<Topic> topicsOf(const DataTree &tree)
{
    QList<Topic> topics;
    const std::function<void(const DataNode &, int)> visit = [&](const DataNode &node, int depth) {
        topics.append({depth, node.text});
        for (const DataNode &child : node.children)
            visit(child, depth + 1);
    };
    for (const DataNode &node : tree.topLevel())
        visit(node, 0);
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
    DataTree tree;
    tree.loadFromBytes(bytes); // throws for a line too deep
    const QList<Topic> topics = topicsOf(tree);
    QCOMPARE(topics.size(), lines.size());

    // Each topic leads to a heading of its own: a whole paragraph with the topic's text.
    QTextDocument doc;
    QVERIFY(LoadRtfFile(base + QStringLiteral(".rtf"), doc));
    QStringList topicTexts;
    for (const Topic &topic : topics) {
        const int at = topicHeading(doc, topic.text);
        QVERIFY2(at >= 0, qPrintable(topic.text));
        QCOMPARE(doc.findBlock(at).text(), topic.text);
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
        if (isHeadingFormat(cursor.charFormat()))
            headings.append(block.text());
    }
    QCOMPARE(headings, topicTexts);
}

QTEST_MAIN(HelpManualTest)
#include "test_help_manual.moc"
