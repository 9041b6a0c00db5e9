#pragma once

#include "statistics/GameFigures.h"
#include "statistics/PlayerFigures.h"

#include <QColor>
#include <QString>

#include <array>

class QChart;

// The charts of the statistics page, made anew from the figures for the screen, a picture file
// or a printed page. The caller owns the chart.

struct GameChartTexts
{
    QString title;   // empty for none
    QString points;  // the axis of points and the name of the records' markers
    QString date;    // the axis of days
    QString best;    // the name of the best record's marker
};

// The points of a game over time: a line through the records by date with a marker on each, in
// the category's colour, and the best record marked apart. Series: "PointsLine",
// "PointsMarkers", "BestMarker"; axes: days ("DateAxis") and points ("PointsAxis").
QChart *MakeGamePointsChart(const GamePointsSeries &series, const QColor &categoryColor, const GameChartTexts &texts);

struct ActivityChartTexts
{
    QString title;   // empty for none
    QString records; // the axis of counts
    QString time;    // the axis of months or years
};

// Records per month (or year) as bars stacked by category, each category in its colour; only
// categories with records take part. Series: "ActivityBars", one bar set per category named
// after it; axes: the buckets ("TimeAxis") and the counts ("RecordsAxis").
QChart *MakeActivityChart(const ActivityBuckets &buckets, const std::array<QString, 5> &categoryNames,
                          const std::array<QColor, 5> &categoryColors, const ActivityChartTexts &texts);

// Fits a chart to the width it is drawn at: as many dates on a time axis as have room, and the
// legend only where it has room beside the plot's labels.
void FitChartToWidth(QChart *chart, int width);

// A colour that stands out on white: the colour itself, or a darker shade of a light one. Lines
// and outlines in a category's colour take it.
QColor ReadableOnWhite(const QColor &color);

// The label of bucket i on the time axis of an activity chart.
QString BucketLabel(const ActivityBuckets &buckets, int i);
