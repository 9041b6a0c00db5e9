#pragma once

#include "lists/OverviewBuild.h"
#include "store/ListRows.h"
#include "store/ProgressSteps.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class PlayerScoresCache;
class PlayerFiles;

// A game across the players, as one row of the overview: how many players have a score for it
// and who holds the best, by the overview's own rule (Overview::BestPlayer: the highest points
// above 0, the lower player number on a tie, a text that is no number taking no part).
struct GameLeader
{
    QString game;
    QString category;
    int players = 0;    // players with a score
    int bestPlayer = 0; // 1..10, 0 for none
    QString bestPoints; // the best player's points as stored
};

// A player's part in the games of all players: the games he has a score for and the games in
// which he holds the best score.
struct PlayerWins
{
    int player = 0; // 1..10
    QString name;
    int games = 0;
    int wins = 0;
};

struct AcrossPlayersFigures
{
    // One per overview row, in the overview's order.
    QList<GameLeader> games;
    std::array<PlayerWins, Overview::PlayerCount> players;
    // Players whose files could not be read: they take no part, as in the overview.
    QList<Overview::DamagedPlayer> damaged;
};

// The figures of overview rows (sub-fields 0 game, 1 category, 2..11 the players' points) with
// the players' names.
AcrossPlayersFigures FiguresOfOverviewRows(const RowList &rows, const QStringList &names);

// The overview's rows made from the scores of players 1..10 (a null entry has no files), then
// their figures. A player's name is the one his player file holds, else names[player - 1].
AcrossPlayersFigures FiguresOfPlayers(const std::array<const Overview::PlayerScores *, Overview::PlayerCount> &scores,
                                      const QStringList &names);

// The same from the players' files, read as the overview reads them (through the cache), and
// from the current player's data in memory, which may hold edits not saved yet. Progress runs
// over the ten players.
AcrossPlayersFigures GatherAcrossPlayers(PlayerScoresCache &cache, const PlayerFiles &files, int currentPlayer,
                                         const Overview::PlayerScores &current, const QStringList &names,
                                         const Progress &progress = {});
