#include "statistics/StatisticsCharts.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The best record's marker: a star in gold with a dark red outline, apart from any category colour.
const QColor BestFill(255, 192, 0);
const QColor BestOutline(160, 0, 0);

// Days are placed at their noon, so that a day never slips to its neighbour on the axis.
qreal timeOf(const QDate &date)
{
    return qreal(QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch());
}

// The locale's short date form, with all four digits of the year.
QString shortDateFormat()
{
    static const QRegularExpression years(QStringLiteral("y+"));
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    format.replace(years, QStringLiteral("yyyy"));
    return format;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    if (!title.isEmpty()) {
        QFont font = chart->titleFont();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        chart->setTitleFont(font);
        chart->setTitle(title);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace

void FitChartToWidth(QChart *chart, int width)
{
    if (!chart)
        return;
    // A date in the short form takes about 90 pixels with the room between two.
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        if (auto *dates = qobject_cast<QDateTimeAxis *>(axis))
            dates->setTickCount(std::clamp(width / 110, 2, 8));
    chart->legend()->setVisible(width >= 420);
}

QColor ReadableOnWhite(const QColor &color)
{
    if (!color.isValid())
        return QColor(Qt::darkGray);
    // The lighter a colour, the more it is darkened; a dark one stays as it is.
    const int lightness = color.lightness();
    if (lightness <= 150)
        return color;
    return color.darker(100 + (lightness - 150) * 2);
}

QChart *MakeGamePointsChart(const GamePointsSeries &series, const QColor &categoryColor, const GameChartTexts &texts)
{
    QChart *chart = newChart(texts.title);
    const QColor fill = categoryColor.isValid() ? categoryColor : QColor(Qt::gray);
    const QColor ink = ReadableOnWhite(fill);

    auto *line = new QLineSeries;
    line->setObjectName(QStringLiteral("PointsLine"));
    line->setPen(QPen(ink, 2));
    auto *markers = new QScatterSeries;
    markers->setObjectName(QStringLiteral("PointsMarkers"));
    markers->setName(texts.points);
    markers->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers->setMarkerSize(9);
    markers->setBrush(fill);
    markers->setPen(QPen(ink, 1.5));
    auto *best = new QScatterSeries;
    best->setObjectName(QStringLiteral("BestMarker"));
    best->setName(texts.best);
    best->setMarkerShape(QScatterSeries::MarkerShapeStar);
    best->setMarkerSize(18);
    best->setBrush(BestFill);
    best->setPen(QPen(BestOutline, 1.5));

    QList<QPointF> points;
    points.reserve(series.points.size());
    for (const PointOnDate &point : series.points)
        points.append(QPointF(timeOf(point.date), qreal(point.points)));
    line->replace(points);
    markers->replace(points);
    if (series.best)
        best->append(timeOf(series.best->date), qreal(series.best->points));

    chart->addSeries(line);
    chart->addSeries(markers);
    chart->addSeries(best);
    // The line is drawn, but the legend names only the markers.
    for (QLegendMarker *marker : chart->legend()->markers(line))
        marker->setVisible(false);

    auto *dates = new QDateTimeAxis;
    dates->setObjectName(QStringLiteral("DateAxis"));
    dates->setFormat(shortDateFormat());
    dates->setTitleText(texts.date);
    auto *values = new QValueAxis;
    values->setObjectName(QStringLiteral("PointsAxis"));
    values->setTitleText(texts.points);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(dates, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    for (QXYSeries *each : std::initializer_list<QXYSeries *>{line, markers, best}) {
        each->attachAxis(dates);
        each->attachAxis(values);
    }

    if (points.isEmpty()) {
        const QDate today = QDate::currentDate();
        dates->setRange(QDateTime(today.addDays(-30), QTime(0, 0)), QDateTime(today, QTime(23, 59)));
        values->setRange(0, 10);
        return chart;
    }
    // Room around the first and the last day and around the points, so that no marker is cut;
    // a single day or a single value gets a span of its own.
    qreal firstTime = points.front().x();
    qreal lastTime = points.back().x();
    const qreal day = 24.0 * 3600 * 1000;
    const qreal timeRoom = std::max((lastTime - firstTime) * 0.04, 3 * day);
    dates->setRange(QDateTime::fromMSecsSinceEpoch(qint64(firstTime - timeRoom)),
                    QDateTime::fromMSecsSinceEpoch(qint64(lastTime + timeRoom)));
    const auto [low, high] = std::minmax_element(points.cbegin(), points.cend(),
                                                 [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    qreal minimum = low->y();
    qreal maximum = high->y();
    const qreal valueRoom = std::max((maximum - minimum) * 0.08, std::max(1.0, std::abs(maximum) * 0.05));
    values->setRange(minimum - valueRoom, maximum + valueRoom);
    values->applyNiceNumbers();
    return chart;
}

QString BucketLabel(const ActivityBuckets &buckets, int i)
{
    const QDate start = buckets.start(i);
    if (buckets.unit == ActivityBuckets::Unit::Year)
        return QString::number(start.year());
    return QLocale().toString(start, QStringLiteral("MMM yyyy"));
}

QChart *MakeActivityChart(const ActivityBuckets &buckets, const std::array<QString, 5> &categoryNames,
                          const std::array<QColor, 5> &categoryColors, const ActivityChartTexts &texts)
{
    QChart *chart = newChart(texts.title);
    auto *bars = new QStackedBarSeries;
    bars->setObjectName(QStringLiteral("ActivityBars"));
    bars->setBarWidth(0.8);
    const int count = buckets.count();
    int highest = 0;
    for (int i = 0; i < count; ++i)
        highest = std::max(highest, buckets.total(i));
    for (int c = 0; c < 5; ++c) {
        const std::vector<int> &counts = buckets.perCategory[size_t(c)];
        if (std::all_of(counts.cbegin(), counts.cend(), [](int n) { return n == 0; }))
            continue;
        auto *set = new QBarSet(categoryNames[size_t(c)]);
        set->setObjectName(QStringLiteral("Category%1").arg(c + 1));
        const QColor fill = categoryColors[size_t(c)].isValid() ? categoryColors[size_t(c)] : QColor(Qt::gray);
        set->setBrush(fill);
        set->setPen(QPen(ReadableOnWhite(fill), 1));
        QList<qreal> values;
        values.reserve(count);
        for (int n : counts)
            values.append(n);
        set->append(values);
        bars->append(set);
    }
    chart->addSeries(bars);

    // Bar i stands at i. Short spans name each month, up to three years each quarter (from its
    // first month); longer ones the years, or every few years.
    auto *time = new QCategoryAxis;
    time->setObjectName(QStringLiteral("TimeAxis"));
    time->setTitleText(texts.time);
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    time->setStartValue(-0.5);
    if (count > 0) {
        const bool byMonth = buckets.unit == ActivityBuckets::Unit::Month;
        if (byMonth && count <= 12) {
            for (int i = 0; i < count; ++i)
                time->append(BucketLabel(buckets, i), i + 0.5);
        } else if (byMonth && count <= 36) {
            int from = 0;
            for (int i = 1; i <= count; ++i) {
                if (i < count && (buckets.start(i).month() - 1) % 3 != 0)
                    continue;
                // A quarter's room is narrow: its month and the year's last two digits.
                time->append(QLocale().toString(buckets.start(from), QStringLiteral("MMM ''yy")), i - 0.5);
                from = i;
            }
        } else {
            const bool byYear = buckets.unit == ActivityBuckets::Unit::Year;
            const int firstYear = buckets.first.year();
            const int lastYear = buckets.start(count - 1).year();
            const int years = lastYear - firstYear + 1;
            const int step = years <= 12 ? 1 : (years + 11) / 12;
            for (int year = firstYear; year <= lastYear; year += step) {
                const int endYear = std::min(lastYear, year + step - 1);
                // The last bucket of that year.
                const int end = byYear ? endYear - firstYear
                                       : std::min(count - 1, (endYear - firstYear) * 12 + 12 - buckets.first.month());
                time->append(QString::number(year), end + 0.5);
            }
        }
    }
    auto *records = new QValueAxis;
    records->setObjectName(QStringLiteral("RecordsAxis"));
    records->setTitleText(texts.records);
    records->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(records, Qt::AlignLeft);
    bars->attachAxis(time);
    bars->attachAxis(records);
    time->setRange(-0.5, std::max(1, count) - 0.5);
    // Whole numbers on the axis: one tick per record up to ten, nice steps beyond.
    if (highest <= 10) {
        records->setRange(0, std::max(1, highest));
        records->setTickCount(std::max(1, highest) + 1);
    } else {
        records->setRange(0, highest);
        records->applyNiceNumbers();
    }
    return chart;
}
