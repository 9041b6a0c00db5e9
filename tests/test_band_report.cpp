/*
 * Drives BandReport through whole runs into a ReportPageStore and checks the laid-out pages item
 * by item: page counts, row order, positions, text cutting, memo wrapping, image fitting,
 * stopping, runs nested in the event loop, PDF printing and font swapping. Each test builds a
 * Fixture whose needData callback hands out numbered rows, runs the report with runAll, run or
 * start and step, then reads the stored pages back with TextItems and RowOf. Expected positions
 * are sums of the millimetre constants below passed through ReportMm, so a changed band height or
 * margin moves every expectation. PrintReportPages and PaintReportPage are then used on the
 * finished store.
 */
#include "platform/BandReport.h"
#include "platform/ReportFonts.h"
#include "platform/ReportPageStore.h"
#include "platform/ReportPrinting.h"
#include "support/PdfFile.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QPageRanges>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Page geometry in millimetres that every expectation is built from; the band heights must match
// the bands Fixture adds. BodyTop works out as 10 + 11.4 + 8 = 29.4 and FooterTop as 297 − 10 −
// 10.6 = 276.4, which leaves 247 mm for rows.
constexpr qreal Margin = 10;
constexpr qreal PaperHeight = 297;
constexpr qreal HeaderHeight = 11.4;
constexpr qreal HeadingHeight = 8.0;
constexpr qreal FooterHeight = 10.6;
constexpr qreal FieldTop = 2.1;
constexpr qreal BodyTop = Margin + HeaderHeight + HeadingHeight;
constexpr qreal FooterTop = PaperHeight - Margin - FooterHeight;

// Compares report units, not millimetres, so a millimetre amount must go through ReportMm before
// it is compared here.
bool Near(qreal a, qreal b) { return std::abs(a - b) < 0.5; } // within 0.005 mm

// Every text field sits FieldTop below its band's top; a width of 0 leaves the width open, and
// textInRoom expects such a field to reach the band's right edge.
ReportField TextField(const QString &name, qreal left, qreal width = 0, Qt::Alignment alignment = Qt::AlignLeft)
{
    ReportField field;
    field.name = name;
    field.leftMm = left;
    field.topMm = FieldTop;
    field.widthMm = width;
    field.alignment = alignment;
    return field;
}

// A report like the lists print: a title, a heading, one row band and a numbered footer.
// Row r shows "Row r"; the heading shows the row that was asked for last.
struct Fixture
{
    BandReport report;
    ReportBand *detail = nullptr;
    // rows is how many rows needData hands out and next how many it has handed out so far;
    // resetting next to 0 and changing rows lets the same report run again.
    int rows = 0;
    int next = 0;
    std::function<void()> eachRow; // more of a row's data, after the row's own

    explicit Fixture(int rowCount, qreal detailHeight = 8.5) : rows(rowCount)
    {
        // These heights must equal HeaderHeight, HeadingHeight and FooterHeight, since BodyTop and
        // FooterTop assume them.
        report.addBand("header", ReportBand::Role::PageHeader, HeaderHeight)
            .addField(TextField("title", 0, 0, Qt::AlignHCenter))
            .text = "Title";
        report.addBand("heading", ReportBand::Role::Heading, HeadingHeight).addField(TextField("headingText", 2.1));
        detail = &report.addBand("detail", ReportBand::Role::Detail, detailHeight);
        // topLine gives each row a rule; pagesAndRows expects exactly one grey line, 190 mm wide,
        // per row on a page.
        detail->topLine = true;
        detail->addField(TextField("cell", 2.1));
        ReportBand &footer = report.addBand("footer", ReportBand::Role::PageFooter, FooterHeight);
        footer.addField(TextField("pageLabel", 166.7)).text = "Sheet";
        // The page number's text comes from the run, not from needData, so it is the only item on
        // a page that is digits alone.
        ReportField number = TextField("pageNumber", 181.5, 5.6);
        number.kind = ReportField::Kind::PageNumber;
        footer.addField(number);
        // Called once per row: returns false once all rows are out, otherwise advances next and
        // writes that row into the heading and cell fields before eachRow adds more. With rows 2
        // the calls set Row 1, then Row 2, then return false.
        report.setNeedData([this] {
            if (next >= rows)
                return false;
            ++next;
            report.field("headingText")->text = QString("Heading %1").arg(next);
            report.field("cell")->text = QString("Row %1").arg(next);
            if (eachRow)
                eachRow();
            return true;
        });
    }
};

// The pattern is anchored at both ends and grouped, so "\\d+" finds only the page number and not
// "Row 12", and alternatives such as "(Row|Note) \\d+" still work.
QList<const ReportPageItem *> TextItems(const ReportPage &page, const QString &pattern)
{
    const QRegularExpression expression(QString("^(%1)$").arg(pattern));
    QList<const ReportPageItem *> found;
    for (const ReportPageItem &item : page.items)
        if (item.kind == ReportPageItem::Kind::Text && expression.match(item.text).hasMatch())
            found.append(&item);
    return found;
}

int RowOf(const ReportPageItem *item) { return item->text.section(' ', 1).toInt(); }

// Line height in the units the store uses, taken from the same QFont that ReportFont builds for
// layout.
qreal LineHeight(const ReportFontStyle &style) { return QFontMetricsF(ReportFont(style)).height(); }

// Whole rows that fit between BodyTop and FooterTop: 247 / 8.5 gives 29, and 247 / 23 gives 10.
int RowsPerPage(qreal detailHeight) { return int(std::floor((FooterTop - BodyTop) / detailHeight)); }

} // namespace

// Qt Test runs each private slot as a test; a slot with a matching _data slot runs once for each
// row added there.
class BandReportTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndRows_data();
    void pagesAndRows();
    void headingsAndLateBands_data();
    void headingsAndLateBands();
    void textInRoom_data();
    void textInRoom();
    void memoGrowsAndWraps();
    void memoLongerThanPages_data();
    void memoLongerThanPages();
    void imageInRoom_data();
    void imageInRoom();
    void approximateBytes();
    void stopMidRun_data();
    void stopMidRun();
    void runKeepsEventsGoing();
    void storeGoneDuringRun_data();
    void storeGoneDuringRun();
    void runStartedFromEventLoop();
    void printToPdf_data();
    void printToPdf();
    void printingToAFile();
    void reportFonts_data();
    void reportFonts();
};

void BandReportTest::pagesAndRows_data()
{
    QTest::addColumn<qreal>("detailHeight");
    QTest::addColumn<int>("rows");
    // perPage is 29, so the cases are 0, 1, 29, 30 and 89 rows; the taller case is 21 rows at 10 a
    // page.
    const int perPage = RowsPerPage(8.5);
    QTest::newRow("no rows") << 8.5 << 0;
    QTest::newRow("one row") << 8.5 << 1;
    QTest::newRow("a page full") << 8.5 << perPage;
    QTest::newRow("one row over") << 8.5 << perPage + 1;
    QTest::newRow("three and a bit pages") << 8.5 << 3 * perPage + 2;
    QTest::newRow("taller rows") << 23.0 << 2 * RowsPerPage(23.0) + 1;
}

void BandReportTest::pagesAndRows()
{
    QFETCH(qreal, detailHeight);
    QFETCH(int, rows);
    Fixture fixture(rows, detailHeight);
    ReportPageStore store;
    QSignalSpy available(&store, &ReportPageStore::pageAvailable);
    // runAll lays out every row before it returns; pageAvailable must fire once per page, carrying
    // the page count so far.
    fixture.report.runAll(store);

    const int perPage = RowsPerPage(detailHeight);
    // Ceiling division: 89 rows at 29 a page give 4 pages, and 0 rows give 0 pages, so the no-rows
    // case expects a Finished store with no pages.
    const int pages = (rows + perPage - 1) / perPage;
    QCOMPARE(store.status(), ReportPageStore::Status::Finished);
    QCOMPARE(store.pageCount(), pages);
    QCOMPARE(fixture.report.rowsLaidOut(), rows);
    QCOMPARE(available.count(), pages);
    for (int i = 0; i < available.count(); ++i)
        QCOMPARE(available.at(i).at(0).toInt(), i + 1);

    int expectedRow = 1;
    for (int p = 0; p < pages; ++p) {
        const ReportPage &page = store.page(p);
        QCOMPARE(TextItems(page, "Title").size(), 1);
        QCOMPARE(TextItems(page, "Heading \\d+").size(), 1);
        QCOMPARE(TextItems(page, "Sheet").size(), 1);
        const auto number = TextItems(page, "\\d+");
        QCOMPARE(number.size(), 1);
        QCOMPARE(number.first()->text, QString::number(p + 1));
        // The page number lies at the footer band's top plus the field offset, 276.4 + 2.1 mm.
        QVERIFY(Near(number.first()->rect.top(), ReportMm(FooterTop + FieldTop)));

        const auto cells = TextItems(page, "Row \\d+");
        // Every page but the last is full; the last holds what is left, for example 89 − 3 × 29 =
        // 2 rows.
        QCOMPARE(cells.size(), qMin(perPage, rows - p * perPage));
        int lines = 0;
        for (const ReportPageItem &item : page.items)
            if (item.kind == ReportPageItem::Kind::Line) {
                QCOMPARE(item.color, QColor("#C0C0C0"));
                QVERIFY(Near(item.rect.width(), ReportMm(190)));
                ++lines;
            }
        // One top line per row on the page, and no other band draws a line.
        QCOMPARE(lines, cells.size());
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(RowOf(cells.at(i)), expectedRow++);
            // Row i of a page starts i whole row heights below BodyTop, and no row crosses into
            // the footer.
            QVERIFY(Near(cells.at(i)->rect.top(), ReportMm(BodyTop + i * detailHeight + FieldTop)));
            QVERIFY(cells.at(i)->rect.bottom() <= ReportMm(FooterTop));
        }
    }
    // Every row appeared exactly once and in order across all pages.
    QCOMPARE(expectedRow, rows + 1);
}

void BandReportTest::headingsAndLateBands_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstNoteRow");
    const int perPage = RowsPerPage(8.5);
    // With 29 a page: 58 rows with notes from row 1; 34 rows with a note on row 34 only; 87 rows
    // with notes from row 29.
    QTest::newRow("from the first row") << 2 * perPage << 1;
    QTest::newRow("the last row only") << perPage + 5 << perPage + 5;
    QTest::newRow("from the middle") << 3 * perPage << perPage;
}

void BandReportTest::headingsAndLateBands()
{
    QFETCH(int, rows);
    QFETCH(int, firstNoteRow);
    Fixture fixture(rows);
    // A second Detail band, off at first, so no note prints until eachRow turns it on.
    ReportBand &note = fixture.report.addBand("note", ReportBand::Role::Detail, 8.5);
    note.enabled = false;
    note.addField(TextField("noteText", 50));
    // The note band turns on at its row and stays on.
    fixture.eachRow = [&] {
        if (fixture.next == firstNoteRow)
            note.enabled = true;
        // The note text is set for every row but shows only once the band is on.
        fixture.report.field("noteText")->text = QString("Note %1").arg(fixture.next);
    };
    ReportPageStore store;
    fixture.report.runAll(store);
    QVERIFY(store.pageCount() > 1);

    QList<int> notes;
    for (int p = 0; p < store.pageCount(); ++p) {
        const ReportPage &page = store.page(p);
        // The heading shows what the row had set when the page opened: the row of the page's
        // first band (a row's second band may be the first on a page).
        const auto bands = TextItems(page, "(Row|Note) \\d+");
        // Each page holds at least one row or note, so bands.first() exists.
        QVERIFY(!bands.isEmpty());
        const auto heading = TextItems(page, "Heading \\d+");
        QCOMPARE(heading.size(), 1);
        QCOMPARE(RowOf(heading.first()), RowOf(bands.first()));
        for (const ReportPageItem *item : TextItems(page, "Note \\d+")) {
            notes.append(RowOf(item));
            QVERIFY(item->rect.bottom() <= ReportMm(FooterTop));
        }
    }
    // Notes gathered over all pages show each row from firstNoteRow to the last exactly once, so a
    // note moved to the next page is neither lost nor printed twice.
    QCOMPARE(notes.size(), rows - firstNoteRow + 1);
    for (int i = 0; i < notes.size(); ++i)
        QCOMPARE(notes.at(i), firstNoteRow + i);
}

void BandReportTest::textInRoom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("cut");
    // A 30 mm room at 12 points: the short text fits in every alignment and the long one must be
    // cut; with width 0 the room runs to the band's edge, and the repeated text is too long even
    // for that.
    const QString longText = "A comment far longer than the room it has on the page";
    const QString shortText = "12345";
    const qreal room = 30;
    QTest::newRow("left, fits") << shortText << room << int(Qt::AlignLeft) << false;
    QTest::newRow("right, fits") << shortText << room << int(Qt::AlignRight) << false;
    QTest::newRow("centred, fits") << shortText << room << int(Qt::AlignHCenter) << false;
    QTest::newRow("left, cut") << longText << room << int(Qt::AlignLeft) << true;
    QTest::newRow("right, cut") << longText << room << int(Qt::AlignRight) << true;
    QTest::newRow("centred, cut") << longText << room << int(Qt::AlignHCenter) << true;
    QTest::newRow("no width: to the band's edge, right") << shortText << 0.0 << int(Qt::AlignRight) << false;
    QTest::newRow("no width: long text cut at the band's edge") << longText.repeated(4) << 0.0
                                                                 << int(Qt::AlignLeft) << true;
}

void BandReportTest::textInRoom()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(int, alignment);
    QFETCH(bool, cut);
    const qreal left = 40;
    Fixture fixture(1);
    // The probe is later picked out by its font index, which relies on no fixture field using this
    // 12-point style.
    ReportField field = TextField("probe", left, width, Qt::Alignment(alignment));
    field.font.points = 12;
    field.text = text;
    fixture.detail->addField(field);
    ReportPageStore store;
    fixture.report.runAll(store);
    QCOMPARE(store.pageCount(), 1);

    const qreal roomLeft = ReportMm(Margin + left);
    // With no width the room runs from the field's left to the band's right edge at Margin + 190
    // mm.
    const qreal roomRight = width > 0 ? ReportMm(Margin + left + width) : ReportMm(Margin + 190);
    const int font = store.fontIndex(ReportFont(field.font));
    const ReportPageItem *item = nullptr;
    for (const ReportPageItem &candidate : store.page(0).items)
        if (candidate.kind == ReportPageItem::Kind::Text && candidate.font == font)
            item = &candidate;
    QVERIFY(item);
    QVERIFY(Near(item->rect.left(), roomLeft));
    QVERIFY(Near(item->rect.right(), roomRight));
    QVERIFY(Near(item->rect.top(), ReportMm(BodyTop + FieldTop)));
    // The stored item keeps the field's horizontal alignment, so painting places the text within
    // its rect.
    QCOMPARE(item->alignment & Qt::AlignHorizontal_Mask, alignment);
    const QFontMetricsF metrics(store.font(item->font));
    // The stored text, cut or not, fits the room as measured with the store's own font.
    QVERIFY(metrics.horizontalAdvance(item->text) <= roomRight - roomLeft);
    if (cut) {
        // A cut text ends in an ellipsis (QChar 0x2026) after a leading part of the full text.
        QVERIFY(item->text.endsWith(QChar(0x2026)));
        QVERIFY(item->text.size() < text.size());
        QVERIFY(text.startsWith(item->text.chopped(1)));
        // Not cut shorter than it has to be: one more character does not fit.
        const QString longer = text.left(item->text.size()) + QChar(0x2026);
        QVERIFY(metrics.horizontalAdvance(longer) > roomRight - roomLeft);
    } else {
        QCOMPARE(item->text, text);
    }

    // As drawn, at 0.1 mm a pixel: the ink stays in the room and sits at its side.
    const qreal scale = 0.1;
    const QRectF room(roomLeft, item->rect.top(), roomRight - roomLeft, item->rect.height());
    // Paints at 0.1 pixel per unit, covering the room plus 20 pixels (2 mm) on each side, so ink
    // outside the room would be caught; only the strip of the text's height is drawn.
    const QRect area = QRectF(room.left() * scale - 20, room.top() * scale, room.width() * scale + 40,
                              room.height() * scale).toAlignedRect();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The target is the whole paper at this scale, moved by the area's origin, so only the
        // room's region lands in the image.
        PaintReportPage(painter, store, 0,
                        QRectF(QPointF(-area.left(), -area.top()), store.paperSizeUnits() * scale));
    }
    int inkLeft = image.width();
    int inkRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
            }
    QVERIFY(inkRight >= 0);
    const qreal inkStart = inkLeft + area.left();
    // One past the last ink column, turned back into page pixels by adding the area's left edge.
    const qreal inkEnd = inkRight + 1 + area.left();
    QVERIFY(inkStart >= room.left() * scale);
    QVERIFY(inkEnd <= room.right() * scale);
    const qreal slack = 10; // 1 mm: the glyphs' own side bearings
    // Each alignment is checked against its own side within the slack: right text ends near the
    // room's right, centred text centres on the room's middle, left text starts near its left.
    if (alignment & Qt::AlignRight)
        QVERIFY2(inkEnd >= room.right() * scale - slack, qPrintable(QString::number(inkEnd)));
    else if (alignment & Qt::AlignHCenter)
        QVERIFY(std::abs((inkStart + inkEnd) / 2 - room.center().x() * scale) < slack);
    else
        QVERIFY(inkStart <= room.left() * scale + slack);
}

void BandReportTest::memoGrowsAndWraps()
{
    // Two rows, each followed by a memo band: one paragraph wrapped in a narrow room, and a
    // short second paragraph. The row after the memo starts under its last line plus the spare.
    Fixture fixture(2);
    // 10.6 mm is the memo band's height for one line; each further memo line makes it taller.
    ReportBand &memoBand = fixture.report.addBand("memoBand", ReportBand::Role::Detail, 10.6);
    ReportField memo = TextField("memo", 2.1, 40);
    memo.kind = ReportField::Kind::Memo;
    memo.font.points = 12;
    const QString paragraph = "the quick brown fox jumps over the lazy dog and keeps running along the river bank";
    memo.text = paragraph + "\nend";
    memoBand.addField(memo);
    ReportPageStore store;
    fixture.report.runAll(store);
    QCOMPARE(store.pageCount(), 1);

    const int memoFont = store.fontIndex(ReportFont(memo.font));
    QStringList lines;
    QList<qreal> tops;
    for (const ReportPageItem &item : store.page(0).items)
        if (item.kind == ReportPageItem::Kind::Text && item.font == memoFont) {
            // Each memo line stays inside the 40 mm room, both by its rect and by its measured
            // width.
            QVERIFY(item.rect.left() >= ReportMm(Margin + 2.1) - 0.01);
            QVERIFY(item.rect.right() <= ReportMm(Margin + 2.1 + 40) + 0.01);
            QVERIFY(QFontMetricsF(store.font(memoFont)).horizontalAdvance(item.text) <= ReportMm(40) + 0.01);
            lines.append(item.text);
            tops.append(item.rect.top());
        }
    // Both rows print the same memo, so the memo lines split into two equal halves in order.
    QCOMPARE(lines.size() % 2, 0);
    const QStringList once = lines.mid(0, lines.size() / 2);
    QVERIFY(once.size() > 2); // wrapped
    QCOMPARE(once.last(), QString("end"));
    // Joining the lines with single spaces rebuilds the paragraph, so wrapping breaks only between
    // words and loses none, while the newline puts "end" on a line of its own.
    QCOMPARE(once.mid(0, once.size() - 1).join(' '), paragraph);
    QCOMPARE(lines.mid(once.size()), once);

    const qreal lineHeight = LineHeight(memo.font);
    for (int i = 1; i < once.size(); ++i)
        QVERIFY(Near(tops.at(i) - tops.at(i - 1), lineHeight));
    // Band height is 10.6 mm plus one line height per line after the first; five lines, for
    // example, add four line heights. The second row starts the 8.5 mm row plus this below the
    // first.
    const qreal memoHeight = qMax(ReportMm(10.6), ReportMm(10.6) + (once.size() - 1) * lineHeight);
    const auto cells = TextItems(store.page(0), "Row \\d+");
    QCOMPARE(cells.size(), 2);
    QVERIFY(Near(cells.at(1)->rect.top() - cells.at(0)->rect.top(), ReportMm(8.5) + memoHeight));
}

void BandReportTest::memoLongerThanPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("memoLines");
    // 60 lines of a 12-point memo after one row, and 150 lines after 27 rows, a page less two
    // rows.
    QTest::newRow("one row, two pages of memo") << 1 << 60;
    QTest::newRow("a page of rows, then five pages of memo") << RowsPerPage(8.5) - 2 << 150;
}

void BandReportTest::memoLongerThanPages()
{
    QFETCH(int, rows);
    QFETCH(int, memoLines);
    Fixture fixture(rows);
    ReportBand &memoBand = fixture.report.addBand("memoBand", ReportBand::Role::Detail, 10.6);
    memoBand.enabled = false;
    ReportField memo = TextField("memo", 2.1);
    memo.kind = ReportField::Kind::Memo;
    memo.font.points = 12;
    QStringList text;
    for (int i = 1; i <= memoLines; ++i)
        text.append(QString("Line %1").arg(i));
    memo.text = text.join('\n');
    memoBand.addField(memo);
    // The memo follows the last row only.
    fixture.eachRow = [&] { memoBand.enabled = fixture.next == rows; };
    ReportPageStore store;
    fixture.report.runAll(store);

    const qreal lineHeight = LineHeight(memo.font);
    // A lower bound only: the memo's lines stacked in full 247 mm bodies, ignoring the rows above
    // them.
    const int minimumPages = int(std::ceil(memoLines * lineHeight / ReportMm(FooterTop - BodyTop)));
    QVERIFY(store.pageCount() >= minimumPages);
    QList<int> seen;
    int rowsSeen = 0;
    for (int p = 0; p < store.pageCount(); ++p) {
        const ReportPage &page = store.page(p);
        QCOMPARE(TextItems(page, "Title").size(), 1);
        QCOMPARE(TextItems(page, "Heading \\d+").size(), 1);
        const auto number = TextItems(page, "\\d+");
        QCOMPARE(number.size(), 1);
        QCOMPARE(number.first()->text, QString::number(p + 1));
        rowsSeen += TextItems(page, "Row \\d+").size();
        for (const ReportPageItem *item : TextItems(page, "Line \\d+")) {
            // Memo lines carried over to later pages stay in the body, below the heading and above
            // the footer.
            QVERIFY(item->rect.top() >= ReportMm(BodyTop) - 0.01);
            QVERIFY(item->rect.bottom() <= ReportMm(FooterTop) + 0.01);
            seen.append(RowOf(item));
        }
    }
    QCOMPARE(rowsSeen, rows);
    // Each memo line appears once and in order, so none is dropped or repeated at a page break.
    QCOMPARE(seen.size(), memoLines);
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen.at(i), i + 1);
}

void BandReportTest::imageInRoom_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("expectedMm");
    // The expectations: an image that fits keeps its pixel size at 25.4/96 mm a pixel, one that
    // does not is scaled down keeping its shape.
    const qreal mmPerPixel = 25.4 / 96;
    // The room is 23.3 x 16.9 mm.
    QTest::newRow("smaller: own size") << QSize(40, 30) << QSizeF(40 * mmPerPixel, 30 * mmPerPixel);
    // 176 × 44 pixels would be about 46.6 mm wide, so it takes the room's 23.3 mm width and a
    // quarter of that in height.
    QTest::newRow("too wide: to the width") << QSize(176, 44) << QSizeF(23.3, 23.3 / 4);
    // 50 × 100 pixels would be about 26.5 mm high, over 16.9 mm, so it takes the room's height and
    // half that in width.
    QTest::newRow("too high: to the height") << QSize(50, 100) << QSizeF(16.9 / 2, 16.9);
    // A null image produces no image item at all.
    QTest::newRow("null: nothing") << QSize() << QSizeF();
}

void BandReportTest::imageInRoom()
{
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, expectedMm);
    Fixture fixture(1);
    ReportField picture;
    picture.name = "picture";
    picture.kind = ReportField::Kind::Image;
    picture.leftMm = 2.1;
    picture.topMm = 1.9;
    picture.widthMm = 23.3;
    picture.heightMm = 16.9;
    if (pixels.isValid()) {
        picture.image = QImage(pixels, QImage::Format_RGB32);
        picture.image.fill(Qt::red);
    }
    // The row grows to 20 mm so the room, 1.9 + 16.9 mm down, fits within the row band.
    fixture.detail->heightMm = 20;
    fixture.detail->addField(picture);
    ReportPageStore store;
    fixture.report.runAll(store);
    QCOMPARE(store.pageCount(), 1);

    QList<const ReportPageItem *> images;
    for (const ReportPageItem &item : store.page(0).items)
        if (item.kind == ReportPageItem::Kind::Image)
            images.append(&item);
    if (expectedMm.isEmpty()) {
        QVERIFY(images.isEmpty());
        return;
    }
    QCOMPARE(images.size(), 1);
    const QRectF rect = images.first()->rect;
    QVERIFY(Near(rect.width(), ReportMm(expectedMm.width())));
    QVERIFY(Near(rect.height(), ReportMm(expectedMm.height())));
    // The image is centred in its room both ways, whatever size it ends up.
    const QPointF roomCentre(ReportMm(Margin + 2.1 + 23.3 / 2), ReportMm(BodyTop + 1.9 + 16.9 / 2));
    QVERIFY(Near(rect.center().x(), roomCentre.x()));
    QVERIFY(Near(rect.center().y(), roomCentre.y()));
    // The item keeps the source image at its full pixel size; only its rect is scaled.
    QCOMPARE(images.first()->image.size(), pixels);
}

void BandReportTest::approximateBytes()
{
    // A large picture in the heading of three pages, held once.
    Fixture fixture(3 * RowsPerPage(8.5));
    // An unnamed picture in the heading, so it shows on each of the three pages.
    ReportField picture;
    picture.kind = ReportField::Kind::Image;
    picture.widthMm = 5;
    picture.heightMm = 5;
    // 1000 × 1000 pixels at 4 bytes each is 4,000,000 bytes.
    picture.image = QImage(1000, 1000, QImage::Format_RGB32);
    picture.image.fill(Qt::blue);
    fixture.report.band("heading")->addField(picture);
    ReportPageStore store;
    fixture.report.runAll(store);
    QCOMPARE(store.pageCount(), 3);

    qint64 itemBytes = 0;
    for (int p = 0; p < store.pageCount(); ++p)
        for (const ReportPageItem &item : store.page(p).items)
            itemBytes += qint64(sizeof(ReportPageItem)) + item.text.size() * qint64(sizeof(QChar));
    const qint64 bytes = store.approximateBytes();
    // At least the image once plus each item's struct and text, yet under twice the image, so the
    // three headings count one shared image.
    QVERIFY(bytes >= picture.image.sizeInBytes() + itemBytes);
    QVERIFY(bytes < 2 * picture.image.sizeInBytes());
}

void BandReportTest::stopMidRun_data()
{
    QTest::addColumn<int>("stopAtPage");
    QTest::newRow("after the first page") << 1;
    QTest::newRow("after the third page") << 3;
}

void BandReportTest::stopMidRun()
{
    QFETCH(int, stopAtPage);
    // 290 rows, ten pages if left alone.
    Fixture fixture(10 * RowsPerPage(8.5));
    ReportPageStore store;
    // requestStop comes from the pageAvailable handler as a page is done; the run then keeps
    // exactly stopAtPage pages.
    connect(&store, &ReportPageStore::pageAvailable, &store, [&store, stopAtPage](int count) {
        if (count == stopAtPage)
            store.requestStop();
    });
    // start only begins a run: the store is Busy, and rows are laid out by repeated step calls,
    // each returning true while work remains.
    fixture.report.start(store);
    QCOMPARE(store.status(), ReportPageStore::Status::Busy);
    QVERIFY(fixture.report.running());
    int steps = 0;
    while (fixture.report.step(7))
        ++steps;
    QVERIFY(steps > 0);
    QVERIFY(!fixture.report.running());
    // Once a run has ended, step keeps returning false.
    QVERIFY(!fixture.report.step(7));
    QCOMPARE(store.pageCount(), stopAtPage);
    QCOMPARE(store.status(), ReportPageStore::Status::Finished);
    QVERIFY(fixture.report.rowsLaidOut() < fixture.rows);
    // The pages kept are whole: each has its footer.
    for (int p = 0; p < store.pageCount(); ++p)
        QCOMPARE(TextItems(store.page(p), "Sheet").size(), 1);

    // A new run into the same store starts afresh.
    fixture.next = 0;
    // With next reset and rows 3, a new run into the same store replaces the stopped pages instead
    // of adding to them.
    fixture.rows = 3;
    fixture.report.runAll(store);
    QCOMPARE(store.pageCount(), 1);
    QCOMPARE(TextItems(store.page(0), "Row \\d+").size(), 3);
}

void BandReportTest::runKeepsEventsGoing()
{
    // 117 rows: four full pages of 29 and one row on a fifth.
    const int rows = 4 * RowsPerPage(8.5) + 1;
    Fixture fixture(rows);
    ReportPageStore store;
    QList<int> pagesWhenEventsRan;
    // A timer event is handled only when the run lets the event loop go on.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, &ticker, [&] { pagesWhenEventsRan.append(store.pageCount()); });
    // A zero-interval timer fires whenever the event loop runs, recording how many pages existed
    // then.
    ticker.start(0);
    QList<qint64> positions;
    qint64 range = 0;
    // ProgressCurrentRange as last leaves the range unchanged and ProgressRangeOnly as position
    // sets only the range; the range must end equal to the row count passed as the last argument.
    fixture.report.run(
        store,
        [&](qint64 position, qint64 last) {
            if (last != ProgressCurrentRange)
                range = last;
            if (position != ProgressRangeOnly)
                positions.append(position);
        },
        rows);
    ticker.stop();
    QCOMPARE(store.status(), ReportPageStore::Status::Finished);
    QCOMPARE(store.pageCount(), 5);
    QCOMPARE(range, qint64(rows));
    QVERIFY(!positions.isEmpty());
    // Progress ends at the row count and never goes back.
    QCOMPARE(positions.last(), qint64(rows));
    for (int i = 1; i < positions.size(); ++i)
        QVERIFY(positions.at(i) >= positions.at(i - 1));
    // Events ran while pages were still being laid out.
    QVERIFY(!pagesWhenEventsRan.isEmpty());
    // The first tick came before the last page was stored.
    QVERIFY(pagesWhenEventsRan.first() < store.pageCount());
}

void BandReportTest::storeGoneDuringRun_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("stop asked from the event loop") << false;
    QTest::newRow("store destroyed from the event loop") << true;
}

void BandReportTest::storeGoneDuringRun()
{
    QFETCH(bool, destroy);
    Fixture fixture(10 * RowsPerPage(8.5));
    // QPointer turns null when the store is deleted, so the test can tell afterwards whether it is
    // gone.
    QPointer<ReportPageStore> store = new ReportPageStore;
    // Asked while the run goes on, once the event loop gets its turn.
    connect(store, &ReportPageStore::pageAvailable, store, [&store, destroy](int count) {
        if (count == 2)
            QTimer::singleShot(0, [&store, destroy] {
                if (destroy)
                    delete store.data();
                else
                    store->requestStop();
            });
    });
    // run must return either way, no longer running and with rows left over.
    fixture.report.run(*store, {}, fixture.rows);
    QVERIFY(!fixture.report.running());
    QVERIFY(fixture.report.rowsLaidOut() < fixture.rows);
    QCOMPARE(store.isNull(), destroy);
    if (!destroy) {
        QCOMPARE(store->status(), ReportPageStore::Status::Finished);
        // The stop asked after page 2 takes effect before a third page is stored.
        QCOMPARE(store->pageCount(), 2);
        // The store was made with new and has no parent, so the test deletes it.
        delete store.data();
    }
}

void BandReportTest::runStartedFromEventLoop()
{
    const int perPage = RowsPerPage(8.5);
    // 174 rows, six pages if left alone.
    Fixture fixture(6 * perPage);
    ReportPageStore first;
    ReportPageStore second;
    bool started = false;
    connect(&first, &ReportPageStore::pageAvailable, &first, [&](int count) {
        // started makes sure the second run is begun only once.
        if (count != 2 || started)
            return;
        started = true;
        // Runs once the event loop gets its turn, in the middle of the first run.
        QTimer::singleShot(0, &second, [&] {
            // The nested run shares the fixture: it resets next and sets rows to 30, so the second
            // store gets a page of 29 rows and then one of 1.
            fixture.next = 0;
            fixture.rows = perPage + 1;
            fixture.report.runAll(second);
        });
    });
    fixture.report.run(first, {}, fixture.rows);
    QVERIFY(started);
    QCOMPARE(second.status(), ReportPageStore::Status::Finished);
    QCOMPARE(second.pageCount(), 2);
    QCOMPARE(TextItems(second.page(1), "Row \\d+").size(), 1);
    QCOMPARE(first.status(), ReportPageStore::Status::Finished);
    // When the outer run resumes, next already equals rows, so needData returns false and the
    // first store ends early, Finished with fewer than six pages.
    QVERIFY(first.pageCount() >= 2);
    QVERIFY(first.pageCount() < 6);
}

void BandReportTest::printToPdf_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("pages"); // as typed in the printer dialog; empty: all pages
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QList<int>>("sheets"); // the report page on each printed sheet
    // Four report pages: copies and collation set the sheet order, a range past page 4 is clamped,
    // and a range wholly past it prints nothing.
    QTest::newRow("all pages") << 1 << true << "" << false << QList<int>{1, 2, 3, 4};
    QTest::newRow("two copies of pages 2 to 3, collated") << 2 << true << "2-3" << false << QList<int>{2, 3, 2, 3};
    QTest::newRow("two copies of pages 2 to 3, not collated") << 2 << false << "2-3" << false << QList<int>{2, 2, 3, 3};
    QTest::newRow("pages with a gap") << 1 << true << "1,3-4" << false << QList<int>{1, 3, 4};
    QTest::newRow("range beyond the pages is clamped") << 1 << true << "3-9" << false << QList<int>{3, 4};
    QTest::newRow("range wholly beyond: nothing") << 2 << true << "6-9" << false << QList<int>{};
    QTest::newRow("landscape sheets") << 1 << true << "1-2" << true << QList<int>{1, 2};
}

void BandReportTest::printToPdf()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, pages);
    QFETCH(bool, landscape);
    QFETCH(QList<int>, sheets);
    const int perPage = RowsPerPage(8.5);
    Fixture fixture(3 * perPage + 2);
    ReportPageStore store;
    // The store's title becomes the printer's document name.
    store.setTitle("Records of Player 1");
    fixture.report.runAll(store);
    QCOMPARE(store.pageCount(), 4);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("report.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!pages.isEmpty()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(pages));
    }
    // PrintReportPages returns true even when the range selects no page; then no file is written.
    QVERIFY(PrintReportPages(store, printer));
    QCOMPARE(printer.docName(), store.title());
    if (sheets.isEmpty()) {
        QVERIFY(!QFile::exists(file));
        return;
    }
    QCOMPARE(PdfFile::pageCount(file), sheets.size());
    // Sheet size in PDF points: 595 × 842 in portrait, swapped in landscape.
    QCOMPARE(PdfFile::pageSize(file), landscape ? QSize(842, 595) : QSize(595, 842));
    for (int i = 0; i < sheets.size(); ++i) {
        const QString text = PdfFile::text(file, i + 1);
        // Report page n starts with row (n − 1) × 29 + 1 and the row before it must be absent, so
        // each sheet shows that page and not a neighbour.
        const int firstRow = (sheets.at(i) - 1) * perPage + 1;
        QVERIFY2(text.contains("Title"), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QString("\\bRow %1\\b").arg(firstRow))), qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression(QString("\\bRow %1\\b").arg(firstRow - 1))), qPrintable(text));
        // The footer label and page number name the report page on each sheet.
        QVERIFY2(text.contains(QRegularExpression(QString("\\bSheet\\s+%1\\b").arg(sheets.at(i)))), qPrintable(text));
    }
}

void BandReportTest::printingToAFile()
{
    Fixture fixture(1);
    ReportPageStore store;
    fixture.report.runAll(store);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A folder that does not exist makes printing fail and leaves nothing in the directory.
    printer.setOutputFileName(dir.filePath("missing/folder/report.pdf"));
    QVERIFY(!PrintReportPages(store, printer));
    QVERIFY(QDir(dir.path()).isEmpty());

    // A file printed over is replaced whole, and nothing is left beside it.
    const QString path = dir.filePath("report.pdf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    printer.setOutputFileName(path);
    QVERIFY(PrintReportPages(store, printer));
    QFile printed(path);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // The file now starts with the PDF header instead of the older text.
    QVERIFY(printed.read(5) == "%PDF-");
    // Only the printed file is in the folder, so nothing is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
}

void BandReportTest::reportFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    // Each family is paired with the twin that ReportFont is expected to use when the named family
    // is absent; other names pass through unchanged.
    QTest::newRow("Arial 8") << "Arial" << "Liberation Sans" << 8.0 << false;
    QTest::newRow("Arial 14 bold") << "Arial" << "Liberation Sans" << 14.0 << true;
    QTest::newRow("Arial Narrow 8") << "Arial Narrow" << "Liberation Sans Narrow" << 8.0 << false;
    QTest::newRow("other names as they are") << "Liberation Serif" << "Liberation Serif" << 12.0 << false;
}

void BandReportTest::reportFonts()
{
    QFETCH(QString, family);
    QFETCH(QString, twin);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    const QStringList installed = QFontDatabase::families();
    // Skipped where the named family itself is installed, since no swap then happens, and where
    // the twin is missing.
    if (installed.contains(family) && family != twin)
        QSKIP("the font itself is installed");
    if (!installed.contains(twin))
        QSKIP("the Liberation fonts are needed");
    ReportFontStyle style;
    style.family = family;
    style.points = points;
    style.bold = bold;
    // Underline is set to check that it reaches the QFont while italic stays off.
    style.underline = true;
    const QFont font = ReportFont(style);
    QCOMPARE(ResolvedReportFamily(family), twin);
    QCOMPARE(QFontInfo(font).family(), twin);
    // Pixel size is the point size in hundredths of a millimetre: 8 pt gives 8 × 2540 / 72 ≈
    // 282.2, rounded to 282.
    QCOMPARE(font.pixelSize(), int(std::lround(points * 2540 / 72)));
    QCOMPARE(font.hintingPreference(), QFont::PreferNoHinting);
    QCOMPARE(font.bold(), bold);
    QVERIFY(font.underline());
    QVERIFY(!font.italic());
}

QTEST_MAIN(BandReportTest)
#include "test_band_report.moc"
