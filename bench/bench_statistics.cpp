// The Statistics page's figures: one player of 10,000 games with 50 records each, computed and
// shown, beside loading the same player; and the figures across ten players of 2,000 games with
// 20 records each, read from their files, beside loading the same files.
#include "BenchScale.h"
#include "BenchWindow.h"
#include "PlayerFixture.h"
#include "QuietDialogs.h"
#include "WidgetBenchmarkMain.h"

#include "app/MainForm.h"
#include "lists/OverviewBuild.h"
#include "statistics/AcrossPlayers.h"
#include "statistics/ChartBox.h"
#include "statistics/AllPlayersSection.h"
#include "statistics/PlayerFigures.h"
#include "statistics/PlayerScoresCache.h"
#include "statistics/PlayerStatsSection.h"
#include "statistics/StatisticsPage.h"
#include "statistics/TableBox.h"
#include "store/PlayerFiles.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// One player: 10,000 games of 50 records (500,000 records) in a full run, 50 games of 5 records
// (250) in a smoke run.
const PlayerFixture BigPlayer = FullOrSmoke(PlayerFixture{10000, 50, 0, 0, 0}, PlayerFixture{50, 5, 0, 0, 0});
// Each of ten players: 2,000 games of 20 records in a full run, 20 games of 2 in a smoke run.
const PlayerFixture ClubPlayer = FullOrSmoke(PlayerFixture{2000, 20, 0, 0, 0}, PlayerFixture{20, 2, 0, 0, 0});
constexpr int Players = 10;

// A program folder with one player of the given size, or ten.
struct Folder
{
    QTemporaryDir dir;
    QString dataDir;
    QStringList paths;
    double loadSeconds = 0;

    // Writes players numbered from 1 under Data and collects two paths for each. It then times
    // loading them all, best of three, as the base for the x_load counters.
    Folder(const PlayerFixture &fixture, int players)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        dataDir = dir.path() + QStringLiteral("/Data");
        const PlayerFiles files(dataDir);
        for (int p = 1; p <= players; ++p) {
            fixture.writeTo(dataDir, p);
            paths << files.recordsPath(p) << files.playerPath(p);
        }
        // Loading every player's data as a change of player does, for comparison.
        loadSeconds = bestSeconds(3, [&] {
            for (int p = 1; p <= players; ++p) {
                const LoadedPlayer loaded = files.LoadPlayerData(p, DefaultCategoryNames());
                benchmark::DoNotOptimize(loaded.state.dataView.topLevel().data());
            }
        });
    }
};

// A separate type for each size, so that SharedFixture keeps the two folders apart and can build
// each without arguments.
struct BigFolder : Folder
{
    BigFolder() : Folder(BigPlayer, 1) {}
};

struct ClubFolder : Folder
{
    ClubFolder() : Folder(ClubPlayer, Players) {}
};

void BM_PlayerFigures(benchmark::State &state)
{
    BigFolder &folder = SharedFixture<BigFolder>();
    // Loaded once outside the timing; only ComputePlayerFigures runs inside the timer.
    const LoadedPlayer loaded = PlayerFiles(folder.dataDir).LoadPlayerData(1, DefaultCategoryNames());
    double seconds = 0;
    qsizetype records = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const PlayerFigures figures = ComputePlayerFigures(loaded.state.dataView, loaded.state.catListView);
        seconds += timer.nsecsElapsed() / 1e9;
        records = figures.records();
        // DoNotOptimize keeps the computed figures from being dropped as unused.
        benchmark::DoNotOptimize(figures.activity.perCategory.data());
    }
    // Every record must be counted. The product is taken in qsizetype: 10,000 * 50 = 500,000 in a
    // full run.
    if (records != qsizetype(BigPlayer.games) * BigPlayer.records)
        state.SkipWithError("the figures do not count every record");
    const double perRun = seconds / double(state.iterations());
    state.counters["records"] = double(records);
    state.counters["figures_ms"] = perRun * 1e3;
    state.counters["load_ms"] = folder.loadSeconds * 1e3;
    state.counters["x_load"] = perRun / folder.loadSeconds;
}

BENCHMARK(BM_PlayerFigures)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));

// The main window on a folder, the Statistics page in view on the given sheet.
struct Window
{
    QuietDialogs dialogs;
    std::unique_ptr<TMainForm> form;

    // The sheet is chosen before the Statistics tab is shown, so the first show is already on that
    // sheet.
    Window(const QString &programDir, int sheet)
    {
        form = StartMainWindow(programDir, dialogs);
        form->statisticsPage().statisticsControl()->setCurrentIndex(sheet);
        auto *pages = form->findChild<QTabWidget *>(QStringLiteral("GameControl"));
        pages->setCurrentWidget(form->findChild<QWidget *>(QStringLiteral("StatisticsSheet")));
        QCoreApplication::processEvents();
    }
};

struct BigWindow : Window
{
    // BigWindow shows sheet 1 over the big player's folder; ClubWindow shows sheet 2 over the club
    // folder.
    BigWindow() : Window(SharedFixture<BigFolder>().dir.path(), 1) {}
};

struct ClubWindow : Window
{
    ClubWindow() : Window(SharedFixture<ClubFolder>().dir.path(), 2) {}
};

// Milliseconds per run of `show`: a sheet computed, filled and painted. -1 when the window
// met an error on its start.
double MillisecondsPerShow(benchmark::State &state, const Window &window, const std::function<void()> &show)
{
    // Returns -1 without running the loop, so the caller has to return before it reads anything
    // from the sheet.
    if (!window.dialogs.errors.isEmpty()) {
        state.SkipWithError(qPrintable(window.dialogs.errors.join(u'\n')));
        return -1;
    }
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        show();
        seconds += timer.nsecsElapsed() / 1e9;
    }
    // The mean per iteration, in milliseconds.
    return seconds / double(state.iterations()) * 1e3;
}

// The player's sheet computed, filled and painted, as when it comes into view after a change.
void BM_PlayerSheetShown(benchmark::State &state)
{
    BigWindow &window = SharedFixture<BigWindow>();
    PlayerStatsSection &section = window.form->statisticsPage().playerSection();
    // Each timed run refreshes the section, lets processEvents handle the queued work, and then
    // paints the chart and both tables at once.
    const double shown = MillisecondsPerShow(state, window, [&section] {
        section.refresh();
        QCoreApplication::processEvents();
        section.chart().view()->viewport()->repaint();
        section.mostPlayed().view()->viewport()->repaint();
        section.categories().view()->viewport()->repaint();
    });
    if (shown < 0)
        return;
    // Every record of the big player must reach the shown figures.
    if (section.shownFigures().records() != qsizetype(BigPlayer.games) * BigPlayer.records)
        state.SkipWithError("the sheet does not count every record");
    state.counters["shown_ms"] = shown;
    state.counters["load_ms"] = SharedFixture<BigFolder>().loadSeconds * 1e3;
}

BENCHMARK(BM_PlayerSheetShown)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));

// Across the ten players: every other player's files read (arg 0), or only those changed
// since, here none (arg 1); the current player from memory.
void BM_AcrossPlayers(benchmark::State &state)
{
    ClubFolder &folder = SharedFixture<ClubFolder>();
    const PlayerFiles files(folder.dataDir);
    // The current player is loaded once outside the timing, and its scores are worked out again in
    // each run.
    const LoadedPlayer current = files.LoadPlayerData(1, DefaultCategoryNames());
    const bool cached = state.range(0) == 1;
    // warm lives across iterations, while cold is new in each one. So with arg 1 only the first
    // iteration fills the cache, and with arg 0 every iteration starts empty.
    PlayerScoresCache warm;
    QStringList names(Players, QStringLiteral("Player"));
    double seconds = 0;
    qsizetype games = 0;
    for (auto _ : state) {
        PlayerScoresCache cold;
        QElapsedTimer timer;
        timer.start();
        const Overview::PlayerScores scores =
            Overview::ScoresOfLoadedPlayer(current.state.dataView, current.state.catListView, QStringLiteral("Player"));
        // Player 1 is the current player and comes from memory; the other players go through the
        // chosen cache and the files.
        const AcrossPlayersFigures figures = GatherAcrossPlayers(cached ? warm : cold, files, 1, scores, names);
        seconds += timer.nsecsElapsed() / 1e9;
        games = figures.games.size();
        if (!figures.damaged.isEmpty())
            state.SkipWithError(qPrintable(figures.damaged.first().error));
    }
    // The ten players share their games, and the check expects one row per game: 2,000 in a full
    // run.
    if (games != ClubPlayer.games)
        state.SkipWithError("the figures do not hold one row per game");
    const double perRun = seconds / double(state.iterations());
    state.counters["games"] = double(games);
    state.counters["figures_ms"] = perRun * 1e3;
    state.counters["load_players_ms"] = folder.loadSeconds * 1e3;
    // The plain read is measured here, after the loop, and is used only for this counter.
    state.counters["plain_read_ms"] = plainReadSeconds(folder.paths) * 1e3;
    state.counters["x_load"] = perRun / folder.loadSeconds;
}

BENCHMARK(BM_AcrossPlayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));

// The all-players sheet computed from the files, filled and painted.
void BM_AllPlayersSheetShown(benchmark::State &state)
{
    ClubWindow &window = SharedFixture<ClubWindow>();
    AllPlayersSection &section = window.form->statisticsPage().allPlayersSection();
    const double shown = MillisecondsPerShow(state, window, [&section] {
        section.refresh();
        QCoreApplication::processEvents();
        section.games().view()->viewport()->repaint();
        section.wins().view()->viewport()->repaint();
    });
    if (shown < 0)
        return;
    // One table row per game of the club, counted on the last show.
    if (section.games().model()->rowCount() != ClubPlayer.games)
        state.SkipWithError("the sheet does not show one row per game");
    state.counters["shown_ms"] = shown;
    state.counters["load_players_ms"] = SharedFixture<ClubFolder>().loadSeconds * 1e3;
}

BENCHMARK(BM_AllPlayersSheetShown)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));

// The games table filled with ten times as many games (every player with games of his own),
// sorted by name: the figures of the overview's rows, the rows made, sorted and painted.
void BM_ManyGamesTable(benchmark::State &state)
{
    ClubWindow &window = SharedFixture<ClubWindow>();
    const QStringList names(Players, QStringLiteral("Player"));
    // Built outside the timing. Ten copies with the suffixes " #0" to " #9" give 20,000 distinct
    // games in a full run.
    const RowList rows = Overview::BuildOverview(PlayerFiles(SharedFixture<ClubFolder>().dataDir), names).rows;
    RowList all;
    for (int copy = 0; copy < 10; ++copy)
        for (ListRow row : rows) {
            row.subItems[Overview::GameField] += QStringLiteral(" #%1").arg(copy);
            all.append(std::move(row));
        }
    TableBox &table = window.form->statisticsPage().allPlayersSection().games();
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The timer covers all of it: the figures from the rows, the table rows made from them,
        // setRows, the event pass and the paint.
        const AcrossPlayersFigures figures = FiguresOfOverviewRows(all, names);
        QList<StatisticsRow> shown;
        shown.reserve(figures.games.size());
        for (const GameLeader &game : figures.games)
            shown.append({StatisticsCell::plain(game.game), StatisticsCell::plain(game.category),
                          StatisticsCell::number(game.players), StatisticsCell::plain(QStringLiteral("Player")),
                          StatisticsCell::points(game.bestPoints)});
        // shown is moved into the table, and the next iteration builds a new list.
        table.setRows(std::move(shown));
        QCoreApplication::processEvents();
        table.view()->viewport()->repaint();
        seconds += timer.nsecsElapsed() / 1e9;
    }
    // The check holds only if each suffixed copy stays its own game in the table.
    if (table.model()->rowCount() != all.size())
        state.SkipWithError("the table does not show every game");
    state.counters["games"] = double(all.size());
    state.counters["table_ms"] = seconds / double(state.iterations()) * 1e3;
}

BENCHMARK(BM_ManyGamesTable)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
