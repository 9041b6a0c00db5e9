#pragma once

#include "statistics/GameFigures.h"
#include "statistics/StatisticsSection.h"

class ChartBox;
class QLabel;
class TableBox;

// The sheet "GameStatsSheet": the figures of the game shown on the Maintenance page, the records
// left out of them, and its points over time.
class GameStatsSection : public StatisticsSection
{
    Q_OBJECT

public:
    GameStatsSection(PageContext &context, QWidget *sheet);

    QLabel *titleLabel() const { return m_title; }
    TableBox &figures() const { return *m_figures; }
    QLabel *leftOutLabel() const { return m_leftOut; }
    ChartBox &chart() const { return *m_chart; }
    const GameFigures &shownFigures() const { return m_shown; }

    void refresh() override;
    void retranslate() override;

private:
    void showNoGame();

    QLabel *m_title = nullptr;
    TableBox *m_figures = nullptr;
    QLabel *m_leftOut = nullptr;
    ChartBox *m_chart = nullptr;
    GameFigures m_shown;
};

// The lines that tell which records were left out, and why; empty when none was.
QString LeftOutText(const GameFigures &figures);
