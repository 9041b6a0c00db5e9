// Laying a long top list and a long overview out into report pages, beside writing the same rows
// as a CSV file; the page store's memory; page flips and zoom steps in the preview's page view.
#include "BenchScale.h"
#include "WidgetBenchmarkMain.h"

#include "platform/ReportPageStore.h"
#include "platform/ReportPageView.h"
#include "reports/TallimoReport.h"
#include "services/CsvExport.h"
#include "store/DateNumber.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// A full run lays out 10,000 top-list rows and 20,000 overview rows; a smoke run lays out 200 of
// each.
const int TopRows = FullOrSmoke(10000, 200);
const int OverviewRows = FullOrSmoke(20000, 200);

// One-based and zero-padded to four digits: row 0 gives "0001". The width is only a minimum, so
// row 9999 gives "10000".
QString rank(int row) { return QStringLiteral("%1").arg(row + 1, 4, 10, QLatin1Char('0')); }

// Top list lines: category, five titles, then rank, game, points, date, comment per row.
QList<QStringList> topRows()
{
    QList<QStringList> rows;
    // Points fall by one per row from 100000. The date number cycles through 3000 days from 40000,
    // so row 3000 has the same date as row 0.
    for (int row = 0; row < TopRows; ++row)
        rows.append({rank(row), QStringLiteral("Game number %1 of the club").arg(row), QString::number(100000 - row),
                     DateNumber::shortText(40000 + row % 3000), QStringLiteral("Played on the long winter evening %1").arg(row)});
    return rows;
}

// Overview rows: number, game, category, ten players' points, the best player.
QList<QStringList> overviewRows()
{
    QList<QStringList> rows;
    for (int row = 0; row < OverviewRows; ++row) {
        QStringList fields{rank(row), QStringLiteral("Game number %1").arg(row), QStringLiteral("Category %1").arg(row % 5 + 1)};
        for (int player = 0; player < 10; ++player)
            fields.append(player % 3 == row % 3 ? QString() : QString::number((row * 7 + player * 13) % 5000));
        fields.append(QStringLiteral("Player %1").arg(row % 10 + 1));
        rows.append(fields);
    }
    return rows;
}

// Shared through SharedFixture by the layout benchmarks and by Preview. The headers match the row
// layouts: five fields for the top list and fourteen for the overview.
struct Lists
{
    QStringList topHeader{"No.", "Game", "Points", "Date", "Comment"};
    QList<QStringList> top = topRows();
    QStringList overviewHeader;
    QList<QStringList> overview = overviewRows();
    // Holds rows.csv for csvSeconds; each write replaces the last one.
    QTemporaryDir dir;

    Lists()
    {
        overviewHeader << "No." << "Game" << "Category";
        for (int player = 1; player <= 10; ++player)
            overviewHeader << QStringLiteral("Player %1").arg(player);
        overviewHeader << "Best";
    }

    // The report's input as one flat list: a category line, the five header fields, then each
    // row's five fields in turn, with nothing between rows.
    QStringList topLines() const
    {
        QStringList lines{QStringLiteral("Category 1")};
        lines << topHeader;
        for (const QStringList &row : top)
            lines << row;
        return lines;
    }
    // Like topLines but without a category line: 14 header fields, then 14 fields for each row.
    QStringList overviewLines() const
    {
        QStringList lines = overviewHeader;
        for (const QStringList &row : overview)
            lines << row;
        return lines;
    }
};

Lists &lists() { return SharedFixture<Lists>(); }

// The best of three writes of the same rows to the same file.
double csvSeconds(const QStringList &header, const QList<QStringList> &rows)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        CsvExport::write(lists().dir.filePath(QStringLiteral("rows.csv")), header, rows);
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// kind selects the report: 2 goes with the top list and 3 with the overview. A new report and
// store are made in each iteration, and only layOut is timed, not the construction.
void layOut(benchmark::State &state, int kind, const QStringList &lines, double csv, int rows)
{
    double seconds = 0;
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        TTallimoReport report(kind, QStringLiteral("List"), lines);
        ReportPageStore store;
        QElapsedTimer timer;
        timer.start();
        report.layOut(store, {});
        seconds += timer.nsecsElapsed() / 1e9;
        pages = store.pageCount();
        // Pages and bytes are kept from the last iteration; every iteration lays out the same
        // lines.
        bytes = store.approximateBytes();
    }
    if (pages < 1)
        state.SkipWithError("no pages laid out");
    const double perRun = seconds / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["layout_ms"] = perRun * 1e3;
    state.counters["csv_ms"] = csv * 1e3;
    // The layout time as a multiple of writing the same rows as CSV.
    state.counters["x_csv"] = perRun / csv;
    state.counters["store_MB"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_TopListReport(benchmark::State &state)
{
    Lists &l = lists();
    layOut(state, 2, l.topLines(), csvSeconds(l.topHeader, l.top), TopRows);
}

void BM_OverviewReport(benchmark::State &state)
{
    Lists &l = lists();
    layOut(state, 3, l.overviewLines(), csvSeconds(l.overviewHeader, l.overview), OverviewRows);
}

// The preview's page view on the top list's pages: one step shows it and paints it at once.
struct Preview
{
    // Members are built in order, so report and store exist before view. The constructor lays the
    // pages out before the view gets the store.
    TTallimoReport report{2, QStringLiteral("List"), lists().topLines()};
    ReportPageStore store;
    ReportPageView view;

    Preview()
    {
        report.layOut(store, {});
        view.resize(1000, 800);
        view.setStore(&store);
        view.show();
        view.showPage(1);
        QCoreApplication::processEvents();
    }
    // repaint() paints at once instead of queuing an update, so the paint falls inside each step's
    // timer.
    void paint() { view.viewport()->repaint(); }
};

Preview &preview() { return SharedFixture<Preview>(); }

void measureSteps(benchmark::State &state, const std::function<void(int step)> &step)
{
    Preview &p = preview();
    // Each step's time is kept on its own, so the slow steps can be read and not only the mean.
    std::vector<double> steps;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step(n++);
        p.paint();
        steps.push_back(timer.nsecsElapsed() / 1e9);
    }
    const double seconds = std::accumulate(steps.begin(), steps.end(), 0.0);
    // The slowest step, and the one that 99 of 100 steps beat: a lone slow step is often the
    // machine's doing, not the view's.
    std::sort(steps.begin(), steps.end());
    const double worst = steps.empty() ? 0 : steps.back();
    // The 99th percentile by index: 200 steps give index int(199 * 0.99) = 197 of the sorted
    // times.
    const double p99 = steps.empty() ? 0 : steps[size_t(double(steps.size() - 1) * 0.99)];
    state.counters["pages"] = p.store.pageCount();
    // The mean comes from the sum taken before the sort, divided by the iterations.
    state.counters["step_ms"] = seconds / double(state.iterations()) * 1e3;
    state.counters["p99_ms"] = p99 * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["store_MB"] = double(p.store.approximateBytes()) / (1024.0 * 1024.0);
}

void BM_PreviewPageFlip(benchmark::State &state)
{
    measureSteps(state, [](int step) {
        Preview &p = preview();
        // Pages cycle 1, 2, up to pageCount, then back to 1, so each page is shown in turn.
        p.view.showPage(step % p.store.pageCount() + 1);
    });
}

void BM_PreviewZoomStep(benchmark::State &state)
{
    measureSteps(state, [](int step) {
        // 10 % to 300 % and back, in steps of 10.
        const int position = step % 58;
        // A cycle of 58 positions. Position 0 gives 20 %, positions 28 and 29 both give 300 %, and
        // position 57 gives 20 % again.
        preview().view.setZoom(10 + 10 * (position < 29 ? position + 1 : 58 - position));
    });
}

BENCHMARK(BM_TopListReport)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));
BENCHMARK(BM_OverviewReport)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));
BENCHMARK(BM_PreviewPageFlip)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(1));
BENCHMARK(BM_PreviewZoomStep)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(1));

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
