/*
 * Lists the help folder's rich-text files and loads one of them: its topic index into a tree and
 * its text into a text control. Names come from a directory listing split at CR LF. HelpFilePath
 * resolves each path and falls back to a case-insensitive match. LoadHelpFile reads the index
 * first, so an index error thrown there leaves the text control untouched. It then swaps in a
 * document built apart from the view and resets the caret and scrolling.
 */
#include "help/HelpFiles.h"

#include "platform/RtfReader.h"
#include "platform/TextLinks.h"
#include "services/TransProg.h"
#include "store/AppError.h"
#include "store/DataTree.h"
#include "store/TextCodec.h"
#include "store/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

// The tree's topics in the order of the index, depth first without recursion.
void showTopics(const std::vector<DataNode> &top, QTreeWidget &topics)
{
    // One index node still to be added, with the tree item it goes under (null for a top-level
    // topic).
    struct Pending
    {
        const DataNode *node;
        QTreeWidgetItem *parent;
    };
    std::vector<Pending> pending;
    // Pushed in reverse so the first topic is popped first, and children likewise below. A with
    // children A1 and A2, then B, comes out as A, A1, A2, B.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        pending.push_back({&*it, nullptr});
    QList<QTreeWidgetItem *> topLevel;
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        auto *item = new QTreeWidgetItem(QStringList{next.node->text});
        if (next.parent)
            next.parent->addChild(item);
        else
            topLevel.append(item);
        for (auto it = next.node->children.rbegin(); it != next.node->children.rend(); ++it)
            pending.push_back({&*it, item});
    }
    // Children were attached to their parent items as they were made; the top-level items are
    // added in one call at the end.
    topics.addTopLevelItems(topLevel);
}

} // namespace

QString ListHelpTexts(const QString &helpDir)
{
    return ListDirectory(helpDir, QStringLiteral("*.rtf"));
}

QStringList HelpFileNames(const QString &helpDir)
{
    QStringList names;
    // Skipping empty parts means the trailing CR LF yields no empty name.
    for (const QString &entry : ListHelpTexts(helpDir).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names.append(NameWithoutExtension(entry));
    return names;
}

void FillHelpFileList(QListWidget &list, const QString &helpDir)
{
    list.clear();
    list.addItems(HelpFileNames(helpDir));
    if (list.count() > 0)
        list.setCurrentRow(0);
}

QString HelpFilePath(const QString &helpDir, const QString &name, const QString &extension)
{
    const QString wanted = name + extension;
    const QString exact = helpDir + u'/' + wanted;
    if (QFileInfo::exists(exact))
        return exact;
    // The first entry equal to `wanted` when letter case is ignored wins. With none, the exact
    // path is returned anyway, so the caller's open reports the missing file.
    const QStringList entries = QDir(helpDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return helpDir + u'/' + entry;
    return exact;
}

void ReadTopicIndex(const QString &path, QTreeWidget &topics)
{
    topics.clear();
    DataTree index;
    try {
        index.load(path);
    } catch (const AppError &) {
        // The nodes read before the failure are shown, and then the error goes on to the caller.
        showTopics(index.topLevel(), topics);
        throw;
    }
    showTopics(index.topLevel(), topics);
}

void LoadHelpText(const QString &path, QTextEdit &text)
{
    const QByteArray bytes = TextFile::readBytes(path);
    // Read apart from the view, which would otherwise lay out every paragraph as it arrives; the
    // view then lays the new text out from its top, the rest while the program waits for the user.
    const QTextDocument &shown = *text.document();
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(shown.defaultFont());
    doc->setDefaultTextOption(shown.defaultTextOption());
    doc->setDocumentMargin(shown.documentMargin());
    if (!ReadRtf(bytes, *doc))
        doc->setPlainText(TextCodec::decode(bytes, TextCodec::detect(bytes)));
    // Turned off after reading, which also drops any undo steps the reading left, and before the
    // links are marked.
    doc->setUndoRedoEnabled(false);
    MarkWebAddresses(*doc, text.palette().color(QPalette::Link));
    // The control deletes the document it made itself; the ones loaded here are deleted below.
    QTextDocument *previous = text.document();
    // Checked before the new document takes the same parent: a document whose parent is the
    // control was put there by an earlier call here.
    const bool loadedHere = previous->parent() == &text;
    doc->setParent(&text);
    text.setDocument(doc.release());
    if (loadedHere)
        delete previous;
}

void LoadHelpFile(const QString &helpDir, const QString &name, QTreeWidget &topics, QTextEdit &text, TextFocus focus)
{
    topics.clear();
    ReadTopicIndex(HelpFilePath(helpDir, name, QStringLiteral(".ini")), topics);
    const QString textPath = HelpFilePath(helpDir, name, QStringLiteral(".rtf"));
    // A missing .rtf, or a path that is not a file, keeps the shown text, but the caret and
    // scrolling are still reset below.
    if (QFileInfo(textPath).isFile())
        LoadHelpText(textPath, text);
    if (focus == TextFocus::Take)
        text.setFocus();
    // The caret goes to the document's start and both scroll bars go to zero, whether or not a new
    // text was loaded.
    text.setTextCursor(QTextCursor(text.document()));
    text.horizontalScrollBar()->setValue(0);
    text.verticalScrollBar()->setValue(0);
}
