/*
 * Holds the recorded pages of a report with the fonts their text items name, announces each added
 * page and each status change, and estimates its memory use. A producer registers fonts with
 * fontIndex, then adds pages with addPage. Views listen to pageAvailable and read pages by index.
 * clear empties pages and fonts together, so font indices from an earlier run must not be used
 * after it. PaintReportPage plays a page back at any scale.
 */
#include "platform/ReportPageStore.h"

#include <QPainter>
#include <QSet>

ReportPageStore::ReportPageStore(QObject *parent) : QObject(parent) {}

ReportPageStore::~ReportPageStore() = default;

void ReportPageStore::setStatus(Status status)
{
    // An unchanged status emits nothing, so listeners see real changes only.
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

int ReportPageStore::fontIndex(const QFont &font)
{
    // A linear search by QFont equality: an equal font reuses its index, so each distinct font is
    // held once.
    const qsizetype found = m_fonts.indexOf(font);
    if (found >= 0)
        return int(found);
    m_fonts.append(font);
    return int(m_fonts.size() - 1);
}

void ReportPageStore::addPage(ReportPage page)
{
    m_pages.push_back(std::move(page));
    // Emitted after the page is stored, so a slot can already read it at pageCount() - 1.
    emit pageAvailable(pageCount());
}

void ReportPageStore::clear()
{
    m_pages.clear();
    m_fonts.clear();
    m_stopRequested = false;
    setStatus(Status::Ready);
}

qint64 ReportPageStore::approximateBytes() const
{
    // Capacities rather than sizes are counted, so space reserved but not used is included too.
    // The fonts are not counted.
    qint64 bytes = qint64(sizeof(*this)) + qint64(m_pages.capacity() * sizeof(ReportPage));
    // A picture shared by many pages (a heading's) is held once.
    QSet<qint64> images;
    for (const ReportPage &page : m_pages) {
        bytes += qint64(page.items.capacity() * sizeof(ReportPageItem));
        for (const ReportPageItem &item : page.items) {
            bytes += item.text.capacity() * qint64(sizeof(QChar));
            // Copies of one QImage share a cache key, so an image repeated on many pages adds its
            // bytes once.
            if (!item.image.isNull() && !images.contains(item.image.cacheKey())) {
                images.insert(item.image.cacheKey());
                bytes += item.image.sizeInBytes();
            }
        }
    }
    return bytes;
}

void PaintReportPage(QPainter &painter, const ReportPageStore &store, int index, const QRectF &target)
{
    const QSizeF paper = store.paperSizeUnits();
    // An index out of range, or an empty paper or target, draws nothing.
    if (index < 0 || index >= store.pageCount() || paper.isEmpty() || target.isEmpty())
        return;
    // The smaller ratio keeps the proportions. Example: A4 is 21000 x 29700 units; a 420 x 600
    // target gives min(0.02, 0.0202) = 0.02, so the sheet is 420 x 594, at the target's top left.
    const qreal scale = qMin(target.width() / paper.width(), target.height() / paper.height());
    const QRectF sheet(target.topLeft(), paper * scale);

    painter.save();
    painter.fillRect(sheet, Qt::white);
    // The sheet's clip intersects whatever clip the painter already has, such as an update
    // rectangle, so items never draw outside the sheet.
    painter.setClipRect(sheet, Qt::IntersectClip);
    painter.translate(sheet.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The clip's bounding box in page units after the transform. Text items outside it are
    // skipped; when it is empty, every text item is drawn. Lines and images are always drawn.
    const QRectF visible = painter.clipBoundingRect();
    int currentFont = -1;
    for (const ReportPageItem &item : store.page(index).items) {
        switch (item.kind) {
        case ReportPageItem::Kind::Text:
            if (!visible.isEmpty() && !visible.intersects(item.rect))
                break;
            // The font is set only when it changes, since items in a row usually share it.
            if (item.font != currentFont) {
                painter.setFont(store.font(item.font));
                currentFont = item.font;
            }
            painter.setPen(item.color.isValid() ? item.color : QColor(Qt::black));
            painter.drawText(item.rect, item.alignment | Qt::TextSingleLine, item.text);
            break;
        case ReportPageItem::Kind::Line:
            // The 0.2 mm pen is 20 units and scales with the page like everything else.
            painter.setPen(QPen(item.color.isValid() ? item.color : QColor(Qt::black), ReportMm(0.2)));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case ReportPageItem::Kind::Image:
            if (!item.image.isNull())
                painter.drawImage(item.rect, item.image);
            break;
        }
    }
    painter.restore();
}
