/*
 * Lays out the rows of a banded report onto pages and hands each finished page to a
 * ReportPageStore. BandReport holds the band definitions and the current Run. Each step builds a
 * BandReportLayout over that Run: per row it asks the need-data callback, renders every enabled
 * detail band into the Run's scratch items from the band's own top, then moves them onto the open
 * page. A page opens on the first row needing it, reserving footer room and placing headers and
 * headings, and closes on overflow or when the data ends. start must precede step.
 */
#include "platform/BandReport.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <deque>
#include <cmath>

namespace {

const QColor TextColor(Qt::black);
const QColor TopLineColor(0xC0, 0xC0, 0xC0);
// A picture's pixel is taken as 1/96 inch.
constexpr qreal UnitsPerImagePixel = 2540.0 / 96.0;
// The event loop gets a turn at least this often while rows are laid out.
constexpr int RowsBetweenEvents = 50;

// Every style member is compared, points exactly; styles equal here share one FontEntry in the
// run's cache, so repeated shrink steps reuse the same sizes.
bool SameStyle(const ReportFontStyle &a, const ReportFontStyle &b)
{
    return a.points == b.points && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
        && a.family == b.family;
}

// A font of the run: its index in the store and its measures, made once.
struct FontEntry
{
    ReportFontStyle style;
    QFont font;
    int index = 0;
    QFontMetricsF metrics{QFont()};
    qreal lineHeight = 0;
    // Advances of the Latin characters, measured one by one as they turn up (0 = not yet).
    std::array<qreal, 0x300> advances{};
    // Texts too wide for a room, as shown there.
    QHash<std::pair<QString, qreal>, QString> cut;

    // A width no smaller than the text's on the page, from the single advances (kerning only
    // ever narrows these fonts' Latin text); negative where that does not hold.
    qreal widthAtMost(const QString &text)
    {
        qreal width = 0;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            // Control characters and anything from 0x300 up have no slot, so the caller must
            // measure exactly.
            if (code < 0x20 || code >= advances.size())
                return -1;
            qreal &advance = advances[code];
            if (advance == 0)
                advance = qMax<qreal>(metrics.horizontalAdvance(c), 1e-6);
            width += advance;
        }
        // The 1 % is slack on top of the sum: advances 5 and 6 for "ab" give 11, returned as
        // 11.11.
        return width * 1.01;
    }

    // The text as it fits the width, cut with "…" when it is longer.
    QString fitted(const QString &text, qreal width)
    {
        // Three tiers, cheapest first: the cached bound fits; or the bound is unknown or at most
        // 10 % over and an exact measure fits; or else the elided text, cached per text and width.
        // With width 100, a bound of 105 gets measured, one of 120 goes to eliding.
        const qreal atMost = widthAtMost(text);
        if (atMost >= 0 && atMost <= width)
            return text;
        // A text far too long goes straight to eliding, which keeps it whole if it fits after all.
        if ((atMost < 0 || atMost <= width * 1.1) && metrics.horizontalAdvance(text) <= width)
            return text;
        const auto key = std::make_pair(text, width);
        auto found = cut.constFind(key);
        if (found != cut.constEnd())
            return *found;
        // The cache is emptied whole once it passes 4096 entries, which bounds its size over a
        // long run.
        if (cut.size() > 4096)
            cut.clear();
        return *cut.insert(key, metrics.elidedText(text, Qt::ElideRight, width));
    }
};

// The room's left edge and width in units, the band's right edge where no width is given.
std::pair<qreal, qreal> HorizontalRoom(const ReportField &field, qreal bandLeft, qreal bandWidth)
{
    // With no width the room runs to the band's right edge: a field 20 mm in on a 190 mm band gets
    // 170 mm. A negative width becomes 0.
    const qreal left = bandLeft + ReportMm(field.leftMm);
    const qreal width = field.widthMm > 0 ? ReportMm(field.widthMm) : bandWidth - ReportMm(field.leftMm);
    return {left, qMax<qreal>(0, width)};
}

int ItemAlignment(Qt::Alignment alignment)
{
    // Keeps only the horizontal flags and forces top: AlignRight | AlignVCenter becomes AlignRight
    // | AlignTop.
    return int((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

} // namespace

ReportField &ReportBand::addField(ReportField field)
{
    fields.push_back(std::move(field));
    return fields.back();
}

ReportField *ReportBand::field(const QString &name)
{
    for (ReportField &candidate : fields)
        if (candidate.name == name)
            return &candidate;
    return nullptr;
}

struct BandReport::Run
{
    // A QPointer, so a store deleted during the run reads as null and stepRun ends the run.
    QPointer<ReportPageStore> store;
    // Set from NextRunId in start; run compares it to notice that another run has taken over.
    quint64 id = 0;
    bool over = false;
    int rows = 0;

    bool pageOpen = false;
    ReportPage page;
    int pageNumber = 0;
    qreal y = 0;         // where the next band goes
    qreal bodyTop = 0;   // under the page header and the headings
    qreal footerTop = 0; // the body ends here

    std::deque<FontEntry> fonts; // entries stay where they are
    // A band as laid out, from its own top edge; reused.
    std::vector<ReportPageItem> bandItems;
};

BandReport::BandReport() = default;
BandReport::~BandReport() = default;

ReportBand &BandReport::addBand(const QString &name, ReportBand::Role role, qreal heightMm)
{
    // Bands are held by unique_ptr, so the returned reference survives later addBand calls.
    auto band = std::make_unique<ReportBand>();
    band->name = name;
    band->role = role;
    band->heightMm = heightMm;
    m_bands.push_back(std::move(band));
    return *m_bands.back();
}

ReportBand *BandReport::band(const QString &name)
{
    for (const auto &candidate : m_bands)
        if (candidate->name == name)
            return candidate.get();
    return nullptr;
}

ReportField *BandReport::field(const QString &name)
{
    for (const auto &candidate : m_bands)
        if (ReportField *found = candidate->field(name))
            return found;
    return nullptr;
}

void BandReport::setPaperSizeMm(const QSizeF &size) { m_paperSizeMm = size; }
void BandReport::setMarginMm(qreal margin) { m_marginMm = margin; }
qreal BandReport::bandWidthMm() const { return m_paperSizeMm.width() - 2 * m_marginMm; }
void BandReport::setNeedData(std::function<bool()> needData) { m_needData = std::move(needData); }

bool BandReport::running() const { return m_run && !m_run->over; }
int BandReport::rowsLaidOut() const { return m_run ? m_run->rows : 0; }

// The layout of a run's rows onto its pages.
class BandReportLayout
{
public:
    // Converts paper and margin from millimetres to report units once; a layout is built per step
    // and only borrows the run and bands, so all state between steps lives in the Run.
    BandReportLayout(BandReport::Run &run, const std::vector<std::unique_ptr<ReportBand>> &bands, QSizeF paperMm,
           qreal marginMm)
        : m_run(run), m_bands(bands), m_paper(paperMm * ReportUnitsPerMm), m_margin(ReportMm(marginMm)),
          m_bandWidth(m_paper.width() - 2 * m_margin)
    {
    }

    void layOutRow()
    {
        openPageIfNone();
        // Detail bands go in the order they were added; disabled ones are skipped for this row.
        for (const auto &band : m_bands)
            if (band->enabled && band->role == ReportBand::Role::Detail)
                placeBand(*band);
    }

    void closePage()
    {
        if (!m_run.pageOpen)
            return;
        // Footers stack downward from footerTop, which openPageIfNone set from their total height,
        // so they end at the bottom margin.
        qreal y = m_run.footerTop;
        for (const auto &band : m_bands) {
            if (!band->enabled || band->role != ReportBand::Role::PageFooter)
                continue;
            const qreal height = render(*band);
            appendBand(y);
            y += height;
        }
        m_run.pageOpen = false;
        // The page is moved out and the run's page reset; without a store the finished page is
        // dropped.
        ReportPage page = std::move(m_run.page);
        m_run.page = ReportPage();
        page.items.shrink_to_fit();
        if (m_run.store)
            m_run.store->addPage(std::move(page));
    }

private:
    FontEntry &fontFor(const ReportFontStyle &style)
    {
        for (FontEntry &entry : m_run.fonts)
            if (SameStyle(entry.style, style))
                return entry;
        const QFont font = ReportFont(style);
        QFontMetricsF metrics(font);
        const qreal lineHeight = metrics.height();
        // A new style is registered with the store once; without a store it gets index 0.
        const int index = m_run.store ? m_run.store->fontIndex(font) : 0;
        FontEntry &entry = m_run.fonts.emplace_back();
        entry.style = style;
        entry.font = font;
        entry.index = index;
        entry.metrics = metrics;
        entry.lineHeight = lineHeight;
        return entry;
    }

    void openPageIfNone()
    {
        if (m_run.pageOpen)
            return;
        m_run.pageOpen = true;
        m_run.page = ReportPage();
        // The number is raised before any band renders, so page-number fields in headers and
        // footers show the new page.
        ++m_run.pageNumber;

        qreal footerHeight = 0;
        for (const auto &band : m_bands)
            if (band->enabled && band->role == ReportBand::Role::PageFooter)
                footerHeight += render(*band);
        m_run.footerTop = m_paper.height() - m_margin - footerHeight;

        m_run.y = m_margin;
        // Page headers go first, then headings, whatever order the bands were added in.
        for (const ReportBand::Role role : {ReportBand::Role::PageHeader, ReportBand::Role::Heading}) {
            for (const auto &band : m_bands) {
                if (!band->enabled || band->role != role)
                    continue;
                const qreal height = render(*band);
                appendBand(m_run.y);
                m_run.y += height;
            }
        }
        m_run.bodyTop = m_run.y;
    }

    bool pageIsFresh() const { return m_run.y <= m_run.bodyTop; }

    void placeBand(const ReportBand &band)
    {
        qreal height = render(band);
        // On a page already holding rows, a band that would cross footerTop moves to a new page;
        // on a fresh page moving it would not help, so it stays.
        if (m_run.y + height > m_run.footerTop && !pageIsFresh()) {
            closePage();
            openPageIfNone();
            height = render(band); // its page number has changed
        }
        // A band that fits, or one with no items to cut, is placed whole; a tall band without
        // items just advances y.
        if (m_run.y + height <= m_run.footerTop || m_run.bandItems.empty()) {
            appendBand(m_run.y);
            m_run.y += height;
            return;
        }
        // Taller than a whole page: cut between its items onto as many pages as it takes,
        // each part under the headings of its page.
        std::vector<ReportPageItem> items = std::move(m_run.bandItems);
        m_run.bandItems.clear();
        std::stable_sort(items.begin(), items.end(),
                         [](const ReportPageItem &a, const ReportPageItem &b) { return a.rect.top() < b.rect.top(); });
        qreal firstTop = height;
        for (const ReportPageItem &item : items)
            firstTop = qMin(firstTop, itemTop(item));
        // The space above the band's first item is kept above each later part too.
        const qreal padding = qMax<qreal>(0, firstTop);
        size_t next = 0;
        qreal from = 0; // the band's own offset the part starts at
        qreal lead = 0; // the space above the part's first item
        while (next < items.size()) {
            const qreal room = m_run.footerTop - m_run.y;
            size_t end = next;
            qreal bottom = from;
            while (end < items.size()) {
                const qreal itemEnd = itemBottom(items[end]);
                // end > next puts at least one item on every page, so an item taller than the room
                // still gets placed and the loop always advances. Example: items spanning 0–600
                // and 800–1400 with room 1000 give a first part of one item; the second moves to
                // the next page with from = 800.
                if (end > next && itemEnd - from + lead > room)
                    break;
                bottom = qMax(bottom, itemEnd);
                ++end;
            }
            const bool last = end == items.size();
            for (size_t i = next; i < end; ++i) {
                ReportPageItem item = items[i];
                item.rect.translate(0, m_run.y + lead - from);
                m_run.page.items.push_back(std::move(item));
            }
            if (last) {
                // The last part advances y past whichever is lower, the band's own bottom or its
                // last item, both measured from `from`.
                m_run.y += qMax(lead + height - from, lead + bottom - from);
                break;
            }
            closePage();
            openPageIfNone();
            next = end;
            from = itemTop(items[next]);
            lead = padding;
        }
    }

    static qreal itemTop(const ReportPageItem &item)
    {
        // A line's rect is built from two points and may have its top below its bottom, so the
        // ends are ordered here.
        return item.kind == ReportPageItem::Kind::Line ? qMin(item.rect.top(), item.rect.bottom()) : item.rect.top();
    }
    static qreal itemBottom(const ReportPageItem &item)
    {
        return item.kind == ReportPageItem::Kind::Line ? qMax(item.rect.top(), item.rect.bottom())
                                                       : item.rect.bottom();
    }

    // Moves the band's items onto the page, `top` being the band's top edge there.
    void appendBand(qreal top)
    {
        for (ReportPageItem &item : m_run.bandItems) {
            // Items were laid out from the band's top, so shifting by `top` places them; clearing
            // leaves the scratch empty for the next render.
            item.rect.translate(0, top);
            m_run.page.items.push_back(std::move(item));
        }
        m_run.bandItems.clear();
    }

    // Lays the band out into the run's band items from its own top edge; gives its height.
    qreal render(const ReportBand &band)
    {
        std::vector<ReportPageItem> &items = m_run.bandItems;
        items.clear();
        qreal height = ReportMm(band.heightMm);
        if (band.topLine) {
            ReportPageItem line;
            line.kind = ReportPageItem::Kind::Line;
            line.rect = QRectF(QPointF(m_margin, 0), QPointF(m_margin + m_bandWidth, 0));
            line.color = TopLineColor;
            items.push_back(std::move(line));
        }
        for (const ReportField &field : band.fields) {
            switch (field.kind) {
            case ReportField::Kind::Text:
                addText(field, field.text);
                break;
            case ReportField::Kind::PageNumber:
                addText(field, QString::number(m_run.pageNumber));
                break;
            case ReportField::Kind::Memo:
                // Only a memo can make the band taller than its set height.
                height = qMax(height, addMemo(field, ReportMm(band.heightMm)));
                break;
            case ReportField::Kind::Image:
                addImage(field);
                break;
            }
        }
        return height;
    }

    void addText(const ReportField &field, const QString &text)
    {
        if (text.isEmpty())
            return;
        const auto [roomLeft, roomWidth] = HorizontalRoom(field, m_margin, m_bandWidth);
        FontEntry &full = fontFor(field.font);
        FontEntry *fitting = &full;
        const qreal quickWidth = full.widthAtMost(text);
        // Shrinking is tried only when the cached bound does not prove a fit, and the loop runs
        // only if the exact full width is too wide.
        if (field.shrinkToFit && (quickWidth < 0 || quickWidth > roomWidth)) {
            const qreal width = full.metrics.horizontalAdvance(text);
            // Smaller in steps of 5 %, so that a report holds few sizes of a font.
            for (int percent = 95; width > roomWidth && percent >= 60; percent -= 5) {
                // Stops at the first size whose exact width fits; if none does down to 60 %, the
                // 60 % font stays and fitted cuts the text. Example: full width 1000 in a room of
                // 900 tries 95 % and, if widths scale with size, stops at 90 %.
                ReportFontStyle smaller = field.font;
                smaller.points = field.font.points * percent / 100.0;
                // The deque keeps earlier entries in place, so `full` stays valid as new sizes are
                // added.
                fitting = &fontFor(smaller);
                if (fitting->metrics.horizontalAdvance(text) <= roomWidth)
                    break;
            }
        }
        FontEntry &font = *fitting;
        QString shown = font.fitted(text, roomWidth);
        if (shown.isEmpty())
            return;
        // The item is the whole room; the text is aligned in it when drawn.
        ReportPageItem item;
        item.kind = ReportPageItem::Kind::Text;
        // A smaller size keeps the base line of the full one.
        const qreal drop = full.metrics.ascent() - font.metrics.ascent();
        item.rect = QRectF(roomLeft, ReportMm(field.topMm) + drop, roomWidth, font.lineHeight);
        item.text = std::move(shown);
        item.font = font.index;
        item.alignment = ItemAlignment(field.alignment);
        item.color = TextColor;
        m_run.bandItems.push_back(std::move(item));
    }

    // Gives the height the band needs for the memo.
    qreal addMemo(const ReportField &field, qreal bandHeight)
    {
        const FontEntry &font = fontFor(field.font);
        const auto [roomLeft, roomWidth] = HorizontalRoom(field, m_margin, m_bandWidth);
        const qreal top = ReportMm(field.topMm);
        int lineCount = 0;
        // Each '\n' starts a paragraph wrapped on its own; blank lines still take a line's height
        // but make no item.
        if (!field.text.isEmpty()) {
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            const QStringList paragraphs = field.text.split(QLatin1Char('\n'));
            for (const QString &paragraph : paragraphs) {
                for (const QString &line : wrap(paragraph, font.font, option, roomWidth)) {
                    const qreal y = top + lineCount * font.lineHeight;
                    ++lineCount;
                    if (line.isEmpty())
                        continue;
                    ReportPageItem item;
                    item.kind = ReportPageItem::Kind::Text;
                    item.rect = QRectF(roomLeft, y, roomWidth, font.lineHeight);
                    item.text = line;
                    item.font = font.index;
                    item.alignment = ItemAlignment(field.alignment);
                    item.color = TextColor;
                    m_run.bandItems.push_back(std::move(item));
                }
            }
        }
        const qreal spare = bandHeight - top - font.lineHeight;
        return qMax(bandHeight, top + lineCount * font.lineHeight + spare);
    }

    static QStringList wrap(const QString &paragraph, const QFont &font, const QTextOption &option, qreal width)
    {
        // An empty paragraph yields one empty line, so blank lines keep their height.
        if (paragraph.isEmpty())
            return {QString()};
        QStringList lines;
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString text = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces where the line broke are dropped, so right-aligned lines end at the
            // room's edge.
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            lines.append(text);
        }
        layout.endLayout();
        return lines;
    }

    void addImage(const ReportField &field)
    {
        if (field.image.isNull())
            return;
        const auto [roomLeft, roomWidth] = HorizontalRoom(field, m_margin, m_bandWidth);
        const QRectF room(roomLeft, ReportMm(field.topMm), roomWidth, qMax<qreal>(0, ReportMm(field.heightMm)));
        // A 96 × 48 pixel picture is 2540 × 1270 units; a 1000 × 1000 room scales it down to 1000
        // × 500, sitting 250 below the room's top. Pictures are never enlarged.
        QSizeF size = QSizeF(field.image.size()) * UnitsPerImagePixel;
        if (size.width() > room.width() || size.height() > room.height())
            size.scale(room.size(), Qt::KeepAspectRatio);
        // A room of zero width or height leaves nothing to draw, and no item is made.
        if (size.isEmpty())
            return;
        ReportPageItem item;
        item.kind = ReportPageItem::Kind::Image;
        item.rect = QRectF(room.left() + (room.width() - size.width()) / 2,
                           room.top() + (room.height() - size.height()) / 2, size.width(), size.height());
        item.image = field.image;
        m_run.bandItems.push_back(std::move(item));
    }

    BandReport::Run &m_run;
    const std::vector<std::unique_ptr<ReportBand>> &m_bands;
    QSizeF m_paper;
    qreal m_margin;
    qreal m_bandWidth;
};

namespace {

quint64 NextRunId()
{
    static quint64 id = 0;
    return ++id;
}

} // namespace

void BandReport::start(ReportPageStore &store)
{
    // The need-data callback can call start inside a step; stepRun still holds a reference to the
    // old Run, so it is retired rather than freed. With no step running, the assignment below
    // frees it.
    if (m_run && m_stepDepth > 0) {
        // A step of the old run is still on the stack: it ends there, away from any store.
        m_run->over = true;
        m_run->store = nullptr;
        m_retiredRuns.push_back(std::move(m_run));
    }
    m_run = std::make_unique<Run>();
    m_run->store = &store;
    m_run->id = NextRunId();
    store.clear();
    store.setPaperSizeMm(m_paperSizeMm);
    store.setStatus(ReportPageStore::Status::Busy);
}

bool BandReport::step(int rows)
{
    if (!running())
        return false;
    // Counts nested steps; retired runs are freed only when the outermost returns, once no stepRun
    // can still reference them.
    ++m_stepDepth;
    const bool more = stepRun(*m_run, rows);
    if (--m_stepDepth == 0)
        m_retiredRuns.clear();
    return more;
}

bool BandReport::stepRun(Run &run, int rows)
{
    BandReportLayout layout(run, m_bands, m_paperSizeMm, m_marginMm);
    for (int i = 0; i < rows; ++i) {
        if (run.over || !run.store) {
            run.over = true;
            return false;
        }
        if (run.store->stopRequested()) {
            // The open page stays unfinished and is dropped.
            run.pageOpen = false;
            run.page = ReportPage();
            run.over = true;
            run.store->setStatus(ReportPageStore::Status::Finished);
            return false;
        }
        // No callback or no further row: the last page is closed with its footers and the store
        // finished.
        if (!m_needData || !m_needData()) {
            layout.closePage();
            run.over = true;
            if (run.store)
                run.store->setStatus(ReportPageStore::Status::Finished);
            return false;
        }
        // Checked again because the callback may have started a new run, retiring this one, or
        // deleted the store.
        if (run.over || !run.store) {
            run.over = true;
            return false;
        }
        ++run.rows;
        layout.layOutRow();
    }
    return !run.over;
}

void BandReport::runAll(ReportPageStore &store)
{
    start(store);
    while (step(RowsBetweenEvents)) {
    }
}

void BandReport::run(ReportPageStore &store, const Progress &progress, qint64 expectedRows)
{
    ProgressSteps steps(progress, expectedRows);
    start(store);
    // Compared after each step and each event turn, which shows whether a newer run has replaced
    // this one.
    const quint64 id = m_run->id;
    QPointer<ReportPageStore> target(&store);
    int pagesSeen = 0;
    int rowsSeen = 0;
    for (;;) {
        // One row per step, so page and row counts can be checked after each row.
        const bool more = step(1);
        // A run started from within the event loop replaces this one.
        if (!m_run || m_run->id != id)
            break;
        const int pages = target ? target->pageCount() : 0;
        // Yields when a page was stored, every 50 rows, and once at the end, where progress
        // reaches the final row count before leaving.
        if (!more || pages != pagesSeen || m_run->rows - rowsSeen >= RowsBetweenEvents) {
            pagesSeen = pages;
            rowsSeen = m_run->rows;
            steps.reach(rowsSeen);
            if (!more)
                break;
            QCoreApplication::processEvents();
            if (!m_run || m_run->id != id)
                break;
        }
    }
    // When a newer run writes to a different store, this store would otherwise stay busy; a
    // replacement writing to the same store leaves its status alone.
    if (target && target->status() == ReportPageStore::Status::Busy && (!m_run || m_run->store != target))
        target->setStatus(ReportPageStore::Status::Finished);
    steps.finish();
}
