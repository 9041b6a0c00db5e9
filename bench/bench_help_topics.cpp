// The Help page with a help text of 500 pages: loading it (topic index and rich text) and going
// to its last topic, beside a plain read of the same files' bytes.
#include "BenchScale.h"
#include "BenchWindow.h"
#include "HelpTextFixture.h"
#include "PlayerFixture.h"
#include "QuietDialogs.h"
#include "WidgetBenchmarkMain.h"

#include "app/MainForm.h"
#include "help/HelpChoiceViews.h"
#include "help/HelpFiles.h"
#include "help/HelpPage.h"
#include "help/HelpTopics.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A full run writes 1200 topics and a smoke run 12. The same fixture writes the files and gives
// the counts that the checks expect.
const HelpTextFixture Fixture = HelpTextFixture::forPages(FullOrSmoke(500, 5));
const QString Name = QStringLiteral("Manual");

// If the open fails, nothing is written and nothing is reported.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Returned by SharedFixture to both benchmarks. It holds a temporary program folder with the help
// files under Help, a started main window on the Help page, and the times of the first load, the
// first search and a full layout.
struct Prepared
{
    QTemporaryDir dir;
    QuietDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    QString helpDir;
    QString lastTopic;
    // The seconds to read the two files' bytes; both benchmarks divide by this for x_plain_read.
    double plainRead = 0;
    // These three are timed once here in the constructor; the benchmarks only report them beside
    // their own repeated times.
    double firstLoad = 0;
    double firstGoTo = 0;
    double fullLayout = 0;

    Prepared()
    {
        helpDir = dir.path() + QStringLiteral("/Help");
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        QDir(dir.path()).mkpath(QStringLiteral("Help"));
        writeFile(helpDir + u'/' + Name + QStringLiteral(".rtf"), Fixture.rtf());
        writeFile(helpDir + u'/' + Name + QStringLiteral(".ini"), Fixture.topicIndex());
        // The target of every timed search: the heading farthest from the top of the text.
        lastTopic = Fixture.topicName(Fixture.topics - 1);
        plainRead = plainReadSeconds({helpDir + u'/' + Name + QStringLiteral(".rtf"),
                                      helpDir + u'/' + Name + QStringLiteral(".ini")});

        // Errors raised while the window starts go to dialogs.errors, and failed() turns them into
        // a skipped benchmark.
        form = StartMainWindow(dir.path(), dialogs);
        form->resize(1100, 750);
        HelpPage &help = form->helpPage();
        // Makes the Help page the current tab, and processEvents lets it show before any timer
        // starts.
        form->findChild<QTabWidget *>(QStringLiteral("GameControl"))->setCurrentWidget(help.sheet());
        QCoreApplication::processEvents();

        // The first load and the first way to the last topic, as a user meets them.
        QElapsedTimer timer;
        timer.start();
        load();
        firstLoad = timer.nsecsElapsed() / 1e9;
        timer.restart();
        GoToHelpTopic(*text(), lastTopic);
        firstGoTo = timer.nsecsElapsed() / 1e9;
        // The whole text laid out, as the view does in the background after a load.
        load();
        timer.restart();
        // Only the time taken to answer is kept; the size itself is thrown away.
        text()->document()->documentLayout()->documentSize();
        fullLayout = timer.nsecsElapsed() / 1e9;
    }

    QTextBrowser *text() const { return form->helpPage().helpTextField(); }

    void load() const
    {
        HelpPage &help = form->helpPage();
        // Both files come from helpDir under the name Manual: the index goes into the topics tree
        // and the rich text into the text field.
        LoadHelpFile(helpDir, Name, *help.hTopicsView(), *help.helpTextField());
    }
};

Prepared &prepared()
{
    return SharedFixture<Prepared>();
}

// Each benchmark checks this first. An error shown while the window started skips the run, with
// all messages joined by newlines.
bool failed(benchmark::State &state, const Prepared &p)
{
    if (!p.dialogs.errors.isEmpty()) {
        state.SkipWithError(qPrintable(p.dialogs.errors.join(u'\n')));
        return true;
    }
    return false;
}

void BM_LoadHelpFile(benchmark::State &state)
{
    Prepared &p = prepared();
    if (failed(state, p))
        return;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        p.load();
        seconds += timer.nsecsElapsed() / 1e9;
    }
    // Every fifth topic is a top-level chapter, so 12 topics give (12 + 4) / 5 = 3 items. The text
    // needs at least a heading and six paragraph blocks per topic: 12 * 7 = 84 blocks.
    if (p.form->helpPage().hTopicsView()->topLevelItemCount() != (Fixture.topics + 4) / 5
        || p.text()->document()->blockCount() < Fixture.topics * (Fixture.paragraphsPerTopic + 1))
        state.SkipWithError("the help file was not loaded whole");
    const double perLoad = seconds / double(state.iterations());
    state.counters["topics"] = Fixture.topics;
    state.counters["load_ms"] = perLoad * 1e3;
    state.counters["first_load_ms"] = p.firstLoad * 1e3;
    state.counters["full_layout_ms"] = p.fullLayout * 1e3;
    state.counters["plain_read_ms"] = p.plainRead * 1e3;
    // The load's time as a multiple of the plain read: 0.05 s against 0.01 s gives 5.
    state.counters["x_plain_read"] = perLoad / p.plainRead;
}

void BM_GoToLastTopic(benchmark::State &state)
{
    Prepared &p = prepared();
    if (failed(state, p))
        return;
    QTextBrowser *text = p.text();
    double seconds = 0;
    bool found = true;
    for (auto _ : state) {
        // From the top of the text, as after a load.
        text->setTextCursor(QTextCursor(text->document()));
        // Resetting to 0 is what the check after the loop tells apart from a view that has
        // scrolled.
        text->verticalScrollBar()->setValue(0);
        QElapsedTimer timer;
        timer.start();
        // found stays false once any search fails, so a single miss in any iteration skips the
        // benchmark.
        found = GoToHelpTopic(*text, p.lastTopic) && found;
        seconds += timer.nsecsElapsed() / 1e9;
    }
    // This checks the last search only: it reported success, the cursor selects exactly the
    // heading text, and the view has scrolled away from the top.
    if (!found || text->textCursor().selectedText() != p.lastTopic || text->verticalScrollBar()->value() == 0)
        state.SkipWithError("the last topic's heading was not shown");
    const double perGoTo = seconds / double(state.iterations());
    state.counters["goto_ms"] = perGoTo * 1e3;
    state.counters["first_goto_ms"] = p.firstGoTo * 1e3;
    state.counters["plain_read_ms"] = p.plainRead * 1e3;
    state.counters["x_plain_read"] = perGoTo / p.plainRead;
}

BENCHMARK(BM_LoadHelpFile)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(3));
BENCHMARK(BM_GoToLastTopic)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds(2));

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
