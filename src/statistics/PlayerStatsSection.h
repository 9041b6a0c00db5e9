#pragma once

#include "statistics/PlayerFigures.h"
#include "statistics/StatisticsSection.h"

class ChartBox;
class QLabel;
class TableBox;

// The sheet "PlayerStatsSheet": the current player's games and records per category, the most
// played games and the records per month.
class PlayerStatsSection : public StatisticsSection
{
    Q_OBJECT

public:
    PlayerStatsSection(PageContext &context, QWidget *sheet);

    QLabel *titleLabel() const { return m_title; }
    TableBox &categories() const { return *m_categories; }
    TableBox &mostPlayed() const { return *m_mostPlayed; }
    ChartBox &chart() const { return *m_chart; }
    const PlayerFigures &shownFigures() const { return m_shown; }

    void refresh() override;
    void retranslate() override;

private:
    QLabel *m_title = nullptr;
    TableBox *m_categories = nullptr;
    TableBox *m_mostPlayed = nullptr;
    ChartBox *m_chart = nullptr;
    PlayerFigures m_shown;
};
