/*
 * Shows one page of a ReportPageStore at a zoom percentage, inside a scroll area. An inner
 * PageWidget is sized to the page at that zoom plus a gap, and paints the page through
 * PaintReportPage. The store is held through a QPointer: the view moves to page 1 as soon as a
 * first page arrives, passes pageAvailable on, and goes blank when the store is destroyed.
 * resizePage is the one place that sizes the inner widget; it collapses the widget while there is
 * no store or no page.
 */
#include "platform/ReportPageView.h"

#include "platform/ReportPageStore.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

// Zoom bounds, in percent.
constexpr int MinZoom = 10;
constexpr int MaxZoom = 300;
// Room around the sheet, in pixels.
constexpr int PageGap = 8;

// Falls back to A4 when there is no store or the paper is empty, so the zoom arithmetic never
// divides by zero.
QSizeF paperMm(const ReportPageStore *store)
{
    const QSizeF size = store ? store->paperSizeMm() : QSizeF(210.0, 297.0);
    return size.isEmpty() ? QSizeF(210.0, 297.0) : size;
}

} // namespace

// The sheet with its gap; paints only the part the viewport shows.
class ReportPageView::PageWidget : public QWidget
{
public:
    explicit PageWidget(ReportPageView *view) : QWidget(view), m_view(view)
    {
        // The widget does not fill its gap, so what lies behind it shows around the sheet.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ReportPageStore *store = m_view->store();
        // Page numbers count from 1 and 0 means none; that gives index -1, which paints nothing.
        const int index = m_view->pageNumber() - 1;
        if (!store || index < 0 || index >= store->pageCount())
            return;
        QPainter painter(this);
        painter.setClipRect(event->rect());
        // The widget is sized to the page plus the gap, so the sheet rectangle has the page's
        // proportions and PaintReportPage fills it exactly.
        const QRect sheet = rect().adjusted(PageGap, PageGap, -PageGap, -PageGap);
        // A thin shadow lifts the sheet from the background.
        painter.fillRect(sheet.translated(2, 2), palette().color(QPalette::Dark));
        PaintReportPage(painter, *store, index, QRectF(sheet));
    }

private:
    ReportPageView *m_view;
};

// The page widget is a child of the view and is destroyed with it.
ReportPageView::ReportPageView(QWidget *parent) : QScrollArea(parent), m_pageWidget(new PageWidget(this))
{
    setObjectName(QStringLiteral("QRPreview"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    setAlignment(Qt::AlignCenter);
    // The widget keeps its own size, so the scroll ranges follow the zoom rather than the
    // viewport.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Button);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setWidget(m_pageWidget);
    resizePage();
}

ReportPageView::~ReportPageView() = default;

void ReportPageView::setStore(ReportPageStore *store)
{
    if (m_store == store)
        return;
    // Only this view's connections to the old store are removed.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_page = 0;
    if (m_store) {
        // The first page arriving while nothing is shown switches to page 1; showPage then
        // resizes, because it is coming from empty.
        connect(m_store, &ReportPageStore::pageAvailable, this, [this](int count) {
            if (m_page == 0 && count > 0)
                showPage(1);
            emit pageAvailable(count);
        });
        // By now the QPointer reads null, so resizePage collapses the widget.
        connect(m_store, &QObject::destroyed, this, [this] {
            m_page = 0;
            resizePage();
        });
        // A store that already has pages opens at page 1.
        if (m_store->pageCount() > 0)
            m_page = 1;
    }
    resizePage();
}

int ReportPageView::pageCount() const
{
    return m_store ? m_store->pageCount() : 0;
}

bool ReportPageView::showPage(int number)
{
    if (number < 1 || number > pageCount())
        return false;
    if (number == m_page)
        return true;
    // Going from no page to a page changes the widget's size; between pages only the contents
    // change, so a repaint is enough.
    const bool wasEmpty = m_page == 0;
    m_page = number;
    if (wasEmpty)
        resizePage();
    else
        m_pageWidget->update();
    return true;
}

void ReportPageView::setZoom(int percent)
{
    // Example: 5 is raised to 10 and 500 is lowered to 300. A value that equals the current zoom
    // after clamping does nothing.
    percent = qBound(MinZoom, percent, MaxZoom);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    resizePage();
}

QSize ReportPageView::pageSizeAt(int percent) const
{
    const QSizeF mm = paperMm(m_store);
    // Millimetres to inches to pixels at the screen's logical DPI. Example: 210 mm at 96 dpi and
    // 100% is 210 / 25.4 * 96 = 793.7, rounded to 794.
    return QSize(int(std::lround(mm.width() / 25.4 * logicalDpiX() * percent / 100.0)),
                 int(std::lround(mm.height() / 25.4 * logicalDpiY() * percent / 100.0)));
}

void ReportPageView::zoomToFit()
{
    // The gap on both sides is left out of the room. Example: room 600 x 800 against 794 x 1123 at
    // 100% gives min(0.756, 0.712), floored to 71%. Flooring keeps the page inside the room, and
    // setZoom still clamps the result.
    const QSize room = maximumViewportSize() - QSize(2 * PageGap, 2 * PageGap);
    const QSize full = pageSizeAt(100);
    const qreal factor = qMin(qreal(room.width()) / full.width(), qreal(room.height()) / full.height());
    setZoom(int(std::floor(factor * 100.0)));
}

void ReportPageView::zoomToWidth()
{
    const int room = maximumViewportSize().width() - 2 * PageGap;
    // Only the width is fitted; the height is left to the vertical scroll bar.
    setZoom(int(std::floor(qreal(room) / pageSizeAt(100).width() * 100.0)));
}

void ReportPageView::resizePage()
{
    if (!m_store || m_page == 0) {
        // With nothing to show, the widget shrinks to nothing so the scroll bars have no range.
        m_pageWidget->resize(0, 0);
        m_pageWidget->update();
        return;
    }
    m_pageWidget->resize(pageSizeAt(m_zoom) + QSize(2 * PageGap, 2 * PageGap));
    m_pageWidget->update();
}
