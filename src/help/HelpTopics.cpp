#include "help/HelpTopics.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>

namespace {

// Every character from `from` to `to` (one paragraph) is set as a heading.
bool isHeadingRange(const QTextDocument &doc, int from, int to)
{
    const QTextBlock block = doc.findBlock(from);
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position();
        const int end = start + fragment.length();
        if (end <= from || start >= to)
            continue;
        if (!IsTopicHeading(fragment.charFormat()))
            return false;
        any = true;
    }
    return any;
}

// Selection as the caret at its start.
void collapseSelection(QTextEdit &text)
{
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(cursor.selectionStart());
    text.setTextCursor(cursor);
}

// Scrolls the line that holds the position to the top of the view, unless it is one of the
// text's first two lines or not below the top line already.
void bringLineToTop(QTextEdit &text, int position)
{
    QTextDocument &doc = *text.document();
    const QTextBlock block = doc.findBlock(position);
    if (!block.isValid())
        return;
    // Asking for the paragraph's place lays the text out as far as it.
    const QRectF blockRect = doc.documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    if (!line.isValid())
        return;
    int lineIndex = line.lineNumber();
    for (QTextBlock before = doc.begin(); before.isValid() && before != block && lineIndex <= 1; before = before.next())
        if (before.isVisible() && before.layout())
            lineIndex += before.layout()->lineCount();
    if (lineIndex <= 1)
        return;
    const int top = int(std::floor(blockRect.top() + line.y()));
    QScrollBar *bar = text.verticalScrollBar();
    if (top <= bar->value())
        return;
    // The scroll range may not have reached the text's end yet while a long text is laid out.
    if (top > bar->maximum())
        doc.documentLayout()->documentSize();
    bar->setValue(top);
}

} // namespace

bool IsTopicHeading(const QTextCharFormat &format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return false;
    const QBrush brush = format.foreground();
    if (brush.style() != Qt::SolidPattern || brush.color().rgb() != qRgb(0, 0, 255))
        return false;
    const bool underlined = format.fontUnderline() || format.underlineStyle() != QTextCharFormat::NoUnderline;
    return format.fontWeight() >= QFont::Bold && underlined && !format.fontItalic() && !format.fontStrikeOut();
}

bool GoToHelpTopic(QTextEdit &text, const QString &topic, TextFocus focus)
{
    if (topic.isEmpty()) {
        collapseSelection(text);
        return false;
    }
    const QTextDocument &doc = *text.document();
    QTextCursor last;
    bool heading = false;
    for (int from = 0;;) {
        const QTextCursor found = doc.find(topic, from, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            break;
        last = found;
        if (isHeadingRange(doc, found.selectionStart(), found.selectionEnd())) {
            heading = true;
            break;
        }
        from = found.selectionEnd();
    }
    if (last.isNull()) {
        collapseSelection(text);
        return false;
    }
    if (focus == TextFocus::Take)
        text.setFocus();
    text.setTextCursor(last);
    bringLineToTop(text, last.selectionStart());
    if (!heading)
        collapseSelection(text);
    return heading;
}

bool FindNextInText(QTextEdit &text, const QString &search)
{
    if (search.isEmpty())
        return false;
    const QTextCursor current = text.textCursor();
    const int from = current.hasSelection() ? current.selectionEnd() : 0;
    const QTextCursor found = text.document()->find(search, from);
    if (found.isNull())
        return false;
    text.setFocus();
    text.setTextCursor(found);
    return true;
}
