// Paginating a long help text into recorded pages, beside Qt's own layout of the same text into
// pages of the same size; the shipped English help text where there is one.
#include "BenchScale.h"
#include "HelpTextFixture.h"
#include "QuietDialogs.h"
#include "WidgetBenchmarkMain.h"

#include "help/PreviewPrinter.h"
#include "platform/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int Pages = FullOrSmoke(500, 5);

// A help text in a text control, as the help page shows it.
struct HelpText
{
    QTextEdit edit;
    bool read = false;

    explicit HelpText(const QByteArray &rtf) { read = ReadRtf(rtf, *edit.document()); }
};

HelpText &generated()
{
    struct Generated : HelpText
    {
        Generated() : HelpText(HelpTextFixture::forPages(Pages).rtf()) {}
    };
    return SharedFixture<Generated>();
}

// Seconds for Qt's own layout of the text into pages of the printer's text rectangle (a Letter
// sheet on the screen, an inch of margin all round), the best of three.
double qtLayoutSeconds(const QTextDocument &text, int &pages)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        std::unique_ptr<QTextDocument> copy(text.clone());
        QFont base = copy->defaultFont();
        base.setPointSize(10);
        copy->setDefaultFont(base);
        copy->setDocumentMargin(0);
        copy->setUseDesignMetrics(true);
        QElapsedTimer timer;
        timer.start();
        copy->setPageSize(QSizeF(6.5 * 96, 9 * 96));
        pages = copy->pageCount();
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void paginate(benchmark::State &state, HelpText &text)
{
    if (!text.read) {
        state.SkipWithError("the help text is not rich text");
        return;
    }
    QuietDialogs dialogs;
    double seconds = 0;
    int pages = 0;
    for (auto _ : state) {
        TPreviewPrinter printer(dialogs);
        printer.setPrinterCheck([] { return false; }); // the screen's Letter sheet, as on any machine
        QElapsedTimer timer;
        timer.start();
        printer.PaginateRichText(&text.edit);
        seconds += timer.nsecsElapsed() / 1e9;
        pages = printer.PageCount();
    }
    if (pages < 1) {
        state.SkipWithError("no pages");
        return;
    }
    int qtPages = 0;
    const double qt = qtLayoutSeconds(*text.edit.document(), qtPages);
    const double perRun = seconds / double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = perRun * 1e3 / pages;
    state.counters["qt_layout_pages"] = qtPages;
    state.counters["qt_layout_ms_per_page"] = qt * 1e3 / qMax(1, qtPages);
    state.counters["x_qt_layout"] = (perRun / pages) / (qt / qMax(1, qtPages));
}

void BM_PaginateGeneratedHelp(benchmark::State &state)
{
    paginate(state, generated());
}

BENCHMARK(BM_PaginateGeneratedHelp)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(5));

// The English help text, when it is there.
const QString EnglishHelp = QStringLiteral(TALLIMO_DATA "/Help/English.rtf");

void BM_PaginateEnglishHelp(benchmark::State &state)
{
    struct English : HelpText
    {
        English() : HelpText([] {
            QFile file(EnglishHelp);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }()) {}
    };
    paginate(state, SharedFixture<English>());
}

const bool EnglishRegistered = [] {
    if (QFile::exists(EnglishHelp))
        benchmark::RegisterBenchmark("BM_PaginateEnglishHelp", BM_PaginateEnglishHelp)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(MinSeconds(2));
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
