/*
 * Builds the all-players sheet: a wide table of each game's best player beside a narrower table of
 * wins, with a note below that stays hidden unless some player's file could not be read. refresh
 * takes the current player's scores from the data in memory and passes them, with the session's
 * files and names and the section's own cache, to GatherAcrossPlayers. It keeps the result in
 * m_shown and fills both tables and the note from it. retranslate only passes on to the two
 * tables.
 */
#include "statistics/AllPlayersSection.h"

#include "keeping/PageContext.h"
#include "services/TransProg.h"
#include "session/PlayerSession.h"
#include "statistics/TableBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AllPlayersSection::AllPlayersSection(PageContext &context, QWidget *sheet) : StatisticsSection(context, sheet)
{
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    // Stretch 1 gives the row of tables all spare height, so the note below only takes the height
    // its text needs.
    layout->addLayout(row, 1);

    TableBox::Columns games;
    games.titles = {QStringLiteral("Game"), QStringLiteral("Category"), QStringLiteral("Players"),
                    QStringLiteral("Best"), QStringLiteral("Points")};
    // Column indexes count from 0, so these are the Players and Points columns.
    games.rightAligned = {2, 4};
    games.widths = {100, 80, 40, 70, 50};
    games.sortColumn = 0;
    m_games = new TableBox(context, sheet, QStringLiteral("GameLeaders"), QStringLiteral("Best player of each game"),
                           games);
    // Stretch 3 against the wins table's 1: the games table gets three quarters of the spare
    // width, while the wins table stays between 200 and 320 pixels.
    row->addWidget(m_games->box(), 3);

    TableBox::Columns wins;
    wins.titles = {QStringLiteral("Player"), QStringLiteral("Wins"), QStringLiteral("Games")};
    wins.rightAligned = {1, 2};
    wins.widths = {80, 40, 40};
    wins.sortColumn = 1;
    // The wins table opens sorted by its Wins column, highest first.
    wins.sortOrder = Qt::DescendingOrder;
    m_wins = new TableBox(context, sheet, QStringLiteral("Wins"), QStringLiteral("Wins"), wins);
    m_wins->box()->setMinimumWidth(200);
    m_wins->box()->setMaximumWidth(320);
    row->addWidget(m_wins->box(), 1);

    m_note = new QLabel(sheet);
    m_note->setObjectName(QStringLiteral("AllPlayersNote"));
    // Plain text, so player names and messages are shown as they are and never read as markup.
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
}

void AllPlayersSection::refresh()
{
    counted();
    const PlayerSession &session = m_context.session;
    const int current = session.currentPlayer();
    const PlayerState &data = session.data();
    // The current player counts with the scores from the views in memory, not with his file.
    const Overview::PlayerScores currentScores =
        Overview::ScoresOfLoadedPlayer(data.dataView, data.catListView, session.playerName(current));
    // m_cache is a member and is handed in on every refresh, so it outlives each call.
    m_shown = GatherAcrossPlayers(m_cache, session.files(), current, currentScores, session.playerNames(),
                                  m_context.progress);
    const AcrossPlayersFigures &figures = m_shown;

    QList<StatisticsRow> gameRows;
    gameRows.reserve(figures.games.size());
    for (const GameLeader &game : figures.games) {
        // bestPlayer counts from 1 into figures.players; for example 3 names players[2]. A value
        // of 0 or less gives an empty Best cell.
        const QString best = game.bestPlayer > 0 ? figures.players[size_t(game.bestPlayer - 1)].name : QString();
        gameRows.append({StatisticsCell::plain(game.game), StatisticsCell::plain(game.category),
                         StatisticsCell::number(game.players), StatisticsCell::plain(best),
                         StatisticsCell::points(game.bestPoints)});
    }
    m_games->setRows(std::move(gameRows));

    QList<StatisticsRow> winRows;
    for (const PlayerWins &player : figures.players)
        winRows.append({StatisticsCell::plain(player.name), StatisticsCell::number(player.wins),
                        StatisticsCell::number(player.games)});
    m_wins->setRows(std::move(winRows));

    // With no damaged file the note is hidden and nothing more is done.
    if (figures.damaged.isEmpty()) {
        m_note->hide();
        return;
    }
    QStringList lines{StatisticsMessage("The files of these players could not be read. They take no part in these figures:")};
    // damaged.player also counts from 1; each line reads "name: message", with the error looked up
    // in the Messages section.
    for (const Overview::DamagedPlayer &damaged : figures.damaged)
        lines.append(figures.players[size_t(damaged.player - 1)].name + QStringLiteral(": ")
                     + LngText(QStringLiteral("Messages"), damaged.error));
    m_note->setText(lines.join(u'\n'));
    m_note->show();
}

void AllPlayersSection::retranslate()
{
    m_games->retranslate();
    m_wins->retranslate();
}
