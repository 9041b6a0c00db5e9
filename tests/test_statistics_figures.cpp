// The figures of the Statistics page over small stored players: one game's figures, one
// player's, and those across all ten players, which must rank exactly as the top list and the
// overview do.
#include "lists/OverviewBuild.h"
#include "lists/TopList.h"
#include "statistics/AcrossPlayers.h"
#include "statistics/GameFigures.h"
#include "statistics/PlayerFigures.h"
#include "statistics/PlayerScoresCache.h"
#include "store/DateNumber.h"
#include "store/PlayerFiles.h"
#include "store/PlayerRead.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cmath>

namespace {

// Records written "points/date number/comment".
QList<StoredRecord> recordsOf(const QStringList &texts)
{
    QList<StoredRecord> records;
    for (const QString &text : texts) {
        const QStringList parts = text.split(u'/');
        // Missing parts become empty strings, so "70/" has an empty date and comment.
        records.append({parts.value(0), parts.value(1), parts.value(2)});
    }
    return records;
}

// A game as the helpers take it: its category from 1 to 5, its name, and its records as
// "points/date number/comment" texts. An empty name stands for an empty slot.
struct Game
{
    int category;
    QString name;
    QStringList records;
};

// A tree as a records file holds it, read without repair: records stay in the order given,
// whatever their points.
DataTree treeOf(const QList<Game> &games)
{
    // The tree text nests by tabs: Root, then one line per category 1 to 5, each game under its
    // category, then the game's fields.
    QByteArray text = "Root\r\n";
    for (int k = 1; k <= 5; ++k) {
        text += "\tCategory " + QByteArray::number(k) + "\r\n";
        // Games are picked out per category, so a game's place within its category follows the
        // order given in the list.
        for (const Game &game : games) {
            if (game.category != k)
                continue;
            text += "\t\t" + game.name.toUtf8() + "\r\n";
            // An empty name writes only the slot line, with no records or game fields beneath it.
            if (game.name.isEmpty())
                continue;
            text += "\t\t\tRecords\r\n";
            const QList<StoredRecord> records = recordsOf(game.records);
            for (qsizetype i = 0; i < records.size(); ++i) {
                // Records are named downward, so of three records the first given is Record2 and
                // the last Record0. Each holds a points line, a date number line and a comment
                // line.
                text += "\t\t\t\tRecord" + QByteArray::number(records.size() - 1 - i) + "\r\n";
                text += "\t\t\t\t\t" + records[i].points.toUtf8() + "\r\n";
                text += "\t\t\t\t\t" + records[i].dateNumber.toUtf8() + "\r\n";
                text += "\t\t\t\t\t" + records[i].comment.toUtf8() + "\r\n";
            }
            // After the records come an empty game comment and a picture index of -1.
            text += "\t\t\tGameComment\r\n\t\t\t\t\r\n\t\t\tPicIndex\r\n\t\t\t\t-1\r\n";
        }
    }
    DataTree tree;
    tree.loadFromBytes(text);
    return tree;
}

// Gives rows for all five categories. A name missing from the list becomes "Category k", but an
// empty string given stays empty, since names.value only falls back past the list's end.
RowList categoriesNamed(const QStringList &names)
{
    RowList rows;
    for (int k = 1; k <= 5; ++k)
        rows.append(DefaultCategoryRow(k, names.value(k - 1, QStringLiteral("Category %1").arg(k))));
    return rows;
}

// Turns a date number into its date, for the expected values.
QDate day(qint64 number) { return DateNumber::toDate(number); }

// A player's state with these games, records kept as stored (sorted by points).
PlayerState stateOf(const QList<Game> &games)
{
    PlayerState state;
    // The data view starts from a fresh tree before games are added.
    state.dataView.fresh();
    for (const Game &game : games) {
        // addGame gives the slot the records are stored under.
        const int slot = state.dataView.addGame(game.category, game.name);
        QList<StoredRecord> records = recordsOf(game.records);
        // Games without records get no StoreRecords call and stay empty.
        if (!records.isEmpty())
            state.dataView.StoreRecords(game.category, slot, records);
    }
    // Categories get their default names here; callers may replace them.
    state.catListView = categoriesNamed({});
    return state;
}

} // namespace

class StatisticsFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void gameFigures_data();
    void gameFigures();
    void leftOutRecordsAreNamed();
    void bestIsTheTopListsRecord();
    void pointsOverTimeByDate();
    void playerFiguresPerCategory();
    void mostPlayedGames();
    void recordsPerMonth();
    void longSpansCountByYear();
    void playerWithoutGames();
    void leadersFollowTheOverviewsRule_data();
    void leadersFollowTheOverviewsRule();
    void sameAsTheOverviewBuiltFromTheFiles();
    void currentPlayerCountsFromMemory();
    void damagedPlayerTakesNoPart();
    void filesAreReadOnceAndNeverWritten();
};

// Expected figures per record list: best and worst as texts, average and median as NaN when there
// are none, and the best position as an index into the given list, or -1. The row also lists
// left-out positions, the undated count, and the first and last played date numbers, with 0 for
// none.
void StatisticsFiguresTest::gameFigures_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("best");   // empty for none
    QTest::addColumn<QString>("worst");
    QTest::addColumn<double>("average"); // NaN for none
    QTest::addColumn<double>("median");
    QTest::addColumn<int>("bestPosition");
    QTest::addColumn<QList<int>>("leftOut");
    QTest::addColumn<int>("undated");
    QTest::addColumn<int>("firstPlayed"); // date numbers, 0 for none
    QTest::addColumn<int>("lastPlayed");

    // NaN marks a missing figure; it is tested with isnan, since NaN equals nothing.
    const double none = std::nan("");
    QTest::newRow("no record") << QStringList{} << 0 << "" << "" << none << none << -1 << QList<int>{} << 0 << 0 << 0;
    QTest::newRow("one record") << QStringList{"50/40000"} << 1 << "50" << "50" << 50.0 << 50.0 << 0 << QList<int>{}
                                << 0 << 40000 << 40000;
    // Equal best points: the first in stored order is the best, as the top list takes it.
    QTest::newRow("ties") << QStringList{"90/40003", "90/40001", "10/40002"} << 3 << "90" << "10" << 190.0 / 3 << 90.0
                          << 0 << QList<int>{} << 0 << 40001 << 40003;
    // Stored order is -20, 0, -5, so the best, 0, sits at index 1. The average is -25/3 and the
    // median is the middle value, -5.
    QTest::newRow("negative points, unsorted") << QStringList{"-20/40000", "0/40001", "-5/40002"} << 3 << "0" << "-20"
                                               << -25.0 / 3 << -5.0 << 1 << QList<int>{} << 0 << 40000 << 40002;
    // With an even count the median is the mean of the two middle values: (30 + 20) / 2 = 25.
    QTest::newRow("even count") << QStringList{"40/40000", "30/40000", "20/40000", "10/40000"} << 4 << "40" << "10"
                                << 25.0 << 25.0 << 0 << QList<int>{} << 0 << 40000 << 40000;
    // Points that are no number take no part; their days still count as played.
    QTest::newRow("points not numbers") << QStringList{"abc/39000", "70/40001", "x1/40002", " 30 /40003"} << 4 << "70"
                                        << "30" << 50.0 << 50.0 << 1 << QList<int>{0, 2} << 0 << 39000 << 40003;
    // When no points are numbers there is no best, worst, average or median, and every record is
    // left out.
    QTest::newRow("no number at all") << QStringList{"abc/40000", "--/40001"} << 2 << "" << "" << none << none << -1
                                      << QList<int>{0, 1} << 0 << 40000 << 40001;
    // The empty date, "abc" and 99999999 all count as undated, leaving one dated record. Undated
    // records still count for points, so 40 at index 3 is the best and the average is 25.
    QTest::newRow("dates that are none") << QStringList{"10/", "20/abc", "30/40000", "40/99999999"} << 4 << "40" << "10"
                                         << 25.0 << 25.0 << 3 << QList<int>{} << 3 << 40000 << 40000;
    // The two values sit at the top of the int64 range, so their sum would overflow. The average
    // must still come out as 9223372036854775806 within the relative tolerance.
    QTest::newRow("largest points") << QStringList{"9223372036854775807/40000", "9223372036854775805/40001"} << 2
                                    << "9223372036854775807" << "9223372036854775805" << 9223372036854775806.0
                                    << 9223372036854775806.0 << 0 << QList<int>{} << 0 << 40000 << 40001;
}

void StatisticsFiguresTest::gameFigures()
{
    QFETCH(QStringList, records);
    QFETCH(int, count);
    QFETCH(QString, best);
    QFETCH(QString, worst);
    QFETCH(double, average);
    QFETCH(double, median);
    QFETCH(int, bestPosition);
    QFETCH(QList<int>, leftOut);
    QFETCH(int, undated);
    QFETCH(int, firstPlayed);
    QFETCH(int, lastPlayed);

    const GameFigures figures = ComputeGameFigures(recordsOf(records));
    QCOMPARE(figures.recordCount, count);
    // best() and worst() are optional; a missing one compares as the empty text.
    QCOMPARE(figures.best() ? QString::number(*figures.best()) : QString(), best);
    QCOMPARE(figures.worst() ? QString::number(*figures.worst()) : QString(), worst);
    QCOMPARE(figures.average.has_value(), !std::isnan(average));
    QCOMPARE(figures.median.has_value(), !std::isnan(median));
    if (figures.average) {
        // The tolerance is relative, so the huge values of the last row are held to the same
        // twelve digits as small ones. A zero expectation would demand exact equality.
        QVERIFY2(std::abs(*figures.average - average) <= std::abs(average) * 1e-12, qPrintable(QString::number(*figures.average)));
        QVERIFY2(std::abs(*figures.median - median) <= std::abs(median) * 1e-12, qPrintable(QString::number(*figures.median)));
    }
    // position is the record's index in the list passed in.
    QCOMPARE(figures.bestRecord() ? int(figures.bestRecord()->position) : -1, bestPosition);
    QList<int> leftPositions;
    for (const GameFigures::LeftOut &left : figures.leftOut)
        leftPositions.append(int(left.position));
    QCOMPARE(leftPositions, leftOut);
    // Every record is either scored or left out. Undated records with numeric points are scored,
    // as the undated row shows.
    QCOMPARE(figures.scored.size() + figures.leftOut.size(), qsizetype(count));
    QCOMPARE(figures.undated, qsizetype(undated));
    QCOMPARE(figures.firstPlayed, firstPlayed ? day(firstPlayed) : QDate());
    QCOMPARE(figures.lastPlayed, lastPlayed ? day(lastPlayed) : QDate());
    // The scored records run from the best down, as the records list shows them.
    for (qsizetype i = 1; i < figures.scored.size(); ++i)
        QVERIFY(figures.scored[i - 1].points >= figures.scored[i].points);
}

// A left-out record keeps its index and the whole stored record, comment included, so the record
// can be named in full.
void StatisticsFiguresTest::leftOutRecordsAreNamed()
{
    const GameFigures figures = ComputeGameFigures(recordsOf({"12/40000/fine", "twelve/40001/typed in words"}));
    QCOMPARE(figures.leftOut.size(), 1);
    QCOMPARE(figures.leftOut[0].position, 1);
    QCOMPARE(figures.leftOut[0].record, (StoredRecord{"twelve", "40001", "typed in words"}));
}

void StatisticsFiguresTest::bestIsTheTopListsRecord()
{
    // Records as the tree keeps them: sorted by points, equal points in the order they came.
    const PlayerState state = stateOf({{1, "Chess", {"70/40001/first seventy", "90/40002/a", "90/40003/b", "-4/40004/"}},
                                       {1, "Go", {"-10/40010/", "-3/40011/least bad"}},
                                       {1, "Darts", {"501/40020/"}}});
    // The top list for category 1 gives one row per game. Each row's game is looked up in the tree
    // by name to find its slot.
    const RowList top = TopList::buildRows(state.dataView, 1, {});
    QCOMPARE(top.size(), 3);
    for (const ListRow &row : top) {
        int slot = -1;
        for (int i = 0; i < int(state.dataView.category(1).children.size()); ++i)
            if (state.dataView.category(1).children[size_t(i)].text == row.subItem(TopList::GameField))
                slot = i;
        // The figures come from the records as the tree stores them. Chess holds 90 a, 90 b, 70
        // and -4, so the best is the 90 stored first; Go's best is -3, though negative.
        const GameFigures figures = ComputeGameFigures(state.dataView.readRecords(1, slot));
        QVERIFY(figures.bestRecord());
        QCOMPARE(QString::number(*figures.best()), row.subItem(TopList::PointsField));
        // The best record's position indexes the same stored list, so its comment and date must
        // match the top list's row.
        const StoredRecord best = state.dataView.readRecords(1, slot)[figures.bestRecord()->position];
        QCOMPARE(best.comment, row.subItem(TopList::CommentField));
        QCOMPARE(best.dateNumber, row.subItem(TopList::DateNoField));
    }
}

void StatisticsFiguresTest::pointsOverTimeByDate()
{
    // Stored best first; the chart runs by date, records of one day in stored order.
    const GameFigures figures =
        ComputeGameFigures(recordsOf({"90/40005", "80/40001", "80/40005", "70/", "bad/40000", "60/40003"}));
    const GamePointsSeries series = PointsOverTime(figures);
    // Positions trace the stored list: 80 on 40001 is index 1, 60 on 40003 is index 5, and 90 and
    // 80 on 40005 are indexes 0 and 2. "70/" at index 3 has no date, and "bad" at index 4 has no
    // number.
    const QList<PointOnDate> expected{{day(40001), 80, 1}, {day(40003), 60, 5}, {day(40005), 90, 0}, {day(40005), 80, 2}};
    QCOMPARE(series.points, expected);
    QVERIFY(series.best);
    QCOMPARE(*series.best, (PointOnDate{day(40005), 90, 0}));

    // A best record without a date is not marked; the others are still drawn.
    const GamePointsSeries undatedBest = PointsOverTime(ComputeGameFigures(recordsOf({"99/", "5/40000"})));
    QVERIFY(!undatedBest.best);
    QCOMPARE(undatedBest.points.size(), 1);
    // No records draw nothing.
    QVERIFY(PointsOverTime(ComputeGameFigures({})).points.isEmpty());
}

void StatisticsFiguresTest::playerFiguresPerCategory()
{
    // The same name in two categories is two games; empty slots and records without points
    // are none.
    const DataTree tree = treeOf({{1, "Chess", {"10/40000", "20/40001", "/40002"}},
                                  {1, "", {}},
                                  {1, "Go", {}},
                                  {2, "Chess", {"5/40000"}},
                                  {4, "Darts", {"1/", "2/40100"}}});
    // Category 3 is given an empty name, and category 5 none, so it takes its default name.
    const PlayerFigures figures = ComputePlayerFigures(tree, categoriesNamed({"Board", "Strategy", "", "Pub"}));
    QCOMPARE(figures.categories[0].name, QStringLiteral("Board"));
    QCOMPARE(figures.categories[0].color, DefaultCategoryColor(1));
    // Each entry gives games, games with at least one scored record, and scored records. Category
    // 1 has Chess and Go, but only Chess has its two numeric records. Category 4's Darts has two
    // records, one of them undated.
    const QList<QList<qsizetype>> expected{{2, 1, 2}, {1, 1, 1}, {0, 0, 0}, {1, 1, 2}, {0, 0, 0}};
    for (int k = 0; k < 5; ++k) {
        const CategoryFigures &category = figures.categories[size_t(k)];
        QCOMPARE(category.category, k + 1);
        QCOMPARE((QList<qsizetype>{category.games, category.gamesPlayed, category.records}), expected[k]);
    }
    // Totals: four games, since the empty slot is not one, and 2 + 1 + 2 = 5 records, one of them
    // undated.
    QCOMPARE(figures.games(), 4);
    QCOMPARE(figures.records(), 5);
    QCOMPARE(figures.undatedRecords, 1);
}

void StatisticsFiguresTest::mostPlayedGames()
{
    const DataTree tree = treeOf({{2, "Go", {"1/40000", "2/40005"}},
                                  {1, "Chess", {"30/40003", "20/40009", "10/40001"}},
                                  {1, "Darts", {"7/40002", "8/40001"}},
                                  {3, "Chess", {"3/40000", "4/40001", "5/"}},
                                  {1, "Idle", {}}});
    // The third argument caps the list at four games, which here leaves out only Idle.
    const PlayerFigures figures = ComputePlayerFigures(tree, categoriesNamed({}), 4);
    // Most records first; equal counts by category, then by place in the category.
    QStringList order;
    for (const GameActivity &game : figures.mostPlayed)
        order.append(QStringLiteral("%1/%2/%3/%4/%5")
                         .arg(game.category)
                         .arg(game.name)
                         .arg(game.records)
                         .arg(game.bestPoints)
                         .arg(game.lastPlayed.isValid() ? DateNumber::fromDate(game.lastPlayed) : 0));
    // Each entry reads category/name/records/best points/last played. Best points come from the
    // first stored record, since the tree keeps the given order: Darts's 7 before 8 gives 7, and
    // category 3's Chess gives 3. Its undated "5/" still counts as a record but not for the last
    // date.
    QCOMPARE(order, (QStringList{"1/Chess/3/30/40009", "3/Chess/3/3/40001", "1/Darts/2/7/40002", "2/Go/2/1/40005"}));
    // A cap of one keeps one entry, and a cap of zero keeps none.
    QCOMPARE(ComputePlayerFigures(tree, categoriesNamed({}), 1).mostPlayed.size(), 1);
    QCOMPARE(ComputePlayerFigures(tree, categoriesNamed({}), 0).mostPlayed.size(), 0);
}

void StatisticsFiguresTest::recordsPerMonth()
{
    // 30 Jan 2010 (40208), 1 Feb 2010 (40210), 15 Apr 2010 (40283); nothing in March.
    const DataTree tree = treeOf({{1, "Chess", {"1/40208", "2/40210", "3/40283", "4/"}}, {3, "Go", {"1/40210"}}});
    const ActivityBuckets buckets = ComputePlayerFigures(tree, categoriesNamed({})).activity;
    // Four months of records stay in months, and buckets start at the first of the earliest
    // record's month.
    QCOMPARE(buckets.unit, ActivityBuckets::Unit::Month);
    QCOMPARE(buckets.first, QDate(2010, 1, 1));
    QCOMPARE(buckets.count(), 4);
    QCOMPARE(buckets.start(3), QDate(2010, 4, 1));
    // Per category, one count per month. The undated "4/" is in none, and March stays 0.
    QCOMPARE(buckets.perCategory[0], (std::vector<int>{1, 1, 0, 1}));
    QCOMPARE(buckets.perCategory[2], (std::vector<int>{0, 1, 0, 0}));
    QCOMPARE(buckets.perCategory[1], (std::vector<int>{0, 0, 0, 0}));
    // total(i) sums bucket i over all categories: February holds one Chess record and one Go
    // record.
    QCOMPARE((QList<int>{buckets.total(0), buckets.total(1), buckets.total(2), buckets.total(3)}),
             (QList<int>{1, 2, 0, 1}));
}

void StatisticsFiguresTest::longSpansCountByYear()
{
    // 1 Jan 1990 and 1 Jan 2020 are 361 months apart: shown by years.
    const qint64 from = DateNumber::fromDate(QDate(1990, 1, 1));
    const qint64 to = DateNumber::fromDate(QDate(2020, 1, 1));
    const DataTree tree = treeOf({{2, "Go", {QStringLiteral("1/%1").arg(from), QStringLiteral("2/%1").arg(to),
                                             QStringLiteral("3/%1").arg(to + 40)}}});
    // to + 40 days also falls in 2020, so 1990 to 2020 gives 31 year buckets. The first holds one
    // record and the last holds two.
    const ActivityBuckets buckets = ComputePlayerFigures(tree, categoriesNamed({})).activity;
    QCOMPARE(buckets.unit, ActivityBuckets::Unit::Year);
    QCOMPARE(buckets.first, QDate(1990, 1, 1));
    QCOMPARE(buckets.count(), 31);
    QCOMPARE(buckets.perCategory[1].front(), 1);
    QCOMPARE(buckets.perCategory[1].back(), 2);

    // Exactly the most months shown one by one stay months.
    const qint64 last = DateNumber::fromDate(QDate(1990, 1, 1).addMonths(MaxMonthBuckets - 1));
    // Records on the first day and in the last of MaxMonthBuckets months span exactly that many
    // months.
    const DataTree months = treeOf({{2, "Go", {QStringLiteral("1/%1").arg(from), QStringLiteral("2/%1").arg(last)}}});
    const ActivityBuckets monthly = ComputePlayerFigures(months, categoriesNamed({})).activity;
    QCOMPARE(monthly.unit, ActivityBuckets::Unit::Month);
    QCOMPARE(monthly.count(), MaxMonthBuckets);
}

// Three empty trees: default-constructed, freshly started, and one with only the five category
// lines. Each gives zero counts, no most-played games and no activity buckets, whose first date
// stays invalid. The category list may be empty.
void StatisticsFiguresTest::playerWithoutGames()
{
    for (const DataTree &tree : {DataTree(), [] { DataTree t; t.fresh(); return t; }(), treeOf({})}) {
        const PlayerFigures figures = ComputePlayerFigures(tree, {});
        QCOMPARE(figures.games(), 0);
        QCOMPARE(figures.records(), 0);
        QVERIFY(figures.mostPlayed.isEmpty());
        QCOMPARE(figures.activity.count(), 0);
        QVERIFY(!figures.activity.first.isValid());
    }
}

// Each row gives the ten players' point texts, empty for not played, then the number of players
// who played and the expected best player, 0 for none.
void StatisticsFiguresTest::leadersFollowTheOverviewsRule_data()
{
    QTest::addColumn<QStringList>("points"); // players 1..10
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("best");

    // QStringList ten(10) holds ten empty strings, and each pair sets one player's text by its
    // number, counting from 1.
    auto points = [](std::initializer_list<std::pair<int, const char *>> given) {
        QStringList ten(10);
        for (const auto &[player, text] : given)
            ten[player - 1] = QString::fromUtf8(text);
        return ten;
    };
    QTest::newRow("highest wins") << points({{1, "50"}, {4, "80"}}) << 2 << 4;
    // Equal best points go to the lower player number: 2 before 5.
    QTest::newRow("tie to the lower number") << points({{5, "100"}, {2, "100"}, {3, "7"}}) << 3 << 2;
    QTest::newRow("zero names nobody") << points({{1, "0"}, {6, "0"}}) << 2 << 0;
    QTest::newRow("negative names nobody") << points({{1, "-5"}, {2, "-1"}}) << 2 << 0;
    // A text that is no number still counts the player as playing, but cannot win.
    QTest::newRow("no number takes no part") << points({{1, "abc"}, {3, "5"}}) << 2 << 3;
    // The values differ only beyond 32 bits, so the comparison must keep 64 bits for player 1 to
    // win.
    QTest::newRow("beyond 32 bits") << points({{1, "4294967296"}, {10, "4294967295"}}) << 2 << 1;
}

void StatisticsFiguresTest::leadersFollowTheOverviewsRule()
{
    QFETCH(QStringList, points);
    QFETCH(int, players);
    QFETCH(int, best);

    // An overview row: game and category, then the ten players' point texts, in the layout
    // Overview::BestPlayer reads.
    ListRow row{QString(), QStringList{"Chess", "Board"} + points};
    QStringList names;
    for (int p = 1; p <= 10; ++p)
        names.append(QStringLiteral("Name %1").arg(p));
    // The names give each player's entry; no file is involved here.
    const AcrossPlayersFigures figures = FiguresOfOverviewRows({row}, names);
    QCOMPARE(figures.games.size(), 1);
    const GameLeader &leader = figures.games.front();
    QCOMPARE(leader.game, QStringLiteral("Chess"));
    QCOMPARE(leader.category, QStringLiteral("Board"));
    QCOMPARE(leader.players, players);
    QCOMPARE(leader.bestPlayer, best);
    // The leader must match the overview's own choice of best player.
    QCOMPARE(leader.bestPlayer, Overview::BestPlayer(row));
    QCOMPARE(leader.bestPoints, best ? points[best - 1] : QString());
    for (int p = 1; p <= 10; ++p) {
        QCOMPARE(figures.players[size_t(p - 1)].name, names[p - 1]);
        // Only the leader gets a win, and a player counts a game for any non-empty text.
        QCOMPARE(figures.players[size_t(p - 1)].wins, p == best ? 1 : 0);
        QCOMPARE(figures.players[size_t(p - 1)].games, points[p - 1].isEmpty() ? 0 : 1);
    }
}

// Four players are listed, the third with nothing, so no files are written for the third player or
// for players 5 to 10.
void StatisticsFiguresTest::sameAsTheOverviewBuiltFromTheFiles()
{
    TempProgramDir dir;
    const PlayerFiles files(dir.dataDir());
    const QList<QList<Game>> players{
        {{1, "Chess", {"50/40000", "20/40001"}}, {2, "Chess", {"90/40000"}}, {1, "Go", {"0/40000"}}},
        {{1, "Chess", {"80/40000"}}, {3, "Darts", {"501/40000"}}},
        {},
        {{1, "Chess", {"80/40003"}}, {1, "Go", {"-3/40000"}}, {2, "Chess", {"100/40000"}}},
    };
    QStringList names;
    for (int p = 1; p <= 10; ++p)
        names.append(QStringLiteral("Player %1").arg(p));
    for (int p = 1; p <= players.size(); ++p) {
        if (players[p - 1].isEmpty())
            continue;
        PlayerState state = stateOf(players[p - 1]);
        // Categories 1 to 3 are named Board, Strategy and Pub, so Darts in category 3 shows as
        // Pub.
        state.catListView = categoriesNamed({"Board", "Strategy", "Pub"});
        files.SavePlayerData(p, state, QStringLiteral("Stored %1").arg(p), {});
    }

    // The overview built from the files is the reference: the figures must list the same games in
    // the same order.
    const Overview::BuildResult built = Overview::BuildOverview(files, names);
    // The current player (2) counts from memory, here the same as his files.
    const LoadedPlayer current = files.LoadPlayerData(2, DefaultCategoryNames());
    PlayerScoresCache cache;
    const AcrossPlayersFigures figures = GatherAcrossPlayers(
        cache, files, 2, Overview::ScoresOfLoadedPlayer(current.state.dataView, current.state.catListView, "Stored 2"),
        names);
    // No player file is damaged.
    QVERIFY(figures.damaged.isEmpty());
    QCOMPARE(figures.games.size(), built.rows.size());
    QCOMPARE(figures.games.size(), 4); // Chess/Board, Chess/Strategy, Go/Board, Darts/Pub
    for (qsizetype i = 0; i < built.rows.size(); ++i) {
        const ListRow &row = built.rows[i];
        const GameLeader &leader = figures.games[i];
        QCOMPARE(leader.game, row.subItem(Overview::GameField));
        QCOMPARE(leader.category, row.subItem(Overview::CategoryField));
        // Best player 0 means nobody, matching an empty best field in the overview row.
        const QString bestName = leader.bestPlayer ? figures.players[size_t(leader.bestPlayer - 1)].name : QString();
        QCOMPARE(bestName, row.subItem(Overview::BestField));
    }
    // Each entry reads name, then wins/games played. Players without files keep the name passed in
    // and count 0/0.
    QStringList wins;
    for (const PlayerWins &player : figures.players)
        wins.append(QStringLiteral("%1 %2/%3").arg(player.name).arg(player.wins).arg(player.games));
    // Chess/Board: 50, 80, 80 goes to player 2; Chess/Strategy 90, 100 to player 4; Go/Board 0, -3 to
    // nobody; Darts/Pub to player 2.
    QCOMPARE(wins.mid(0, 5), (QStringList{"Stored 1 0/3", "Stored 2 2/2", "Player 3 0/0", "Stored 4 1/3",
                                          "Player 5 0/0"}));
}

void StatisticsFiguresTest::currentPlayerCountsFromMemory()
{
    TempProgramDir dir;
    const PlayerFiles files(dir.dataDir());
    // Players 1 and 2 are saved with one Chess record each.
    PlayerState one = stateOf({{1, "Chess", {"50/40000"}}});
    files.SavePlayerData(1, one, "Ann", {});
    PlayerState two = stateOf({{1, "Chess", {"40/40000"}}});
    files.SavePlayerData(2, two, "Bob", {});

    // Player 2 has played better since, not saved yet.
    PlayerState edited = stateOf({{1, "Chess", {"60/40001", "40/40000"}}, {1, "Go", {"1/40001"}}});
    // Player 2 is the current one, so his saved 40 is ignored and the edited scores count.
    PlayerScoresCache cache;
    const AcrossPlayersFigures figures = GatherAcrossPlayers(
        cache, files, 2, Overview::ScoresOfLoadedPlayer(edited.dataView, edited.catListView, "Bob"), {});
    // The edited state adds Go, giving two games. Player 2 wins Chess with 60 over player 1's 50
    // and wins Go as its only player, so he has two wins.
    QCOMPARE(figures.games.size(), 2);
    QCOMPARE(figures.games[0].bestPlayer, 2);
    QCOMPARE(figures.games[0].bestPoints, QStringLiteral("60"));
    QCOMPARE(figures.players[1].wins, 2);
    // Player 1's name comes from his saved file, since the list of names passed in is empty.
    QCOMPARE(figures.players[0].name, QStringLiteral("Ann"));
    QCOMPARE(cache.reads(), 9); // every player but the current one
}

void StatisticsFiguresTest::damagedPlayerTakesNoPart()
{
    TempProgramDir dir;
    const PlayerFiles files(dir.dataDir());
    PlayerState one = stateOf({{1, "Chess", {"50/40000"}}});
    files.SavePlayerData(1, one, "Ann", {});
    // A records file whose lines cannot be read as a tree.
    dir.write(QStringLiteral("Data/Records3.dat"), "Root\r\n\t\t\tToo deep\r\n");
    dir.write(QStringLiteral("Data/PlyData3.dat"), "");
    PlayerScoresCache cache;
    const PlayerState empty = stateOf({});
    // Player 5 is current and has no games, so only player 1's Chess is counted.
    const AcrossPlayersFigures figures = GatherAcrossPlayers(
        cache, files, 5, Overview::ScoresOfLoadedPlayer(empty.dataView, empty.catListView, "Eve"), {});
    // The damaged player is reported with a non-empty error while the others are still gathered.
    QCOMPARE(figures.damaged.size(), 1);
    QCOMPARE(figures.damaged[0].player, 3);
    QVERIFY(!figures.damaged[0].error.isEmpty());
    QCOMPARE(figures.games.size(), 1);
    // Player 3 takes part in no game.
    QCOMPARE(figures.players[2].games, 0);
    // Nothing was set aside or repaired: reading never writes.
    QCOMPARE(QDir(dir.dataDir()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Overview.dat", "PlyData1.dat", "PlyData3.dat", "Records1.dat", "Records3.dat"}));
}

void StatisticsFiguresTest::filesAreReadOnceAndNeverWritten()
{
    TempProgramDir dir;
    const PlayerFiles files(dir.dataDir());
    // Three players are saved with 10, 20 and 30 Chess points.
    for (int p = 1; p <= 3; ++p) {
        PlayerState state = stateOf({{1, "Chess", {QStringLiteral("%1/40000").arg(p * 10)}}});
        files.SavePlayerData(p, state, QStringLiteral("P%1").arg(p), {});
    }
    // Takes a snapshot of every data file: its name, its size, its modification time to the
    // millisecond and its content in hex. Any write, even one of the same bytes, then shows as a
    // change.
    auto snapshot = [&] {
        QStringList seen;
        for (const QFileInfo &info : QDir(dir.dataDir()).entryInfoList(QDir::Files, QDir::Name))
            seen.append(info.fileName() + u' ' + QString::number(info.size()) + u' '
                        + info.lastModified().toString(Qt::ISODateWithMs) + u' '
                        + QString::fromLatin1(dir.read(QStringLiteral("Data/") + info.fileName()).toHex()));
        return seen;
    };
    const QStringList before = snapshot();
    const PlayerState none = stateOf({});
    // Player 10 is current, with no games.
    const Overview::PlayerScores current = Overview::ScoresOfLoadedPlayer(none.dataView, none.catListView, "Zed");

    PlayerScoresCache cache;
    GatherAcrossPlayers(cache, files, 10, current, {});
    // The first gathering reads players 1 to 9 once each; the second, on the same cache, reads
    // nothing more.
    QCOMPARE(cache.reads(), 9);
    const AcrossPlayersFigures again = GatherAcrossPlayers(cache, files, 10, current, {});
    QCOMPARE(cache.reads(), 9);
    // Player 3's 30 is the best Chess score, so the cached scores still give him the win.
    QCOMPARE(again.players[2].wins, 1);
    // Neither gathering changed any file.
    QCOMPARE(snapshot(), before);

    // Player 2 saved anew: only his files are read again, and what they now hold counts.
    PlayerState better = stateOf({{1, "Chess", {"99/40001"}}});
    files.SavePlayerData(2, better, "P2", {});
    const AcrossPlayersFigures after = GatherAcrossPlayers(cache, files, 10, current, {});
    // Only one more read: the cache notices player 2's new save and rereads just him, and his 99
    // now beats player 3's 30.
    QCOMPARE(cache.reads(), 10);
    QCOMPARE(after.games[0].bestPlayer, 2);
    QCOMPARE(after.players[2].wins, 0);
}

QTEST_MAIN(StatisticsFiguresTest)
#include "test_statistics_figures.moc"
