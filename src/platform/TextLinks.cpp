/*
 * Finds plain web and mail addresses in a document and marks them as links, decides which links
 * may be handed to the desktop, and reports clicks in a text browser. MarkWebAddresses matches
 * each paragraph against one shared pattern, trims the punctuation that ends a sentence, skips
 * text that already carries an anchor and merges a link format over the rest. FollowTextLink
 * scrolls to fragment-only links and sends other targets through LinkTarget and IsWebOrMailLink
 * before the desktop sees them. WatchLinkClicks turns off the browser's own link handling and adds
 * a filter on its viewport for right-button clicks.
 */
#include "platform/TextLinks.h"

#include "platform/Dialogs.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool startsWithWww(const QString &text)
{
    return text.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// An address as it stands in running text, without the punctuation that ends the sentence.
const QRegularExpression &webAddressPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\b(?:https?://|mailto:|www\.)[^\s<>"]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

qsizetype withoutTrailingPunctuation(const QString &text, qsizetype start, qsizetype length)
{
    static const QString punctuation = QStringLiteral(".,;:!?'\"");
    while (length > 0) {
        const QChar last = text[start + length - 1];
        if (punctuation.contains(last)) {
            --length;
            continue;
        }
        // A closing bracket belongs to the address only when the address opened it.
        const QChar open = last == u')' ? u'(' : last == u']' ? u'[' : last == u'}' ? u'{' : QChar();
        if (!open.isNull()) {
            const QStringView address(text.constData() + start, length);
            if (address.count(open) < address.count(last)) {
                --length;
                continue;
            }
        }
        break;
    }
    return length;
}

// from and to are offsets within the block, half-open. Any overlap with an anchor fragment counts,
// so an address partly inside an existing link is left alone.
bool hasAnchor(const QTextBlock &block, int from, int to)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        const int end = start + fragment.length();
        if (end > from && start < to && fragment.charFormat().isAnchor())
            return true;
    }
    return false;
}

// Parented to the browser, so it is deleted with it. It filters the viewport because a scroll
// area's mouse events arrive there.
class LinkClickWatch : public QObject
{
public:
    LinkClickWatch(QTextBrowser &text, std::function<void(const QUrl &)> clicked)
        : QObject(&text), m_text(text), m_viewport(text.viewport()), m_clicked(std::move(clicked))
    {
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared by address: while the text is destroyed, its viewport still has events and the
        // text is no text browser any more.
        if (watched != m_viewport)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton)
                m_pressed = m_text.anchorAt(mouse->position().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::RightButton)
                break;
            const QString released = m_text.anchorAt(mouse->position().toPoint());
            // Clearing the press on every right release keeps a later release from matching an old
            // press.
            const QString pressed = std::exchange(m_pressed, QString());
            if (!released.isEmpty() && released == pressed) {
                m_clicked(QUrl(released));
                // Consuming the release keeps the browser from acting on it as well.
                return true;
            }
            break;
        }
        case QEvent::ContextMenu: {
            // The right button on a link follows it instead.
            auto *menu = static_cast<QContextMenuEvent *>(event);
            // Only menus opened by the mouse over a link are suppressed; menus opened by the
            // keyboard still appear.
            if (menu->reason() == QContextMenuEvent::Mouse && !m_text.anchorAt(menu->pos()).isEmpty())
                return true;
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QTextBrowser &m_text;
    QObject *const m_viewport;
    std::function<void(const QUrl &)> m_clicked;
    QString m_pressed;
};

} // namespace

bool IsWebOrMailLink(const QUrl &link)
{
    // Any other scheme, file included, gives false. "http:foo" has no host, and a mailto whose
    // path is only blanks has no recipient.
    if (!link.isValid())
        return false;
    const QString scheme = link.scheme();
    if (scheme == u"http" || scheme == u"https")
        return !link.host().isEmpty();
    if (scheme == u"mailto")
        return !link.path().trimmed().isEmpty();
    return false;
}

QUrl LinkTarget(const QString &linkText)
{
    const QString text = linkText.trimmed();
    if (startsWithWww(text))
        return QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode);
    return QUrl(text, QUrl::TolerantMode);
}

bool FollowTextLink(QTextBrowser &text, Dialogs &dialogs, const QUrl &link)
{
    // A place inside the text.
    if (link.scheme().isEmpty() && link.host().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        text.scrollToAnchor(link.fragment());
        return false;
    }
    const QUrl target = link.scheme().isEmpty() ? LinkTarget(link.toString()) : link;
    if (!IsWebOrMailLink(target))
        return false;
    dialogs.shellOpen(target.toString(QUrl::FullyEncoded));
    return true;
}

int MarkWebAddresses(QTextDocument &doc, const QColor &linkColor)
{
    const QRegularExpression &pattern = webAddressPattern();
    // Undo is off while marking and restored afterwards, so the marking adds no undo steps.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    int marked = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Most paragraphs hold no address: a quick look first.
        if (!text.contains(QLatin1String("www."), Qt::CaseInsensitive)
            && !text.contains(QLatin1String("http"), Qt::CaseInsensitive)
            && !text.contains(QLatin1String("mailto:"), Qt::CaseInsensitive))
            continue;
        // Matches come from text read before the edits. Offsets stay valid because merging a
        // format never changes the text's length.
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype start = match.capturedStart();
            const qsizetype length = withoutTrailingPunctuation(text, start, match.capturedLength());
            const QString address = text.mid(start, length);
            if (!IsWebOrMailLink(LinkTarget(address)) || hasAnchor(block, int(start), int(start + length)))
                continue;
            QTextCharFormat link;
            link.setAnchor(true);
            link.setAnchorHref(startsWithWww(address) ? QStringLiteral("http://") + address : address);
            link.setFontUnderline(true);
            link.setForeground(linkColor);
            cursor.setPosition(block.position() + int(start));
            cursor.setPosition(block.position() + int(start + length), QTextCursor::KeepAnchor);
            // Merging keeps the existing font and size and adds only the link properties.
            cursor.mergeCharFormat(link);
            ++marked;
        }
    }
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    return marked;
}

void WatchLinkClicks(QTextBrowser &text, std::function<void(const QUrl &)> clicked)
{
    // Left clicks and Enter reach `clicked` through anchorClicked. The copy in the connection and
    // the moved one in the filter call the same function.
    text.setOpenLinks(false);
    text.setOpenExternalLinks(false);
    QObject::connect(&text, &QTextBrowser::anchorClicked, &text, clicked);
    new LinkClickWatch(text, std::move(clicked));
}
