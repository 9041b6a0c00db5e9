// The charts of the Statistics page built from small figures, drawn as pictures, saved as PNG
// files through the shared save dialog and laid out on a printed page.
#include "platform/ReportPageStore.h"
#include "platform/SharedFileDialog.h"
#include "reports/PictureReport.h"
#include "statistics/ChartOutput.h"
#include "statistics/GameFigures.h"
#include "statistics/PlayerFigures.h"
#include "statistics/StatisticsCharts.h"
#include "store/AppError.h"
#include "store/DateNumber.h"
#include "support/PdfFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QApplication>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QDir>
#include <QImageReader>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTest>
#include <QValueAxis>

#include <memory>

namespace {

// Turns "points/date number" texts into records. Each text splits at every '/', and a missing part
// becomes an empty string, so "70/" gives a record with no date and "bad/40000" keeps "bad" as its
// points text. The comment is always empty.
QList<StoredRecord> recordsOf(const QStringList &texts)
{
    QList<StoredRecord> records;
    for (const QString &text : texts) {
        const QStringList parts = text.split(u'/');
        records.append({parts.value(0), parts.value(1), QString()});
    }
    return records;
}

// Finds a chart series by its object name and casts it to T. The first series with that name
// decides: if it is of another type, qobject_cast yields null instead of looking further. Null
// also means no series had the name, which the callers catch with QVERIFY.
template<typename T>
T *seriesNamed(QChart &chart, const char *name)
{
    for (QAbstractSeries *series : chart.series())
        if (series->objectName() == QLatin1String(name))
            return qobject_cast<T *>(series);
    return nullptr;
}

// The same lookup as seriesNamed, over the chart's axes, so a missing axis or an axis of another
// type gives null.
template<typename T>
T *axisNamed(QChart &chart, const char *name)
{
    for (QAbstractAxis *axis : chart.axes())
        if (axis->objectName() == QLatin1String(name))
            return qobject_cast<T *>(axis);
    return nullptr;
}

// The points chart puts dates on x as milliseconds since the epoch. This truncates x to whole
// milliseconds and reads the day in local time.
QDate dateAt(qreal x)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(x)).date();
}

// Texts for the points chart: an empty first text, then "Points" and "Date", then the name the
// best marker carries, which gamePointsSeries checks.
GameChartTexts gameTexts()
{
    return {QString(), QStringLiteral("Points"), QStringLiteral("Date"), QStringLiteral("Best record")};
}

// Light enough that ReadableOnWhite must change it, which the line colour checks rely on.
const QColor Pastel(255, 255, 153); // the first default category colour
// Index k holds category k + 1. The names and colours run in the same order, and the first colour
// equals Pastel.
const std::array<QString, 5> CategoryNames{"Board", "Cards", "Dice", "Pub", "Sport"};
const std::array<QColor, 5> CategoryColors{QColor(255, 255, 153), QColor(40, 90, 160), QColor(200, 0, 0),
                                           QColor(0, 120, 0), QColor(90, 90, 90)};

// Builds activity buckets starting at first, with counts[k] holding category k + 1 per bucket. The
// unit stays at the struct's default, and activityTimeAxis sets it afterwards.
ActivityBuckets monthsFrom(QDate first, std::array<std::vector<int>, 5> counts)
{
    ActivityBuckets buckets;
    buckets.first = first;
    buckets.perCategory = std::move(counts);
    return buckets;
}

} // namespace

// QTEST_MAIN runs the private slots in the order declared. Each slot ending in _data fills the
// table of rows that its namesake without the suffix runs once per row.
class StatisticsChartsTest : public QObject
{
    Q_OBJECT

private slots:
    void gamePointsSeries();
    void gameChartAxesHoldEveryPoint_data();
    void gameChartAxesHoldEveryPoint();
    void activityBarsPerCategory();
    void activityTimeAxis_data();
    void activityTimeAxis();
    void readableOnWhite();
    void fitToWidth();
    void pictureOfChart();
    void savePngThroughSharedDialog();
    void savePngCannotCreate_data();
    void savePngCannotCreate();
    void chartPageLayout();
    void chartPagePrintsToPdf();
};

// Of the six records, "70/" has no date and "bad/40000" has no number, so four points are drawn.
// Sorted by date they read 80 on 40001 and -60 on 40003, then 90 and 80 both on 40005 in stored
// order. The best, 90, is the third point.
void StatisticsChartsTest::gamePointsSeries()
{
    const GameFigures figures =
        ComputeGameFigures(recordsOf({"90/40005", "80/40001", "80/40005", "70/", "bad/40000", "-60/40003"}));
    std::unique_ptr<QChart> chart(MakeGamePointsChart(PointsOverTime(figures), Pastel, gameTexts()));
    auto *line = seriesNamed<QLineSeries>(*chart, "PointsLine");
    auto *markers = seriesNamed<QScatterSeries>(*chart, "PointsMarkers");
    auto *best = seriesNamed<QScatterSeries>(*chart, "BestMarker");
    QVERIFY(line && markers && best);

    // One point per record with a number and a date, by date.
    const QList<QPointF> points = line->points();
    // The marker series carries exactly the line's points, so each drawn point gets a marker.
    QCOMPARE(points, markers->points());
    QCOMPARE(points.size(), 4);
    QList<int> values;
    QList<QDate> dates;
    for (const QPointF &point : points) {
        values.append(int(point.y()));
        dates.append(dateAt(point.x()));
    }
    QCOMPARE(values, (QList<int>{80, -60, 90, 80}));
    const QDate d1 = DateNumber::toDate(40001), d3 = DateNumber::toDate(40003), d5 = DateNumber::toDate(40005);
    QCOMPARE(dates, (QList<QDate>{d1, d3, d5, d5}));
    QCOMPARE(best->points().size(), 1);
    // The best marker holds one point, the third one traced above, and takes its name from
    // gameTexts.
    QCOMPARE(best->points().front(), points[2]);
    QCOMPARE(best->name(), QStringLiteral("Best record"));
    QCOMPARE(best->markerShape(), QScatterSeries::MarkerShapeStar);

    // The category's colour fills the markers; the line takes a shade that shows on white.
    QCOMPARE(markers->brush().color(), Pastel);
    QCOMPARE(line->pen().color(), ReadableOnWhite(Pastel));
    // Guards the check above: were Pastel already dark enough, ReadableOnWhite could return it as
    // is and the line would match the markers.
    QVERIFY(line->pen().color() != Pastel);
}

// Each row pushes the axis ranges to an edge: one point, two equal points on one day, a span from
// -1000 to over a hundred million, and no points at all. Every case must still give ranges whose
// minimum lies below the maximum.
void StatisticsChartsTest::gameChartAxesHoldEveryPoint_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::newRow("one record") << QStringList{"50/40000"};
    QTest::newRow("one day, equal points") << QStringList{"7/40000", "7/40000"};
    QTest::newRow("negative and large") << QStringList{"-1000/40000", "123456789/45000"};
    QTest::newRow("none") << QStringList{};
}

// The strict comparisons demand a margin around the data, so no point lies on an axis edge. With
// no records the loop does not run and only the non-empty ranges are checked.
void StatisticsChartsTest::gameChartAxesHoldEveryPoint()
{
    QFETCH(QStringList, records);
    std::unique_ptr<QChart> chart(
        MakeGamePointsChart(PointsOverTime(ComputeGameFigures(recordsOf(records))), Pastel, gameTexts()));
    auto *dates = axisNamed<QDateTimeAxis>(*chart, "DateAxis");
    auto *values = axisNamed<QValueAxis>(*chart, "PointsAxis");
    QVERIFY(dates && values);
    QVERIFY(dates->min() < dates->max());
    QVERIFY(values->min() < values->max());
    for (const QPointF &point : seriesNamed<QLineSeries>(*chart, "PointsLine")->points()) {
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(point.x()));
        QVERIFY(dates->min() < when && when < dates->max());
        QVERIFY(values->min() < point.y() && point.y() < values->max());
    }
}

// Builds an activity chart from hand-made buckets and checks which bar sets appear, their colours
// and values, and the records axis.
void StatisticsChartsTest::activityBarsPerCategory()
{
    // Three months of counts starting November 2010 for five categories; only the first and third
    // categories have any records.
    const ActivityBuckets buckets =
        monthsFrom(QDate(2010, 11, 1), {std::vector<int>{1, 0, 2}, {0, 0, 0}, {0, 3, 1}, {0, 0, 0}, {0, 0, 0}});
    ActivityChartTexts texts{QStringLiteral("Records per month"), QStringLiteral("Records"), QStringLiteral("Month")};
    std::unique_ptr<QChart> chart(MakeActivityChart(buckets, CategoryNames, CategoryColors, texts));
    QCOMPARE(chart->title(), QStringLiteral("Records per month"));
    auto *bars = seriesNamed<QStackedBarSeries>(*chart, "ActivityBars");
    QVERIFY(bars);
    // Only categories with records, each in its colour.
    QCOMPARE(bars->count(), 2);
    // Bar sets keep category order, so the first is Board and the second Dice, with the empty
    // Cards skipped between them.
    QBarSet *board = bars->barSets()[0];
    QBarSet *dice = bars->barSets()[1];
    QCOMPARE(board->label(), QStringLiteral("Board"));
    QCOMPARE(dice->label(), QStringLiteral("Dice"));
    QCOMPARE(board->brush().color(), CategoryColors[0]);
    QCOMPARE(dice->brush().color(), CategoryColors[2]);
    QCOMPARE((QList<qreal>{board->at(0), board->at(1), board->at(2)}), (QList<qreal>{1, 0, 2}));
    QCOMPARE((QList<qreal>{dice->at(0), dice->at(1), dice->at(2)}), (QList<qreal>{0, 3, 1}));
    auto *records = axisNamed<QValueAxis>(*chart, "RecordsAxis");
    QVERIFY(records);
    // The records axis starts at zero and must reach the tallest stack: month two holds 0 + 3 and
    // month three 2 + 1, both 3.
    QCOMPARE(records->min(), 0.0);
    QVERIFY(records->max() >= 3);
    QCOMPARE(records->titleText(), QStringLiteral("Records"));
}

// Each row gives the bucket unit, the first bucket's date, the number of buckets, the labels the
// time axis must show and the value where each label's range ends.
void StatisticsChartsTest::activityTimeAxis_data()
{
    QTest::addColumn<int>("unit"); // 0 months, 1 years
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("labels");
    // Bucket i is centred on i, so a range covering buckets a to b ends at b + 0.5.
    QTest::addColumn<QList<qreal>>("ends");

    // Month names come from the default locale, so the expected labels are built with the same
    // locale and formats rather than written out.
    const QLocale locale;
    auto month = [&](int year, int m) { return locale.toString(QDate(year, m, 1), QStringLiteral("MMM yyyy")); };
    auto quarter = [&](int year, int m) { return locale.toString(QDate(year, m, 1), QStringLiteral("MMM ''yy")); };
    // Three months each get their own label, each ending halfway to the next bucket.
    QTest::newRow("a few months") << 0 << QDate(2010, 11, 1) << 3
                                  << QStringList{month(2010, 11), month(2010, 12), month(2011, 1)}
                                  << QList<qreal>{0.5, 1.5, 2.5};
    // Nov 2010 to Feb 2012, by quarters: the first and the last only in part.
    QTest::newRow("months over a year") << 0 << QDate(2010, 11, 1) << 16
                                        << QStringList{quarter(2010, 11), quarter(2011, 1), quarter(2011, 4),
                                                       quarter(2011, 7), quarter(2011, 10), quarter(2012, 1)}
                                        << QList<qreal>{1.5, 4.5, 7.5, 10.5, 13.5, 15.5};
    // Nov 2010 to Nov 2013: the years' last months are buckets 1, 13 and 25, then the end.
    QTest::newRow("months over years") << 0 << QDate(2010, 11, 1) << 37
                                       << QStringList{"2010", "2011", "2012", "2013"}
                                       << QList<qreal>{1.5, 13.5, 25.5, 36.5};
    // Years are one bucket each. With thirty of them the labels group three buckets: 1990 covers
    // buckets 0 to 2 and ends at 2.5, and the last group, 2017 to 2019, ends at 29.5.
    QTest::newRow("years") << 1 << QDate(1990, 1, 1) << 3 << QStringList{"1990", "1991", "1992"}
                           << QList<qreal>{0.5, 1.5, 2.5};
    // Thirty years are named every three years.
    QTest::newRow("many years") << 1 << QDate(1990, 1, 1) << 30
                                << QStringList{"1990", "1993", "1996", "1999", "2002", "2005", "2008", "2011", "2014",
                                               "2017"}
                                << QList<qreal>{2.5, 5.5, 8.5, 11.5, 14.5, 17.5, 20.5, 23.5, 26.5, 29.5};
}

// Every category gets one record in every bucket, so all five are drawn and the axis covers the
// whole count.
void StatisticsChartsTest::activityTimeAxis()
{
    QFETCH(int, unit);
    QFETCH(QDate, first);
    QFETCH(int, count);
    QFETCH(QStringList, labels);
    QFETCH(QList<qreal>, ends);

    std::array<std::vector<int>, 5> counts;
    for (std::vector<int> &each : counts)
        each.assign(size_t(count), 1);
    ActivityBuckets buckets = monthsFrom(first, counts);
    // monthsFrom leaves the unit at its default; the row's unit is set here, with 1 meaning years.
    buckets.unit = unit ? ActivityBuckets::Unit::Year : ActivityBuckets::Unit::Month;
    // Empty texts: the labels come from the buckets alone.
    std::unique_ptr<QChart> chart(MakeActivityChart(buckets, CategoryNames, CategoryColors, {}));
    auto *time = axisNamed<QCategoryAxis>(*chart, "TimeAxis");
    QVERIFY(time);
    QCOMPARE(time->categoriesLabels(), labels);
    QList<qreal> shownEnds;
    // QCategoryAxis::endValue gives the upper end of the named category range.
    for (const QString &label : labels)
        shownEnds.append(time->endValue(label));
    QCOMPARE(shownEnds, ends);
    // The axis reaches half a bucket beyond the first and last bucket centres: for three buckets,
    // from -0.5 to 2.5.
    QCOMPARE(time->min(), -0.5);
    QCOMPARE(time->max(), count - 0.5);
}

// A dark colour comes back unchanged. Light colours come back darker, at lightness 150 or less,
// with their hue kept. QColor reports hue -1 for white, so its result must stay grey.
void StatisticsChartsTest::readableOnWhite()
{
    const QColor dark(40, 90, 160);
    QCOMPARE(ReadableOnWhite(dark), dark);
    for (const QColor &light : {QColor(255, 255, 153), QColor(Qt::white), QColor(255, 200, 200)}) {
        const QColor shown = ReadableOnWhite(light);
        QVERIFY2(shown.lightness() < light.lightness() && shown.lightness() <= 150, qPrintable(shown.name()));
        QCOMPARE(shown.hue(), light.hue());
    }
}

// Two records far apart give a date axis with room for ticks. At 250 pixels the axis keeps two
// ticks and the legend is hidden. Widening to 900 gives eight ticks and shows the legend again, so
// the fit works in both directions on one chart.
void StatisticsChartsTest::fitToWidth()
{
    std::unique_ptr<QChart> chart(MakeGamePointsChart(
        PointsOverTime(ComputeGameFigures(recordsOf({"1/40000", "2/41000"}))), Pastel, gameTexts()));
    auto *dates = axisNamed<QDateTimeAxis>(*chart, "DateAxis");
    FitChartToWidth(chart.get(), 250);
    QCOMPARE(dates->tickCount(), 2);
    QVERIFY(!chart->legend()->isVisible());
    FitChartToWidth(chart.get(), 900);
    QCOMPARE(dates->tickCount(), 8);
    QVERIFY(chart->legend()->isVisible());
}

// Two months with 5 and 9 records, both in the first category, so only red bars are drawn. The
// other colours are invalid QColor values, but their categories have no records.
void StatisticsChartsTest::pictureOfChart()
{
    const ActivityBuckets buckets =
        monthsFrom(QDate(2010, 1, 1), {std::vector<int>{5, 9}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    const std::array<QColor, 5> colors{QColor(200, 0, 0), QColor(), QColor(), QColor(), QColor()};
    const QImage picture = RenderChart(MakeActivityChart(buckets, CategoryNames, colors, {"Title", "Records", "Month"}));
    // RenderChart returns a picture of 2250 by 1400 pixels here.
    QCOMPARE(picture.size(), QSize(2250, 1400));
    // The bars stand in their category's colour on white.
    bool red = false;
    // Sampling every fourth pixel in both directions is enough to hit a bar's solid fill. An exact
    // colour match is needed, so only unblended bar pixels count.
    for (int y = 0; y < picture.height() && !red; y += 4)
        for (int x = 0; x < picture.width() && !red; x += 4)
            red = picture.pixelColor(x, y) == QColor(200, 0, 0);
    QVERIFY(red);
    // The top-left corner shows the white background.
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
}

// The dialog starts with a CSV filter, so the test sees ChoosePngPath put the PNG filter in its
// place. The change shows both in what the dialog displayed and in the filter it keeps afterwards.
void StatisticsChartsTest::savePngThroughSharedDialog()
{
    TempProgramDir dir;
    ScriptedDialogs dialogs;
    SharedFileDialog save(dialogs, SharedFileDialog::Kind::Save);
    save.setFilter(QStringLiteral("CSV files (*.csv)|*.csv"));

    // A name without extension gets ".png".
    dialogs.answerFile(dir.file(QStringLiteral("chart")));
    const QString path = ChoosePngPath(save);
    QCOMPARE(path, dir.file(QStringLiteral("chart.png")));
    QCOMPARE(dialogs.askedOf(QStringLiteral("save")).last().text, QStringLiteral("PNG files (*.png)|*.png"));
    QCOMPARE(save.filter(), QStringLiteral("PNG files (*.png)|*.png"));

    // An older file already holds the name, so SavePng must replace it.
    dir.write(QStringLiteral("chart.png"), "an older file");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    SavePng(picture, path);
    QImageReader reader(path);
    // QImageReader detects the format from the content, showing the bytes are PNG and not just the
    // name.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage back = reader.read();
    QCOMPARE(back.size(), picture.size());
    QCOMPARE(back.pixelColor(5, 5), QColor(10, 20, 30));
    // The file was replaced whole: nothing else is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"chart.png"});

    // Cancel gives no path.
    dialogs.answerFile(QString());
    QVERIFY(ChoosePngPath(save).isEmpty());
    // A name with an extension of its own keeps it.
    dialogs.answerFile(dir.file(QStringLiteral("chart.v2.PNG")));
    // The upper-case .PNG counts as a PNG extension and is kept as typed, with nothing appended,
    // even with another dot earlier in the name.
    QCOMPARE(ChoosePngPath(save), dir.file(QStringLiteral("chart.v2.PNG")));
}

// Two ways the path cannot be created: its folder does not exist, or a folder already holds its
// name.
void StatisticsChartsTest::savePngCannotCreate_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("folder missing") << "missing/chart.png";
    QTest::newRow("name of a folder") << "taken.png";
}

void StatisticsChartsTest::savePngCannotCreate()
{
    QFETCH(QString, name);
    TempProgramDir dir;
    // A folder named taken.png blocks the second row; the first row's missing folder is never
    // created.
    QDir().mkpath(dir.file(QStringLiteral("taken.png")));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // SavePng reports failure by throwing AppError; returning normally fails the test.
    try {
        SavePng(picture, dir.file(name));
        QFAIL("no error");
    } catch (const AppError &error) {
        // The English message names the full path that could not be created.
        QCOMPARE(error.englishMessage(), QStringLiteral("Cannot create file ") + dir.file(name));
    }
    // Afterwards the blocking folder still stands, and no file is left anywhere in the directory.
    QVERIFY(QFileInfo(dir.file(QStringLiteral("taken.png"))).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

// A 900 by 560 picture laid out as a report must fit on one page, with the title, the subtitle and
// a closing line among its texts.
void StatisticsChartsTest::chartPageLayout()
{
    QImage picture(900, 560, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    PictureReport report(QStringLiteral("Points over time"), QStringLiteral("Ann: Chess (Board)"), picture);
    ReportPageStore store;
    report.layOut(store);
    QCOMPARE(store.pageCount(), 1);
    QCOMPARE(store.status(), ReportPageStore::Status::Finished);
    QCOMPARE(store.title(), QStringLiteral("Points over time"));
    QStringList texts;
    const ReportPageItem *image = nullptr;
    // Collects every text item and keeps the last image item found.
    for (const ReportPageItem &item : store.page(0).items) {
        if (item.kind == ReportPageItem::Kind::Text)
            texts.append(item.text);
        if (item.kind == ReportPageItem::Kind::Image)
            image = &item;
    }
    QVERIFY(texts.contains(QStringLiteral("Points over time")));
    QVERIFY(texts.contains(QStringLiteral("Ann: Chess (Board)")));
    QVERIFY(texts.contains(QStringLiteral("Printed with Quendra\u00b4s Tallimo")));
    QVERIFY(image);
    // As wide as the band between the margins, in the picture's proportions.
    QCOMPARE(qRound(image->rect.width()), qRound(ReportMm(190)));
    QCOMPARE(qRound(image->rect.height()), qRound(ReportMm(190.0 * 560 / 900)));
    // One unit of slack on each side allows for rounding.
    QVERIFY(image->rect.left() >= ReportMm(10) - 1 && image->rect.right() <= ReportMm(200) + 1);
    // The page keeps the picture itself; only its rectangle is scaled.
    QCOMPARE(image->image, picture);
}

// Printing goes through ScriptedDialogs, which answers the print request by writing a PDF to the
// given path.
void StatisticsChartsTest::chartPagePrintsToPdf()
{
    TempProgramDir dir;
    ScriptedDialogs dialogs;
    QImage picture(900, 560, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    PictureReport report(QStringLiteral("Records per month"), QStringLiteral("Ann"), picture);
    const QString pdf = dir.file(QStringLiteral("chart.pdf"));
    dialogs.answerPrintToPdf(pdf);
    report.print(dialogs);
    // One print request was made, and its recorded text is "1", the same as the single page in the
    // PDF.
    QCOMPARE(dialogs.askedOf(QStringLiteral("print")).size(), 1);
    QCOMPARE(dialogs.askedOf(QStringLiteral("print")).front().text, QStringLiteral("1"));
    QCOMPARE(PdfFile::pageCount(pdf), 1);
    // The PDF's text holds the title and the subtitle; if the check fails, the whole text is
    // printed.
    const QString text = PdfFile::text(pdf);
    QVERIFY2(text.contains(QStringLiteral("Records per month")) && text.contains(QStringLiteral("Ann")),
             qPrintable(text));

    // Cancel prints nothing.
    dialogs.cancelPrint();
    PictureReport(QStringLiteral("Again"), QString(), picture).print(dialogs);
    // A cancelled print writes no file: the directory still holds only the first PDF.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"chart.pdf"});
}

QTEST_MAIN(StatisticsChartsTest)
#include "test_statistics_charts.moc"
