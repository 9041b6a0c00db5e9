#pragma once

#include "store/DataTree.h"
#include "store/ListRows.h"
#include "store/ProgressSteps.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// What one category of a player holds.
struct CategoryFigures
{
    int category = 0; // 1..5
    QString name;
    qint32 color = 0; // the category's colour value as stored
    int games = 0;       // named games
    int gamesPlayed = 0; // named games with at least one record
    qsizetype records = 0;
};

// A game among the most played: how many records it holds, its best points (those of its first
// record, as the top list takes them) and the last day it was played.
struct GameActivity
{
    int category = 0; // 1..5
    int gameIndex = -1;
    QString name;
    qsizetype records = 0;
    QString bestPoints;
    QDate lastPlayed;
};

// Records counted per month (or per year, where the months would be too many to show), from the
// first record's month to the last record's, months without records included.
struct ActivityBuckets
{
    enum class Unit { Month, Year };
    Unit unit = Unit::Month;
    // The first day of the first bucket; invalid when no record has a date.
    QDate first;
    // Per category 1..5 (index 0..4), the records of each bucket.
    std::array<std::vector<int>, 5> perCategory;

    int count() const { return int(perCategory[0].size()); }
    // The first day of bucket i.
    QDate start(int i) const { return unit == Unit::Month ? first.addMonths(i) : first.addYears(i); }
    int total(int i) const;
};

// The most months shown one by one; a longer span is shown by years.
inline constexpr int MaxMonthBuckets = 240;

struct PlayerFigures
{
    std::array<CategoryFigures, 5> categories;
    // The games with the most records, most first; equal counts in the order of the games list's
    // categories and slots.
    QList<GameActivity> mostPlayed;
    ActivityBuckets activity;
    // Records whose date number names no date: counted, but in no month.
    qsizetype undatedRecords = 0;

    int games() const;
    qsizetype records() const;
};

// The figures of one player's tree and categories (name; colour, ...). Records are the record
// nodes with points, as the games' record lists show them. `mostPlayed` games at most are listed.
// Progress runs over the categories.
PlayerFigures ComputePlayerFigures(const DataTree &tree, const RowList &categories, int mostPlayed = 10,
                                   const Progress &progress = {});
