#pragma once

#include "store/DataTree.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The figures of one game, from its records as the tree keeps them. Points are read and ordered
// as the records list and the top list do (Points): the best record is the first in that order,
// highest points first, equal points in stored order. A record whose points are not a number
// takes no part in the points figures and is listed as left out; a record whose date is no date
// still counts, but cannot be placed on the chart.
struct GameFigures
{
    // A record read for the figures; `position` is its place among the game's records, from 0.
    struct Scored
    {
        qsizetype position = 0;
        qint64 points = 0;
        QDate date; // invalid when the date number names no date
    };

    struct LeftOut
    {
        qsizetype position = 0;
        StoredRecord record;
    };

    qsizetype recordCount = 0;
    // The records whose points are numbers, best first.
    QList<Scored> scored;
    QList<LeftOut> leftOut;
    // Records of either kind whose date number names no date.
    qsizetype undated = 0;

    // The highest and the lowest points; nothing without a scored record.
    std::optional<qint64> best() const;
    std::optional<qint64> worst() const;
    // The mean and the median of the points; the median of an even count is the mean of the
    // middle two.
    std::optional<double> average;
    std::optional<double> median;
    // The first and the last day a record was played, over every record with a date.
    QDate firstPlayed;
    QDate lastPlayed;

    // The record the top list shows for the game: the first of `scored`; null when none.
    const Scored *bestRecord() const { return scored.isEmpty() ? nullptr : &scored.front(); }
};

GameFigures ComputeGameFigures(const QList<StoredRecord> &records);

// A point of the points-over-time chart: a scored record with a date.
struct PointOnDate
{
    QDate date;
    qint64 points = 0;
    qsizetype position = 0;
    bool operator==(const PointOnDate &) const = default;
};

// The chart's points: every scored record with a date, by date (records of one day in stored
// order); and the best record, when it has a date.
struct GamePointsSeries
{
    QList<PointOnDate> points;
    std::optional<PointOnDate> best;
};

GamePointsSeries PointsOverTime(const GameFigures &figures);
