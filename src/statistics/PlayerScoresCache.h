#pragma once

#include "lists/OverviewBuild.h"
#include "store/PlayerFiles.h"

#include <QDateTime>

#include <array>

// What the overview reads of each player's files, kept until one of the files changes: showing
// the figures again reads only the players saved since. Reading never writes.
class PlayerScoresCache
{
public:
    // The player's (1..10) scores, read again when its records file or player file is not as it
    // was when last read.
    const Overview::PlayerScores &scores(const PlayerFiles &files, int player);

    // How many times players' files were read: for telling what a refresh cost.
    int reads() const { return m_reads; }

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &path);

    struct Entry
    {
        bool valid = false;
        Stamp records;
        Stamp player;
        Overview::PlayerScores scores;
    };
    std::array<Entry, Overview::PlayerCount> m_entries;
    int m_reads = 0;
};
