#pragma once

#include "statistics/AcrossPlayers.h"
#include "statistics/PlayerScoresCache.h"
#include "statistics/StatisticsSection.h"

class QLabel;
class TableBox;

// The sheet "AllPlayersStatsSheet": every game of the ten players with the number of players who
// have a score for it and the best of them, and the wins of each player. The other players'
// files are read as the overview reads them, and only read; the current player counts with his
// data as it is in memory.
class AllPlayersSection : public StatisticsSection
{
    Q_OBJECT

public:
    AllPlayersSection(PageContext &context, QWidget *sheet);

    TableBox &games() const { return *m_games; }
    TableBox &wins() const { return *m_wins; }
    QLabel *noteLabel() const { return m_note; }
    const AcrossPlayersFigures &shownFigures() const { return m_shown; }
    const PlayerScoresCache &cache() const { return m_cache; }

    void refresh() override;
    void retranslate() override;

private:
    TableBox *m_games = nullptr;
    TableBox *m_wins = nullptr;
    QLabel *m_note = nullptr;
    PlayerScoresCache m_cache;
    AcrossPlayersFigures m_shown;
};
