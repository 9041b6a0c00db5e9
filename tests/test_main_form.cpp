/*
 * Qt Test suite that starts the main window on a temporary program directory and checks its pages,
 * splash progress, the exit question and saving, and recovery from damaged or half-saved player
 * files. It also checks layout under resizing and where the window is placed on screen. Most tests
 * build a Started fixture, which queues scripted dialog answers and records each splash step
 * through the splashProbe callback while TMainForm is built and shown. Closing the form asks the
 * exit question, and the answer queued before close() decides whether anything is written. Tests
 * then read the directory back, or start a second form on it, to see what persisted.
 */
#include "app/MainForm.h"
#include "platform/WindowPlacement.h"
#include "store/DataTree.h"
#include "support/StoredPlayers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

using SplashSteps = QList<QPair<int, int>>;

// Starts one main window on the given directory, so that start-up has finished when the
// constructor returns. It must stay where it was built, because the splash probe captures this and
// appends to its splash member.
struct Started
{
    // Holds the answers for dialogs the form will ask, so each answer has to be queued before the
    // call that triggers that dialog.
    ScriptedDialogs dialogs;
    // Holds one (percent, ms) pair per splash probe call, in call order.
    SplashSteps splash;
    // Owns the window, so it is destroyed with the fixture; an inner scope therefore ends a first
    // run before its files are checked.
    std::unique_ptr<TMainForm> form;

    explicit Started(const TempProgramDir &dir)
    {
        // The language answer is queued only when no settings file exists, matching the
        // first-start case in which the form asks.
        if (!dir.exists("Data/TALLIMO.INI"))
            dialogs.answer(QString("English")); // the first-start language question
        MainFormOptions options;
        options.programDir = dir.path();
        options.splashProbe = [this](int percent, int ms) { splash.append({percent, ms}); };
        form = std::make_unique<TMainForm>(dialogs, options);
        form->show();
    }
};

// The splash while start-up runs; null before and after.
const QWidget *splashWindow()
{
    // Searches the top-level widgets by object name; when no splash window exists, the loop finds
    // nothing and null is returned.
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("SplashScreen"))
            return window;
    return nullptr;
}

} // namespace

// Qt runs each private slot as a test, and each one builds its own TempProgramDir so no state
// carries over. A slot ending in _data supplies rows, and the matching test runs once per row.
class MainFormTest : public QObject
{
    Q_OBJECT

private slots:
    void framePagesAndNames();
    void splashStepsInOrder();
    void exitYesSavesAndNewStartShowsSameData();
    void exitNoSavesNothing();
    void firstStartWritesNothing();
    void failedSaveKeepsWindowOpen();
    void startWithDamagedPlayerGoesOn();
    void damagedFilesKeptAtExit();
    void interruptedSaveFinishedAtStart_data();
    void interruptedSaveFinishedAtStart();
    void exitButtonFollowsWidth();
    void maintenanceRowsFollowSize_data();
    void maintenanceRowsFollowSize();
    void startDialogsComeAboveTheSplash_data();
    void startDialogsComeAboveTheSplash();
    void windowKeepsItsMinimumSize();
    void windowPlacedOnScreen_data();
    void windowPlacedOnScreen();
};

void MainFormTest::framePagesAndNames()
{
    TempProgramDir dir;
    Started s(dir);
    QCOMPARE(s.form->objectName(), QString("MainForm"));
    QCOMPARE(s.form->windowTitle(), QString("Tallimo"));
    // The tab widget is found by object name, so this compares captions and page names in tab
    // order, not just their count.
    auto *pages = s.form->findChild<QTabWidget *>("GameControl");
    QVERIFY(pages);
    QStringList captions, names;
    for (int i = 0; i < pages->count(); ++i) {
        captions << pages->tabText(i);
        names << pages->widget(i)->objectName();
    }
    QCOMPARE(captions,
             (QStringList{"Maintenance", "Overview", "Statistics", "Im- / Export", "Options", "Help", "About"}));
    QCOMPARE(names, (QStringList{"MaintenanceSheet", "OverviewSheet", "StatisticsSheet", "ImportExportSheet",
                                 "OptionsSheet", "HelpSheet", "AboutSheet"}));
    QVERIFY(s.form->findChild<QWidget *>("ProgBar"));
    QCOMPARE(s.form->findChild<QPushButton *>("ExitButton")->text(), QString("Exit"));
}

void MainFormTest::splashStepsInOrder()
{
    TempProgramDir dir;
    Started s(dir);
    // The first four steps report no delay; only the final 100 percent step carries 500 ms.
    QCOMPARE(s.splash, (SplashSteps{{10, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 500}}));
}

void MainFormTest::exitYesSavesAndNewStartShowsSameData()
{
    TempProgramDir dir;
    {
        // This inner scope destroys the first window after its exit save, so the second start
        // below reads only what reached the disk.
        Started s(dir);
        PlayerSession &session = s.form->session();
        const int slot = session.addGame(1, "Chess");
        // The records are stored with 120 first; after the reload below they come back with 250
        // first.
        QList<StoredRecord> records{{"120", "37927", ""}, {"250", "38124", "won on time"}};
        session.storeRecords({1, slot}, records);
        session.setGameComment({1, slot}, "Blitz,Clubhouse");
        s.form->setPlayerName(1, "Anna");
        s.dialogs.answerYes();
        QVERIFY(s.form->close());
        QCOMPARE(s.dialogs.messages(), QStringList{"Do you really want to exit the program?"});
        // Beyond counting messages, this checks that the exit question went through the msgBox
        // dialog with the extra field "c".
        QCOMPARE(s.dialogs.askedOf("msgBox").first().extra, QString("c"));
        QVERIFY(s.dialogs.errors().isEmpty());
    }
    QVERIFY(dir.exists("Data/Records1.dat"));
    // The player file ends with the player name on its own CRLF-terminated line.
    QVERIFY(dir.read("Data/PlyData1.dat").endsWith("\r\nAnna\r\n"));
    QVERIFY(dir.exists("Data/Overview.dat"));

    // This second start finds TALLIMO.INI, so no language answer is queued and any dialog would
    // show up as an error or an unexpected question.
    Started again(dir);
    QVERIFY(again.dialogs.errors().isEmpty());
    QCOMPARE(again.form->playerName(1), QString("Anna"));
    const DataTree &tree = again.form->player().dataView;
    QCOMPARE(tree.game(1, 0).text, QString("Chess"));
    QCOMPARE(tree.readRecords(1, 0), (QList<StoredRecord>{{"250", "38124", "won on time"}, {"120", "37927", ""}}));
    QCOMPARE(tree.gameComment(1, 0), QString("Blitz,Clubhouse"));
}

void MainFormTest::exitNoSavesNothing()
{
    TempProgramDir dir;
    Started s(dir);
    s.form->session().addGame(2, "Go");
    s.dialogs.answerNo();
    // Answering No makes close() refuse, so the window stays open and the game added in memory
    // survives.
    QVERIFY(!s.form->close());
    QVERIFY(s.form->isVisible());
    // Only TALLIMO.INI is present and it has no [Player 1] section, so neither the player files
    // nor the player's settings were written.
    QCOMPARE(QDir(dir.dataDir()).entryList(QDir::Files), QStringList{"TALLIMO.INI"});
    QVERIFY(!dir.read("Data/TALLIMO.INI").contains("[Player 1]"));
    QCOMPARE(s.form->player().dataView.game(2, 0).text, QString("Go"));
}

void MainFormTest::firstStartWritesNothing()
{
    TempProgramDir dir;
    // Removing Data makes this a first start, so Started queues the language answer.
    QDir(dir.dataDir()).removeRecursively();
    Started s(dir);
    QCOMPARE(s.form->currentCategory(), 1);
    // A fresh player starts on category 1 and has five categories.
    QCOMPARE(s.form->player().catListView.size(), 5);
    s.dialogs.answerYes();
    QVERIFY(s.form->close());
    // Even after Yes, the data directory is recreated holding only the settings file, with no
    // player files.
    QVERIFY(QDir(dir.dataDir()).exists());
    QCOMPARE(QDir(dir.dataDir()).entryList(QDir::Files), QStringList{"TALLIMO.INI"});
}

void MainFormTest::failedSaveKeepsWindowOpen()
{
    TempProgramDir dir;
    Started s(dir);
    s.form->session().addGame(1, "Chess");
    // A directory named Records1.dat makes creating that file fail, which forces the exit save to
    // fail on the first file.
    QVERIFY(QDir(dir.dataDir()).mkdir("Records1.dat"));
    s.dialogs.answerYes();
    // A failed save makes close() return false, and the error names the full path of the file that
    // could not be created.
    QVERIFY(!s.form->close());
    QVERIFY(s.form->isVisible());
    QCOMPARE(s.dialogs.errors(), QStringList{"Cannot create file " + dir.file("Data/Records1.dat")});
    QVERIFY(!dir.exists("Data/PlyData1.dat"));
    QVERIFY(!dir.read("Data/TALLIMO.INI").contains("[Player 1]")); // settings are not saved either
}

void MainFormTest::startWithDamagedPlayerGoesOn()
{
    TempProgramDir dir;
    // This records file stops after Category 1 and there is no player file, so loading fails
    // partway.
    dir.write("Data/Records1.dat", "Root\r\n\tCategory 1\r\n");
    Started s(dir);
    // The player is loaded as far as it can be; the start goes on.
    QCOMPARE(s.dialogs.errors().size(), 1);
    QVERIFY(s.dialogs.errors()[0].contains("Cannot open file " + dir.file("Data/PlyData1.dat")));
    // Even with the load error, the splash runs through all five steps.
    QCOMPARE(s.splash, (SplashSteps{{10, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 500}}));
    QVERIFY(s.form->isVisible());
}

void MainFormTest::damagedFilesKeptAtExit()
{
    TempProgramDir dir;
    // This records file holds one game, Go, with PicIndex -1; the player file below has only a
    // single line.
    const QByteArray records = "Root\r\n\tCategory 1\r\n\t\tGo\r\n\t\t\tRecords\r\n\t\t\tGameComment\r\n\t\t\t\t\r\n"
                               "\t\t\tPicIndex\r\n\t\t\t\t-1\r\n\tCategory 2\r\n\tCategory 3\r\n\tCategory 4\r\n\tCategory 5\r\n";
    dir.write("Data/Records1.dat", records);
    dir.write("Data/PlyData1.dat", "one line only\r\n");
    Started s(dir);
    // One message at start says what was damaged and where the files are kept as they were.
    QCOMPARE(s.dialogs.errors().size(), 1);
    const QString note = s.dialogs.errors()[0];
    QVERIFY(note.startsWith("The files of this player could not be read completely. They have been kept unchanged as:\n"));
    // The message embeds the load error between blank lines.
    QVERIFY(note.contains("\n\nList index out of bounds (-1)\n\n"));
    // The first paragraph lists the kept paths under the header: for "header\nA\nB\n\nerror\n\n",
    // splitting on blank lines takes "header\nA\nB", splitting that on newlines gives [header, A,
    // B], and mid(1) leaves [A, B], with the records copy first and the player copy second.
    const QStringList kept = note.split(QStringLiteral("\n\n")).first().split(u'\n').mid(1);
    QCOMPARE(kept.size(), 2);
    s.dialogs.answerYes(); // exit question
    QVERIFY(s.form->close());
    // Exiting adds no second error, and both kept copies below still hold the exact original
    // bytes.
    QCOMPARE(s.dialogs.errors().size(), 1);
    QFile keptPlayer(kept[1]);
    QVERIFY(keptPlayer.open(QIODevice::ReadOnly));
    QCOMPARE(keptPlayer.readAll(), QByteArray("one line only\r\n"));
    QFile keptRecords(kept[0]);
    QVERIFY(keptRecords.open(QIODevice::ReadOnly));
    QCOMPARE(keptRecords.readAll(), records);
}

void MainFormTest::interruptedSaveFinishedAtStart_data()
{
    QTest::addColumn<int>("stepsDone");
    QTest::addColumn<QStringList>("games");
    // The save adds three files: journal, 3 new, 3 set aside, commit, 3 in place, 3 removed, end.
    QTest::newRow("stopped before the commit") << 7 << QStringList{"Chess"};
    QTest::newRow("stopped after the commit") << 9 << QStringList{"Chess", "Go"};
}

void MainFormTest::interruptedSaveFinishedAtStart()
{
    QFETCH(int, stepsDone);
    QFETCH(QStringList, games);
    TempProgramDir dir;
    PlayerFiles files(dir.dataDir());
    PlayerState state;
    StoredPlayers window;
    // The first save runs without a hook and leaves a complete stored state holding only Chess.
    window.load(files, 1, state);
    state.dataView.addGame(1, "Chess");
    window.save(files, 1, state, {});
    state.dataView.addGame(1, "Go");
    int step = 0;
    files.setSaveStepHook([&](AtomicFileGroup::Step, const QString &) {
        // With stepsDone 7, calls 0–6 pass and call 7 (the commit) throws, so only Chess survives.
        // With 9, the commit and one in-place move pass, so Go is kept as well.
        if (step++ == stepsDone)
            throw 0; // the program ends here
        return true;
    });
    // The exception escapes save() and leaves the files mid-save, as when the program ends
    // abruptly.
    QVERIFY_THROWS_EXCEPTION(int, window.save(files, 1, state, {}));

    // Start-up completes or discards the interrupted save without an error, and the file list
    // below shows no journal or set-aside copies left behind.
    Started s(dir);
    QCOMPARE(s.dialogs.errors(), QStringList());
    QStringList shown;
    for (const DataNode &game : s.form->player().dataView.category(1).children)
        shown.append(game.text);
    // Sorting makes the comparison independent of the order in which the children are stored.
    shown.sort();
    QCOMPARE(shown, games);
    QCOMPARE(QDir(dir.dataDir()).entryList(QDir::Files),
             (QStringList{"Overview.dat", "PlyData1.dat", "Records1.dat", "TALLIMO.INI"}));
}

void MainFormTest::exitButtonFollowsWidth()
{
    TempProgramDir dir;
    Started s(dir);
    auto *exit = s.form->findChild<QPushButton *>("ExitButton");
    s.form->resize(640, 480);
    // The exit button stays 180 px narrower than the window, so 640 gives 460 and 740 gives 560.
    QCOMPARE(exit->width(), 640 - 180);
    s.form->resize(740, 480);
    QCOMPARE(exit->width(), 740 - 180);
}

void MainFormTest::maintenanceRowsFollowSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size") << QSize(640, 480);
    QTest::newRow("wider and taller") << QSize(901, 677);
    QTest::newRow("odd sizes") << QSize(777, 555);
}

void MainFormTest::maintenanceRowsFollowSize()
{
    QFETCH(QSize, size);
    TempProgramDir dir;
    Started s(dir);
    s.form->session().addGame(1, "Chess");
    // The game is added to the session first, so the list then has a game to select and the game
    // area is shown.
    s.form->FillGamesList(); // a selected game shows the game area
    s.form->resize(size);
    auto *pages = s.form->findChild<QTabWidget *>("EnterControl");
    pages->setCurrentWidget(s.form->findChild<QWidget *>("CategorySheet"));
    // Processing events lets the resize and page change lay out; the QTRY checks below retry until
    // geometry settles.
    QCoreApplication::processEvents();

    auto *area = s.form->findChild<QWidget *>("MainRightPanel");
    auto *enter = s.form->findChild<QWidget *>("EnterControlPanel");
    // The panel is inset 4 px on every side, so an area of 500×400 gives QRect(4, 4, 492, 392).
    QTRY_COMPARE(enter->geometry(), QRect(4, 4, area->width() - 8, area->height() - 8));
    QVERIFY(enter->isVisible());

    auto *sheet = s.form->findChild<QWidget *>("CategorySheet");
    auto *box = s.form->findChild<QWidget *>("CatPropertyBox");
    // The box is centred with integer division, so a 301 px wide sheet and a 100 px wide box put x
    // at 150 − 50 = 100.
    QTRY_COMPARE(box->pos(), QPoint(sheet->width() / 2 - box->width() / 2, sheet->height() / 2 - box->height() / 2));

    auto *right = s.form->findChild<QWidget *>("GamesBoxRightPanel");
    auto *buttons = s.form->findChild<QWidget *>("GameBoxButtonPanel");
    // The button panel is centred vertically in the right panel in the same way.
    QCOMPARE(buttons->y(), right->height() / 2 - buttons->height() / 2);
    // Nothing of the category bar is cut off: the games box keeps room for its list.
    QVERIFY(s.form->findChild<QWidget *>("GamesListView")->height() > 40);
}

void MainFormTest::startDialogsComeAboveTheSplash_data()
{
    QTest::addColumn<QByteArray>("records"); // Data/Records1.dat, none when empty
    QTest::addColumn<QByteArray>("player");  // Data/PlyData1.dat, none when empty
    QTest::addColumn<QStringList>("dialogs");
    // These bytes are the same one-game records file used in damagedFilesKeptAtExit.
    const QByteArray game = "Root\r\n\tCategory 1\r\n\t\tGo\r\n\t\t\tRecords\r\n\t\t\tGameComment\r\n\t\t\t\t\r\n"
                            "\t\t\tPicIndex\r\n\t\t\t\t-1\r\n\tCategory 2\r\n\tCategory 3\r\n\tCategory 4\r\n"
                            "\tCategory 5\r\n";
    // Each row lists the dialogs expected during start-up, in order: always the language question,
    // plus one error for a truncated or damaged player.
    QTest::newRow("the language question") << QByteArray() << QByteArray() << QStringList{"selectFromList"};
    QTest::newRow("and a failing step") << QByteArray("Root\r\n\tCategory 1\r\n") << QByteArray()
                                        << QStringList{"selectFromList", "error"};
    QTest::newRow("and damaged files") << game << QByteArray("one line only\r\n")
                                       << QStringList{"selectFromList", "error"};
}

void MainFormTest::startDialogsComeAboveTheSplash()
{
    QFETCH(QByteArray, records);
    QFETCH(QByteArray, player);
    QFETCH(QStringList, dialogs);
    TempProgramDir dir;
    if (!records.isEmpty())
        dir.write("Data/Records1.dat", records);
    if (!player.isEmpty())
        dir.write("Data/PlyData1.dat", player);

    ScriptedDialogs scripted;
    // No settings file exists in any row, so the language question always comes first.
    scripted.answer(QString("English"));
    QStringList asked;
    QList<bool> hiddenAtDialog; // the splash exists and is out of the way
    // Each dialog records its name and whether a splash window existed but was hidden at that
    // moment.
    scripted.whenAsked([&](const ScriptedDialogs::Asked &dialog) {
        asked.append(dialog.dialog);
        const QWidget *splash = splashWindow();
        hiddenAtDialog.append(splash && !splash->isVisible());
    });
    SplashSteps steps;
    QList<bool> shownAtStep;
    MainFormOptions options;
    options.programDir = dir.path();
    // Each splash step records whether the splash was visible, so it must reappear after any
    // dialog hides it.
    options.splashProbe = [&](int percent, int ms) {
        steps.append({percent, ms});
        const QWidget *splash = splashWindow();
        shownAtStep.append(splash && splash->isVisible());
    };
    auto form = std::make_unique<TMainForm>(scripted, options);
    form->show();

    QCOMPARE(asked, dialogs);
    QCOMPARE(hiddenAtDialog, QList<bool>(dialogs.size(), true));
    QCOMPARE(steps, (SplashSteps{{10, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 500}}));
    QCOMPARE(shownAtStep, QList<bool>(steps.size(), true));

    // The splash is gone with the start; a later dialog finds nothing to hide.
    QCOMPARE(splashWindow(), nullptr);
    // After start-up no splash exists, so the exit question below is recorded with false.
    scripted.answerYes();
    QVERIFY(form->close());
    QCOMPARE(asked.last(), QString("msgBox"));
    QCOMPARE(hiddenAtDialog.last(), false);
}

void MainFormTest::windowKeepsItsMinimumSize()
{
    TempProgramDir dir;
    Started s(dir);
    // Every page is laid out for the designed size: the window is never smaller.
    QCOMPARE(s.form->minimumSize(), QSize(640, 480));
    // The first layout already respects the designed 640×480 minimum.
    QVERIFY(s.form->width() >= 640 && s.form->height() >= 480);
    s.form->resize(300, 200);
    // A resize below the minimum is clamped in each dimension separately, so 639×700 becomes
    // 640×700.
    QCOMPARE(s.form->size(), QSize(640, 480));
    s.form->resize(639, 700);
    QCOMPARE(s.form->size(), QSize(640, 700));
}

void MainFormTest::windowPlacedOnScreen_data()
{
    QTest::addColumn<QByteArray>("stored"); // "Left,Top", none when empty
    QTest::addColumn<QString>("expected");  // "centred", "as stored", "top left", "bottom right"
    QTest::newRow("nothing stored") << QByteArray() << "centred";
    QTest::newRow("stored on the screen") << QByteArray("10,20") << "as stored";
    QTest::newRow("stored above and left of the screen") << QByteArray("-900,-700") << "top left";
    QTest::newRow("stored beyond the right and bottom") << QByteArray("5000,4000") << "bottom right";
}

void MainFormTest::windowPlacedOnScreen()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    TempProgramDir dir;
    // A preset language file means start-up asks nothing, which the check below confirms.
    QByteArray ini = "[Language]\r\nFile=English.lng\r\n";
    if (!stored.isEmpty()) {
        const QList<QByteArray> at = stored.split(',');
        // A stored position such as "10,20" becomes Left=10 and Top=20 in a [Window] section.
        ini += "[Window]\r\nLeft=" + at[0] + "\r\nTop=" + at[1] + "\r\n";
    }
    dir.write("Data/TALLIMO.INI", ini);
    Started s(dir);
    QVERIFY(s.dialogs.asked().isEmpty());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = s.form->frameGeometry();
    // In every row, the whole frame lies within the screen's available area.
    QVERIFY(area.contains(frame));
    if (expected == "centred")
        QCOMPARE(frame.topLeft(),
                 QPoint(screen.width() / 2 - s.form->width() / 2, screen.height() / 2 - s.form->height() / 2));
    else if (expected == "as stored")
        QCOMPARE(frame.topLeft(), QPoint(10, 20));
    else if (expected == "top left")
        QCOMPARE(frame.topLeft(), area.topLeft());
    else
        QCOMPARE(frame.bottomRight(), area.bottomRight());
}

// QTEST_MAIN creates the QApplication that the forms and splashWindow need; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainFormTest)
#include "test_main_form.moc"
