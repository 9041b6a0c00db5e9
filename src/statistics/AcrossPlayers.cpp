/*
 * Turns the overview's rows into per-game leaders and per-player counts of games and wins.
 * GatherAcrossPlayers collects scores for the ten players, taking the cache's for the others and
 * the in-memory scores for the current one. FiguresOfPlayers then builds overview rows from those
 * scores through an Overview::RowStore, keeping damaged players apart, and FiguresOfOverviewRows
 * counts over the rows.
 */
#include "statistics/AcrossPlayers.h"

#include "statistics/PlayerScoresCache.h"

AcrossPlayersFigures FiguresOfOverviewRows(const RowList &rows, const QStringList &names)
{
    AcrossPlayersFigures figures;
    // Every player gets an entry even without any row; names.value gives an empty name where the
    // list is short.
    for (int p = 1; p <= Overview::PlayerCount; ++p)
        figures.players[size_t(p - 1)] = {p, names.value(p - 1), 0, 0};
    figures.games.reserve(rows.size());
    for (const ListRow &row : rows) {
        GameLeader leader;
        leader.game = row.subItem(Overview::GameField);
        leader.category = row.subItem(Overview::CategoryField);
        for (int p = 1; p <= Overview::PlayerCount; ++p) {
            // Any non-empty field counts as a score, a text that is no number included, though
            // BestPlayer passes such a text over for the win.
            if (row.subItem(Overview::FirstPlayerField + p - 1).isEmpty())
                continue;
            ++leader.players;
            ++figures.players[size_t(p - 1)].games;
        }
        leader.bestPlayer = Overview::BestPlayer(row);
        if (leader.bestPlayer > 0) {
            // With no best player, bestPoints stays empty and no one gains a win.
            leader.bestPoints = row.subItem(Overview::FirstPlayerField + leader.bestPlayer - 1);
            ++figures.players[size_t(leader.bestPlayer - 1)].wins;
        }
        figures.games.append(std::move(leader));
    }
    return figures;
}

AcrossPlayersFigures FiguresOfPlayers(const std::array<const Overview::PlayerScores *, Overview::PlayerCount> &scores,
                                      const QStringList &names)
{
    // Padded to ten, so the shownNames[p - 1] assignment below stays in range.
    QStringList shownNames = names;
    while (shownNames.size() < Overview::PlayerCount)
        shownNames.append(QString());
    QList<Overview::DamagedPlayer> damaged;
    Overview::RowStore store;
    for (int p = 1; p <= Overview::PlayerCount; ++p) {
        const Overview::PlayerScores *player = scores[size_t(p - 1)];
        if (!player)
            continue;
        if (player->name)
            shownNames[p - 1] = *player->name;
        // A damaged player adds no rows and so counts in no game, but is listed in
        // figures.damaged.
        if (player->status == Overview::PlayerScores::Status::Damaged)
            damaged.append({p, player->error});
        else
            Overview::AddPlayerScores(store, p, *player);
    }
    AcrossPlayersFigures figures = FiguresOfOverviewRows(store.rows(), shownNames);
    figures.damaged = std::move(damaged);
    return figures;
}

AcrossPlayersFigures GatherAcrossPlayers(PlayerScoresCache &cache, const PlayerFiles &files, int currentPlayer,
                                         const Overview::PlayerScores &current, const QStringList &names,
                                         const Progress &progress)
{
    std::array<const Overview::PlayerScores *, Overview::PlayerCount> scores{};
    // One step is reached before each player's scores are fetched, and the tenth step is finished
    // after the last.
    ProgressSteps steps(progress, Overview::PlayerCount);
    for (int p = 1; p <= Overview::PlayerCount; ++p) {
        steps.reach(p - 1);
        // The current player's in-memory scores take the place of the cache's, so edits not yet
        // saved count.
        scores[size_t(p - 1)] = p == currentPlayer ? &current : &cache.scores(files, p);
    }
    steps.finish();
    return FiguresOfPlayers(scores, names);
}
