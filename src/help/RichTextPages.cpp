#include "help/RichTextPages.h"

#include "help/HelpTopics.h"
#include "platform/ReportFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <cmath>
#include <utility>
#include <vector>

QString PageBreakMarker()
{
    return QStringLiteral("`") + QString(350, u'0') + QChar(0x00B4);
}

// Owns the part's document and answers its requests for pictures from the source's resources:
// a document asks its parent's loadResource(int, QUrl) for what it does not hold itself.
class RichTextPart::Resources : public QObject
{
    Q_OBJECT

public:
    explicit Resources(const QTextDocument &source) : m_source(source) {}

    Q_INVOKABLE QVariant loadResource(int type, const QUrl &name) { return m_source.resource(type, name); }

private:
    const QTextDocument &m_source;
};

namespace {

// The family to use instead of `family` (a metric twin of a usual Windows font), or empty when
// it stays.
QString twinOf(const QString &family)
{
    const QString resolved = ResolvedReportFamily(family);
    return resolved == family ? QString() : resolved;
}

QString firstFamily(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

void useFamilyTwins(QTextDocument &document)
{
    QFont base = document.defaultFont();
    const QString baseTwin = twinOf(base.family());
    if (!baseTwin.isEmpty()) {
        base.setFamilies({baseTwin});
        document.setDefaultFont(base);
    }

    struct Change
    {
        int from;
        int to;
        QString family;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString family = firstFamily(fragment.charFormat());
            if (family.isEmpty())
                continue;
            const QString twin = twinOf(family);
            if (twin.isEmpty())
                continue;
            const int from = fragment.position();
            const int to = from + fragment.length();
            if (!changes.empty() && changes.back().to == from && changes.back().family == twin)
                changes.back().to = to;
            else
                changes.push_back({from, to, twin});
        }
    }
    if (changes.empty())
        return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Change &change : changes) {
        cursor.setPosition(change.from);
        cursor.setPosition(change.to, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontFamilies(QStringList{change.family});
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

// A paragraph that is a heading: a heading level of its own, or every letter of it in the topic
// heading format.
bool isHeading(const QTextBlock &block)
{
    if (block.blockFormat().headingLevel() > 0)
        return true;
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.text().trimmed().isEmpty())
            continue;
        if (!IsTopicHeading(fragment.charFormat()))
            return false;
        any = true;
    }
    return any;
}

// The top of the paragraph's first line in the document, or -1 for a paragraph without lines.
qreal firstLineTop(const QTextBlock &block)
{
    const QTextLayout *lines = block.layout();
    if (!block.isVisible() || !lines || lines->lineCount() == 0)
        return -1;
    return lines->position().y() + lines->lineAt(0).y();
}

} // namespace

RichTextPart::RichTextPart(const QTextDocument &source, int from, int to)
    : m_resources(std::make_unique<Resources>(source)), m_document(new QTextDocument(m_resources.get()))
{
    m_document->setUndoRedoEnabled(false);
    QFont base = source.defaultFont();
    base.setPointSize(10);
    m_document->setDefaultFont(base);
    if (to > from) {
        // A cursor of our own only reads the source: its text, selection and caret stay.
        QTextCursor range(const_cast<QTextDocument *>(&source));
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        QTextCursor(m_document).insertFragment(range.selection());
    }
    useFamilyTwins(*m_document);
}

RichTextPart::~RichTextPart() = default;

RichTextPages::RichTextPages(QTextDocument &document, QPaintDevice *device, const QRectF &sheet,
                             const QRectF &textRect)
    : m_document(document), m_sheet(sheet), m_textRect(textRect),
      m_fits(textRect.width() >= 1 && textRect.height() >= 1)
{
    if (!m_fits)
        return;
    m_document.documentLayout()->setPaintDevice(device);
    m_document.setDocumentMargin(0);
    m_document.setUseDesignMetrics(true);
    m_document.setPageSize(m_textRect.size());
    keepHeadingsWithTheirText();
    m_pageCount = qMax(1, m_document.pageCount());
}

void RichTextPages::keepHeadingsWithTheirText()
{
    // A heading at the foot of a page whose text begins on the next page starts that page. A
    // moved heading moves the text after it, which may leave another heading at a foot: a few
    // passes settle it.
    constexpr int Passes = 8;
    const qreal height = m_textRect.height();
    // Half a pixel of leeway: a line moved to a page's top may stand a hair above it.
    const auto pageOf = [height](qreal y) { return std::floor((y + 0.5) / height); };
    for (int pass = 0; pass < Passes; ++pass) {
        m_document.documentLayout()->documentSize(); // the whole text laid out
        QList<QTextBlock> alone;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            if (!isHeading(block))
                continue;
            const qreal top = firstLineTop(block);
            if (top < 0)
                continue;
            const qreal page = pageOf(top);
            if (top - page * height < 1)
                continue; // already at the top of its page
            // Its text: the next paragraph that is not blank.
            QTextBlock text = block.next();
            while (text.isValid() && text.text().trimmed().isEmpty())
                text = text.next();
            const qreal textTop = text.isValid() ? firstLineTop(text) : -1;
            if (textTop >= 0 && pageOf(textTop) > page)
                alone.append(block);
        }
        if (alone.isEmpty())
            return;
        QTextBlockFormat breakBefore;
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // One change of the document: it is laid out again once, not once a heading.
        QTextCursor cursor(&m_document);
        cursor.beginEditBlock();
        for (const QTextBlock &block : std::as_const(alone)) {
            cursor.setPosition(block.position());
            cursor.mergeBlockFormat(breakBefore);
        }
        cursor.endEditBlock();
    }
}

QTextBlock RichTextPages::lastBlockFrom(qreal y) const
{
    // Paragraphs follow each other down the pages: a binary search finds the last that begins
    // at or above y.
    const QAbstractTextDocumentLayout *layout = m_document.documentLayout();
    int low = 0;
    int high = m_document.blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (layout->blockBoundingRect(m_document.findBlockByNumber(middle)).top() <= y)
            low = middle;
        else
            high = middle - 1;
    }
    return m_document.findBlockByNumber(low);
}

void RichTextPages::drawPage(QPainter &painter, int page) const
{
    if (!m_fits || page < 0 || page >= m_pageCount)
        return;
    QAbstractTextDocumentLayout *layout = m_document.documentLayout();
    const qreal height = m_textRect.height();
    painter.save();
    painter.translate(m_textRect.left(), m_textRect.top() - page * height);
    // This page's band of the text, as wide as the sheet, so that nothing of the next page shows.
    const QRectF band(m_sheet.left() - m_textRect.left(), page * height, m_sheet.width(), height);
    painter.setClipRect(band);
    // Lines that touch the band's edges from outside belong to the neighbouring pages.
    QRectF clip = band.adjusted(0, 0.5, 0, -0.5);

    // A paragraph that began on an earlier page reaches into this band: the layout would also
    // draw its last line of that page (clipped away, but still there as text). Its lines on this
    // page are drawn one by one, and the layout draws from the paragraph's end on.
    const QTextBlock hit = lastBlockFrom(clip.top());
    for (const QTextBlock &block : {hit.previous(), hit}) {
        if (!block.isValid() || !block.layout() || !block.isVisible())
            continue;
        const QTextLayout &lines = *block.layout();
        const QPointF origin = lines.position();
        const QRectF bounds = layout->blockBoundingRect(block) | lines.boundingRect().translated(origin);
        const QTextCursor at(block);
        if (bounds.top() >= clip.top() || bounds.bottom() <= clip.top() || at.currentTable()
            || at.currentFrame() != m_document.rootFrame())
            continue;
        painter.setPen(Qt::black);
        for (int i = 0; i < lines.lineCount(); ++i) {
            const QTextLine line = lines.lineAt(i);
            const qreal top = origin.y() + line.y();
            if (top >= clip.top() - 1 && top < clip.bottom())
                line.draw(&painter, origin);
        }
        clip.setTop(qMin(clip.bottom(), bounds.bottom() + 0.5));
    }

    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text without a colour of its own is black on paper, whatever the desktop's colours.
    context.palette.setColor(QPalette::Text, Qt::black);
    layout->draw(&painter, context);
    painter.restore();
}

#include "RichTextPages.moc"
