#pragma once

#include "keeping/PageContext.h"

#include <QObject>

class AllPlayersSection;
class GameStatsSection;
class PlayerStatsSection;
class QTabWidget;
class QTimer;
class QWidget;
class StatisticsSection;

// The "Statistics" page: three sheets, the shown game, the current player and all players. The
// figures are computed from the data as it is stored, and only while they are seen: when a sheet
// is shown after its data changed, or when its data changes while it is shown. Nothing is
// written.
class StatisticsPage : public ProgramPage
{
    Q_OBJECT

public:
    // Builds the page on StatisticsSheet.
    explicit StatisticsPage(PageContext &context);
    ~StatisticsPage() override;

    QWidget *sheet() const { return m_sheet; }
    QTabWidget *statisticsControl() const { return m_control; }
    GameStatsSection &gameSection() const { return *m_game; }
    PlayerStatsSection &playerSection() const { return *m_player; }
    AllPlayersSection &allPlayersSection() const { return *m_allPlayers; }

    // Computes and shows the figures of the sheet in view, if they are out of date.
    void refreshShown();

    void retranslate() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Part { GamePart = 1, PlayerPart = 2, AllPlayersPart = 4, AllParts = 7 };
    // The parts' figures no longer match the data: computed again when next seen.
    void outdate(int parts);
    StatisticsSection *shownSection() const;
    int partOf(const StatisticsSection *section) const;

    PageContext &m_context;
    QWidget *m_sheet;
    QTabWidget *m_control = nullptr;
    GameStatsSection *m_game = nullptr;
    PlayerStatsSection *m_player = nullptr;
    AllPlayersSection *m_allPlayers = nullptr;
    int m_outdated = AllParts;
    // Changes that come in a row (a player loaded, its first game shown) are computed once.
    QTimer *m_refreshTimer = nullptr;
};
