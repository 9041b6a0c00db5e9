/*
 * Computes one game's figures from its stored records. A single pass records the date range and
 * counts undated records, and splits the records into scored and left out by whether their points
 * parse. The scored list is then sorted best first, and the mean and the median are taken from it.
 * best and worst read the two ends of that sorted list, and PointsOverTime reorders the dated
 * scored records by date for the chart.
 */
#include "statistics/GameFigures.h"

#include "store/DateNumber.h"
#include "store/Points.h"

#include <algorithm>

std::optional<qint64> GameFigures::best() const
{
    // Right after ComputeGameFigures the front holds the highest points, because scored is sorted
    // best first.
    return scored.isEmpty() ? std::nullopt : std::optional(scored.front().points);
}

std::optional<qint64> GameFigures::worst() const
{
    return scored.isEmpty() ? std::nullopt : std::optional(scored.back().points);
}

GameFigures ComputeGameFigures(const QList<StoredRecord> &records)
{
    GameFigures figures;
    figures.recordCount = records.size();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const StoredRecord &record = records[i];
        // An undated record is counted here but still goes on to be scored or left out.
        const QDate date = DateNumber::dateOf(record.dateNumber);
        if (date.isValid()) {
            if (!figures.firstPlayed.isValid() || date < figures.firstPlayed)
                figures.firstPlayed = date;
            if (!figures.lastPlayed.isValid() || date > figures.lastPlayed)
                figures.lastPlayed = date;
        } else {
            ++figures.undated;
        }
        // i is kept as the position, so stored order can break ties later.
        if (const std::optional<qint64> points = Points::tryParse(record.points))
            figures.scored.append({i, *points, date});
        else
            figures.leftOut.append({i, record});
    }
    // The one order of records: highest first, equal points in stored order.
    Points::sortByPoints(figures.scored, [](const GameFigures::Scored &scored) { return scored.points; });

    const qsizetype n = figures.scored.size();
    if (n == 0)
        return figures;
    // A long double holds the sum of any number of 64-bit points without overflow.
    long double sum = 0;
    for (const GameFigures::Scored &scored : std::as_const(figures.scored))
        sum += scored.points;
    // n is at least 1 here, so this cannot divide by zero.
    figures.average = double(sum / n);
    // The list runs from the highest down: the middle is the same either way.
    const long double upper = figures.scored[(n - 1) / 2].points;
    const long double lower = figures.scored[n / 2].points;
    figures.median = double((upper + lower) / 2);
    return figures;
}

GamePointsSeries PointsOverTime(const GameFigures &figures)
{
    GamePointsSeries series;
    for (const GameFigures::Scored &scored : figures.scored)
        if (scored.date.isValid())
            series.points.append({scored.date, scored.points, scored.position});
    // Records of one day keep their stored order by position, whatever their points.
    std::stable_sort(series.points.begin(), series.points.end(), [](const PointOnDate &a, const PointOnDate &b) {
        return a.date != b.date ? a.date < b.date : a.position < b.position;
    });
    // series.best stays empty when the best record has no date, since it could not be placed on
    // the chart.
    if (const GameFigures::Scored *best = figures.bestRecord(); best && best->date.isValid())
        series.best = PointOnDate{best->date, best->points, best->position};
    return series;
}
