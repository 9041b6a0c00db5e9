/*
 * Builds the overview rows that list every game of every player with each player's points and the
 * best player. For each player slot BuildOverview reads the records and player files as loading
 * does; damaged players go to a separate list with their error, the others are merged into a
 * RowStore keyed by game and category, with one points column per player. FinishRows then numbers
 * the rows and fills the best field. Progress moves 10 steps per player out of 100.
 */
#include "lists/OverviewBuild.h"

#include "store/AppError.h"
#include "store/DataTree.h"
#include "store/Points.h"
#include "store/PlayerRead.h"
#include "store/TextFile.h"

#include <QFileInfo>

#include <array>

namespace Overview {

namespace {

// Reads as loading the player does, with the same defaults and the same repairs, so that exactly
// the players whose loading reports damage count as damaged here. The player file's bytes come
// from playerFile, which may throw.
PlayerScores scoresOf(QByteArrayView recordsFile, const std::function<QByteArray()> &playerFile)
{
    // Category names of a new player are never shown here: a player without them is damaged.
    const std::array<QString, 5> noNames;
    // The records bytes are read first; the player file comes second and may throw while its bytes
    // are fetched or read.
    PlayerRead read;
    ReadRecordsBytes(recordsFile, read);
    try {
        ReadPlayerLines(PlayerFileLines(playerFile()), noNames, read);
    } catch (const AppError &error) {
        // A failing player file is read without it, with the error passed on, as loading does.
        ReadWithoutPlayerFile(error.message(), noNames, read);
    }

    if (read.damage.any()) {
        PlayerScores scores;
        scores.name = read.name;
        scores.status = PlayerScores::Status::Damaged;
        // The first file error is shown; with none the damage lies in the games.
        scores.error = read.damage.fileErrors.value(0);
        if (scores.error.isEmpty())
            scores.error = QStringLiteral("Some games of the records file are damaged.");
        return scores;
    }
    // The name passed is empty and replaced by the name read, which stays absent without a name
    // line.
    PlayerScores scores = ScoresOfLoadedPlayer(read.tree, read.categories, QString());
    scores.name = read.name; // absent where the player file has no name line
    return scores;
}

} // namespace

// Each game node's first child is its first record, whose first child holds the points text; games
// that lack either are left out. A game "X" in the second category gives {1, "X", points}, the
// category being 0-based.
QList<PlayerGame> GamesOf(const DataTree &tree)
{
    QList<PlayerGame> games;
    if (!tree.hasGames())
        return games;
    const std::vector<DataNode> &categories = tree.root().children;
    // Bounded both by CategoryCount and by the categories the tree really has, so a short tree is
    // not overrun.
    for (int k = 1; k <= DataTree::CategoryCount && size_t(k) <= categories.size(); ++k) {
        for (const DataNode &game : categories[size_t(k - 1)].children) {
            // A repaired tree: every named game has its records first, each with its points first.
            if (game.text.isEmpty() || game.children.empty() || game.children.front().children.empty())
                continue;
            const DataNode &first = game.children.front().children.front();
            if (first.children.empty())
                continue;
            games.append({k - 1, game.text, first.children.front().text});
        }
    }
    return games;
}

PlayerScores ScoresOfLoadedPlayer(const DataTree &tree, const RowList &categories, const QString &name)
{
    PlayerScores scores;
    scores.status = PlayerScores::Status::Read;
    scores.name = name;
    for (int k = 1; k <= DataTree::CategoryCount; ++k)
        scores.categoryNames.append(categories.value(k - 1).caption);
    scores.games = GamesOf(tree);
    return scores;
}

PlayerScores PlayerScoresFromBytes(QByteArrayView recordsFile, QByteArrayView playerFile)
{
    // The view's bytes are copied only when scoresOf asks for the player file.
    return scoresOf(recordsFile, [playerFile] { return playerFile.toByteArray(); });
}

PlayerScores ReadPlayerScores(const PlayerFiles &files, int player)
{
    const QString recordsPath = files.recordsPath(player);
    // No records file: a default PlayerScores with no name and no error.
    if (!QFileInfo::exists(recordsPath))
        return {};
    QByteArray records;
    try {
        // A records file that cannot be read makes the player damaged, without a name.
        records = TextFile::readBytes(recordsPath);
    } catch (const AppError &error) {
        PlayerScores scores;
        scores.status = PlayerScores::Status::Damaged;
        scores.error = error.message();
        return scores;
    }
    const QString playerPath = files.playerPath(player);
    // The player file is read lazily inside scoresOf's try, so its failure leads to the read
    // without it.
    return scoresOf(records, [&playerPath] { return TextFile::readBytes(playerPath); });
}

int RowStore::FindOverviewRow(const QString &game, const QString &category) const
{
    // -1 when the pair of game and category has no row yet.
    return m_index.value(std::pair(game, category), -1);
}

int RowStore::appendRow(const QString &game, const QString &category)
{
    ListRow row;
    row.subItems.reserve(FieldCount);
    row.subItems.append(game);
    row.subItems.append(category);
    // Every field after the category starts empty, up to FieldCount.
    for (int i = CategoryField + 1; i < FieldCount; ++i)
        row.subItems.append(QString());
    const int index = int(m_rows.size());
    m_rows.append(std::move(row));
    m_index.insert(std::pair(game, category), index);
    return index;
}

RowList RowStore::takeRows()
{
    m_index.clear();
    // Leaves the store empty, rows and index alike, for reuse.
    return std::exchange(m_rows, {});
}

void AddPlayerScores(RowStore &store, int player, const PlayerScores &scores)
{
    // Only read players in the range 1 to PlayerCount are merged.
    if (scores.status != PlayerScores::Status::Read || player < 1 || player > PlayerCount)
        return;
    for (const PlayerGame &game : scores.games) {
        const QString &category = scores.categoryNames.at(game.category);
        int row = store.FindOverviewRow(game.name, category);
        if (row < 0)
            row = store.appendRow(game.name, category);
        // Player 3's points go to FirstPlayerField + 2; a second game of the same name and
        // category for one player overwrites the first.
        store.row(row).subItems[FirstPlayerField + player - 1] = game.points;
    }
}

QString RowCaption(int number)
{
    // Zero-padded to at least four digits: 7 gives "0007", 12345 stays "12345".
    return QString::asprintf("%.4d", number);
}

int BestPlayer(const ListRow &row)
{
    // best starts at 0, so only positive points win; a tie keeps the earlier player, and
    // unparsable text is skipped. Points 5, 8, 8 give player 2; with no points the result is 0.
    qint64 best = 0;
    int bestPlayer = 0;
    for (int player = 1; player <= PlayerCount; ++player) {
        const QString points = row.subItem(FirstPlayerField + player - 1);
        if (points.isEmpty())
            continue;
        const std::optional<qint64> value = Points::tryParse(points);
        if (value && *value > best) {
            best = *value;
            bestPlayer = player;
        }
    }
    return bestPlayer;
}

void FinishRows(RowList &rows, const QStringList &names)
{
    for (qsizetype k = 0; k < rows.size(); ++k) {
        ListRow &row = rows[k];
        row.caption = RowCaption(int(k + 1));
        // Pads rows made with fewer fields, so every index up to FieldCount is valid.
        while (row.subItems.size() < FieldCount)
            row.subItems.append(QString());
        const int best = BestPlayer(row);
        if (best > 0)
            row.subItems[BestField] = names.value(best - 1);
    }
}

BuildResult BuildOverview(const PlayerFiles &files, const QStringList &names, const Progress &progress)
{
    BuildResult result;
    result.names = names;
    // Padded to PlayerCount so names[player - 1] is valid for each player below.
    while (result.names.size() < PlayerCount)
        result.names.append(QString());
    RowStore store;
    ProgressSteps steps(progress, 100);
    for (int player = 1; player <= PlayerCount; ++player) {
        // Player 1 reaches 10, player 2 reaches 20, and so on.
        steps.reach(player * 10);
        const PlayerScores scores = ReadPlayerScores(files, player);
        if (scores.name)
            result.names[player - 1] = *scores.name;
        if (scores.status == PlayerScores::Status::Damaged)
            result.damaged.append({player, scores.error});
        else
            AddPlayerScores(store, player, scores);
    }
    result.rows = store.takeRows();
    FinishRows(result.rows, result.names);
    return result;
}

} // namespace Overview
