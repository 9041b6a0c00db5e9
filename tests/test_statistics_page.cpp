// The Statistics page in a started main window: it computes only while seen, follows the shown
// game, the player and the language, and writes its tables, charts and printed pages through
// the dialog seam.
#include "app/MainForm.h"
#include "lists/ImportExportPage.h"
#include "lists/PlayerExchange.h"
#include "platform/RadioGroup.h"
#include "platform/ReportPageStore.h"
#include "reports/ReportPreview.h"
#include "statistics/AllPlayersSection.h"
#include "statistics/ChartBox.h"
#include "statistics/GameStatsSection.h"
#include "statistics/PlayerStatsSection.h"
#include "statistics/StatisticsPage.h"
#include "statistics/TableBox.h"
#include "store/DateNumber.h"
#include "store/PlayerRead.h"
#include "support/KeepingSteps.h"
#include "support/PdfFile.h"
#include "support/StartedWindow.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// Owns one temporary program directory and a main window started in it, and reaches the Statistics
// page's sections through the form. Each test builds its own Window, so no data or dialog log
// carries over between tests.
struct Window
{
    // Declared before `started`, so the directory exists before the window is built from it and is
    // destroyed only after the window is gone.
    TempProgramDir dir;
    std::unique_ptr<StartedWindow> started;

    // With `scripts` set, the English and German language scripts are made available, so a test
    // can switch the language.
    explicit Window(bool scripts = false)
    {
        // The scripts are copied before the window starts, so the started window finds them in its
        // LScripts folder.
        if (scripts)
            for (const char *script : {"English.lng", "German.lng"})
                QFile::copy(QStringLiteral(TALLIMO_DATA "/LScripts/") + QLatin1String(script),
                            dir.file(QStringLiteral("LScripts/") + QLatin1String(script)));
        started = std::make_unique<StartedWindow>(dir);
        // Dialogs raised during start-up are dropped, so a later `errors()` check sees only what
        // the test itself caused.
        dialogs().clearLog();
    }

    TMainForm &form() const { return *started->form; }
    ScriptedDialogs &dialogs() const { return started->dialogs; }
    PlayerSession &session() const { return form().session(); }
    StatisticsPage &page() const { return form().statisticsPage(); }
    GameStatsSection &game() const { return page().gameSection(); }
    PlayerStatsSection &player() const { return page().playerSection(); }
    AllPlayersSection &all() const { return page().allPlayersSection(); }
    QString path(const QString &name) const { return dir.file(name); }

    // A game of the current player with records "points/date number/comment"; the games list
    // shows it.
    void addGame(int category, const QString &name, const QStringList &records) const
    {
        // `addGame` returns the new game's slot in its category; that slot and the category
        // together address the game when its records are stored.
        const int slot = session().addGame(category, name);
        QList<StoredRecord> rows;
        for (const QString &record : records) {
            // `value()` gives an empty string for a missing part, so "7//" is a record with 7
            // points, no date and no comment, and "10/40000/" has an empty comment.
            const QStringList parts = record.split(u'/');
            rows.append({parts.value(0), parts.value(1), parts.value(2)});
        }
        // A game given no records is left empty; `storeRecords` is not called for it.
        if (!rows.isEmpty())
            session().storeRecords({category, slot}, rows);
    }
    void showGame(int category, const QString &name) const
    {
        // Clicks the category's panel on the Maintenance page first, so the games list holds that
        // category's games before one is picked by name.
        form().maintenancePage().CategoryPanel1Click(form().CategoryPanelOf(category));
        selectGame(*started, name);
    }

    void showTab(const char *sheet) const
    {
        // The outer tab widget is found by its object name; a misspelt sheet name would give a
        // null widget.
        auto *pages = form().findChild<QTabWidget *>(QStringLiteral("GameControl"));
        pages->setCurrentWidget(form().findChild<QWidget *>(QLatin1String(sheet)));
    }
    // The Statistics page with its sheet `inner` in view.
    void showStatistics(int inner) const
    {
        // The inner sheet is chosen before the outer tab is shown, so only that sheet becomes
        // visible and only that sheet computes.
        page().statisticsControl()->setCurrentIndex(inner);
        showTab("StatisticsSheet");
    }

    QList<QStringList> rows(TableBox &table) const { return table.model()->shownRows(); }
    // Figure -> value of the game's figures table.
    QMap<QString, QString> figures() const
    {
        // Maps the first column to the second. Figure names are looked up in the language shown at
        // the time, so after a language change the keys are the translated names.
        QMap<QString, QString> shown;
        for (const QStringList &row : rows(game().figures()))
            shown.insert(row.value(0), row.value(1));
        return shown;
    }
    QList<QPointF> chartPoints() const
    {
        // Looks for the series named PointsMarkers and casts it to a scatter series. If no such
        // series exists, for example when no game is shown, the list is empty.
        for (QAbstractSeries *series : game().chart().view()->chart()->series())
            if (series->objectName() == QLatin1String("PointsMarkers"))
                return static_cast<QScatterSeries *>(series)->points();
        return {};
    }
    QByteArray read(const QString &name) const { return dir.read(name); }
};

// The UTF-8 byte order mark that every CSV export is expected to start with.
const QByteArray Bom = "\xEF\xBB\xBF";

} // namespace

// Each slot drives the real main window through its pages and checks results through the section
// widgets and the recorded dialogs.
class StatisticsPageTest : public QObject
{
    Q_OBJECT

private slots:
    void computedOnlyWhenSeen();
    void gameFiguresAndChart();
    void followsTheShownGame();
    void followsThePlayer();
    void followsTheLanguage();
    void noGameShown();
    void leftOutRecordsAreNamed();
    void playerSheet();
    void allPlayersSheet();
    void importedPlayerCountsWhenSeenAgain();
    void longNamesTakeTheRoomThereIs();
    void damagedPlayerIsNamed();
    void tablesSortAndExportAsShown();
    void csvCancelAndFailure();
    void chartSavedAsPng();
    void chartPrintPreview();
    void chartPrinted();
};

void StatisticsPageTest::computedOnlyWhenSeen()
{
    // Each section's refresh count shows how often it recomputed, so the test can prove that work
    // is deferred until the sheet is seen.
    Window w;
    w.addGame(1, "Chess", {"10/40000/"});
    w.form().FillGamesList();
    auto counts = [&] {
        return QList<int>{w.game().refreshCount(), w.player().refreshCount(), w.all().refreshCount()};
    };
    // Nothing at start-up, nothing for edits while another page is seen.
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{0, 0, 0}));
    // Go becomes slot 1 of category 1, after Chess in slot 0; GameRef{1, 1} further down refers to
    // it.
    w.addGame(1, "Go", {"5/40001/"});
    w.showGame(1, "Go");
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{0, 0, 0}));

    // Seeing a sheet computes it once; the others wait for their turn.
    w.showStatistics(0);
    // Showing the Game sheet computes that sheet at once, while the Player and All Players sheets
    // stay at zero.
    QCOMPARE(counts(), (QList<int>{1, 0, 0}));
    w.page().statisticsControl()->setCurrentIndex(2);
    QCOMPARE(counts(), (QList<int>{1, 0, 1}));
    // Going back to a sheet with no change in between does not recompute it: the counts stay {1,
    // 0, 1}.
    w.page().statisticsControl()->setCurrentIndex(0);
    w.showTab("OverviewSheet");
    w.showStatistics(0);
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{1, 0, 1}));

    // An edit while the sheet is seen is computed once, after the change is whole.
    QList<StoredRecord> added{{"7", "40002", ""}, {"5", "40001", ""}};
    // Three changes in a row: new records, then the shown game cleared and set again. The refresh
    // that follows must come only once.
    w.session().storeRecords(*w.session().shownGame(), added);
    w.session().setShownGame(std::nullopt);
    w.session().setShownGame(GameRef{1, 1});
    // Right after the changes nothing has been recomputed yet; the refresh runs from the event
    // loop.
    QCOMPARE(counts(), (QList<int>{1, 0, 1}));
    // It happens exactly once, and a further pass of the event loop adds nothing.
    QTRY_COMPARE(counts(), (QList<int>{2, 0, 1}));
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{2, 0, 1}));
    // Edits while away: computed when seen again, not before.
    w.showTab("MaintenanceSheet");
    // Darts is added while the Maintenance page is in view, so no section computes.
    w.addGame(2, "Darts", {"1/40000/"});
    QCoreApplication::processEvents();
    QCOMPARE(counts(), (QList<int>{2, 0, 1}));
    // Only the Player sheet is shown, so only its count rises; the Game sheet waits until it is
    // seen.
    w.showStatistics(1);
    QCOMPARE(counts(), (QList<int>{2, 1, 1}));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::gameFiguresAndChart()
{
    Window w;
    // Sorted, the points are -30, 20, 90, 90. The average is 170 / 4 = 42.50, and the median is
    // (20 + 90) / 2 = 55. First and last played come from the smallest and largest date numbers,
    // not from the order the records were stored in.
    w.addGame(1, "Chess", {"90/40003/", "90/40001/", "-30/40002/", "20/40010/"});
    w.form().FillGamesList();
    w.showGame(1, "Chess");
    w.showStatistics(0);
    QCOMPARE(w.game().titleLabel()->text(), QStringLiteral("Chess (Category 1)"));
    const QMap<QString, QString> figures = w.figures();
    QCOMPARE(figures.value("Records"), QStringLiteral("4"));
    QCOMPARE(figures.value("Best points"), QStringLiteral("90"));
    QCOMPARE(figures.value("Worst points"), QStringLiteral("-30"));
    QCOMPARE(figures.value("Average"), QStringLiteral("42.50"));
    QCOMPARE(figures.value("Median"), QStringLiteral("55"));
    QCOMPARE(figures.value("First played"), DateNumber::shortText(40001));
    QCOMPARE(figures.value("Last played"), DateNumber::shortText(40010));
    // All points are numbers, so there is no "Left out" figure and its label stays hidden.
    QVERIFY(!figures.contains("Left out"));
    QVERIFY(w.game().leftOutLabel()->isHidden());
    // One point per record; the markers in the category's colour.
    QCOMPARE(w.chartPoints().size(), 4);
    for (QAbstractSeries *series : w.game().chart().view()->chart()->series())
        if (series->objectName() == QLatin1String("PointsMarkers"))
            QCOMPARE(static_cast<QScatterSeries *>(series)->brush().color(), QColor(255, 255, 153));
    QVERIFY(w.game().chart().saveButton()->isEnabled());
    QVERIFY(w.game().figures().expCsvButton()->isEnabled());
}

void StatisticsPageTest::followsTheShownGame()
{
    Window w;
    // Two games share the name Chess in categories 1 and 3; a game is identified by category and
    // name together.
    w.addGame(1, "Chess", {"10/40000/"});
    w.addGame(3, "Chess", {"30/40000/", "31/40001/"});
    w.form().FillGamesList();
    w.showGame(1, "Chess");
    w.showStatistics(0);
    QCOMPARE(w.figures().value("Records"), QStringLiteral("1"));

    // The same name in another category is another game.
    w.showGame(3, "Chess");
    // QTRY is used because the switch to the other game is computed from the event loop.
    QTRY_COMPARE(w.figures().value("Records"), QStringLiteral("2"));
    QCOMPARE(w.game().titleLabel()->text(), QStringLiteral("Chess (Category 3)"));
    QCOMPARE(w.chartPoints().size(), 2);

    // A record added on the Records page counts once the sheet is seen again.
    w.showTab("MaintenanceSheet");
    // `addRecord` is driven through the Records page while Statistics is hidden, so the new best
    // of 99 appears only after the sheet is shown again.
    addRecord(*w.started, "99", 40005);
    w.showStatistics(0);
    QCOMPARE(w.figures().value("Records"), QStringLiteral("3"));
    QCOMPARE(w.figures().value("Best points"), QStringLiteral("99"));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::followsThePlayer()
{
    Window w;
    w.addGame(1, "Chess", {"10/40000/"});
    w.form().FillGamesList();
    w.showGame(1, "Chess");
    w.session().renameCurrentPlayer("Ann");
    w.showStatistics(1);
    QCOMPARE(w.player().titleLabel()->text(), QStringLiteral("Ann (Games: 1, Records: 1)"));

    // Another player, loaded while the sheet is seen.
    w.session().save();
    w.form().LoadPlayerData(2);
    // A player who has never been used has the default name and no games, and the Game sheet then
    // reports that no game is shown.
    QTRY_COMPARE(w.player().titleLabel()->text(), QStringLiteral("Player 2 (Games: 0, Records: 0)"));
    QVERIFY(w.rows(w.player().mostPlayed()).isEmpty());
    w.page().statisticsControl()->setCurrentIndex(0);
    QCOMPARE(w.game().titleLabel()->text(), QStringLiteral("No game is shown on the Maintenance page."));

    w.form().LoadPlayerData(1);
    // After player 1 is back, the Game sheet shows Chess again.
    QTRY_COMPARE(w.game().titleLabel()->text(), QStringLiteral("Chess (Category 1)"));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::followsTheLanguage()
{
    // This test needs the German script, so the scripts are copied in.
    Window w(true);
    w.addGame(1, "Chess", {"10/40000/", "12/40001/"});
    w.form().FillGamesList();
    w.showGame(1, "Chess");
    w.showStatistics(0);
    auto *pages = w.form().findChild<QTabWidget *>(QStringLiteral("GameControl"));
    QCOMPARE(pages->tabText(pages->indexOf(w.page().sheet())), QStringLiteral("Statistics"));
    QCOMPARE(w.figures().value("Best points"), QStringLiteral("12"));

    auto *languages = w.form().findChild<QListWidget *>(QStringLiteral("LngListBox"));
    // German is picked as the list entry whose text starts with "German".
    languages->setCurrentItem(languages->findItems(QStringLiteral("German"), Qt::MatchStartsWith).first());
    // Tab titles, table headers, chart titles, tooltips and accessible names are all translated
    // once the change has gone through the event loop.
    QTRY_COMPARE(pages->tabText(pages->indexOf(w.page().sheet())), QStringLiteral("Statistik"));
    QCOMPARE(w.page().statisticsControl()->tabText(0), QStringLiteral("Spiel"));
    QCOMPARE(w.page().statisticsControl()->tabText(2), QStringLiteral("Alle Spieler"));
    QCOMPARE(w.game().figures().model()->titles(), (QStringList{"Kennzahl", "Wert"}));
    QCOMPARE(w.game().chart().box()->title(), QStringLiteral("Punkte im Zeitverlauf"));
    QCOMPARE(w.game().chart().saveButton()->toolTip(), QStringLiteral("Diagramm als PNG-Datei speichern"));
    QCOMPARE(w.game().chart().saveButton()->accessibleName(), QStringLiteral("Diagramm als PNG-Datei speichern"));
    QCOMPARE(w.game().chart().view()->accessibleName(), QStringLiteral("Punkte im Zeitverlauf"));
    QCOMPARE(w.all().wins().view()->accessibleName(), QStringLiteral("Siege"));
    // The figures are named anew in the sheet in view.
    QTRY_COMPARE(w.figures().value("Bestwert"), QStringLiteral("12"));
    QCOMPARE(w.figures().value("Ergebnisse"), QStringLiteral("2"));
    QCOMPARE(w.figures().value("Durchschnitt"), QStringLiteral("11"));
    w.page().statisticsControl()->setCurrentIndex(1);
    QCOMPARE(w.player().titleLabel()->text(), QStringLiteral("Spieler 1 (Spiele: 1, Ergebnisse: 2)"));
    QCOMPARE(w.player().mostPlayed().model()->titles(),
             (QStringList{"Nr.", "Spiel", "Kategorie", "Ergebnisse", "Bestwert", "Zuletzt gespielt"}));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::noGameShown()
{
    Window w;
    // No game was ever added or shown, so the sheet has an empty table, no chart series, and its
    // export, save and print buttons are disabled.
    w.showStatistics(0);
    QCOMPARE(w.game().titleLabel()->text(), QStringLiteral("No game is shown on the Maintenance page."));
    QVERIFY(w.rows(w.game().figures()).isEmpty());
    QVERIFY(!w.game().figures().expCsvButton()->isEnabled());
    for (QToolButton *button : {w.game().chart().saveButton(), w.game().chart().printPreviewButton(),
                                w.game().chart().printButton()})
        QVERIFY(!button->isEnabled());
    QVERIFY(w.game().chart().view()->chart()->series().isEmpty());
}

void StatisticsPageTest::leftOutRecordsAreNamed()
{
    Window w;
    // Data whose points are not all numbers, as no edit of the program makes them.
    PlayerState state;
    // The raw data tree is loaded directly. Chess's Record1 has the points "ten", which is not a
    // number, and Record0 has 8 points.
    state.dataView.loadFromBytes("Root\r\n\tCategory 1\r\n\t\tChess\r\n\t\t\tRecords\r\n"
                                 "\t\t\t\tRecord1\r\n\t\t\t\t\tten\r\n\t\t\t\t\t40000\r\n\t\t\t\t\tin words\r\n"
                                 "\t\t\t\tRecord0\r\n\t\t\t\t\t8\r\n\t\t\t\t\t40001\r\n\t\t\t\t\t\r\n"
                                 "\t\t\tGameComment\r\n\t\t\t\t\r\n\t\t\tPicIndex\r\n\t\t\t\t-1\r\n"
                                 "\tCategory 2\r\n\tCategory 3\r\n\tCategory 4\r\n\tCategory 5\r\n");
    // The five category rows are added so the session holds a full category list next to the raw
    // tree.
    for (int k = 1; k <= 5; ++k)
        state.catListView.append(DefaultCategoryRow(k, QStringLiteral("Category %1").arg(k)));
    w.session().takeData(std::move(state));
    w.session().setShownGame(GameRef{1, 0});
    w.showStatistics(0);
    // Records counts both entries, but the figures use only the numeric one: best is 8 and the
    // chart has a single point.
    QCOMPARE(w.figures().value("Records"), QStringLiteral("2"));
    QCOMPARE(w.figures().value("Left out"), QStringLiteral("1"));
    QCOMPARE(w.figures().value("Best points"), QStringLiteral("8"));
    QVERIFY(w.game().leftOutLabel()->isVisible());
    // The label lists each left-out record with its points in quotes, its date and its comment.
    QCOMPARE(w.game().leftOutLabel()->text(),
             QStringLiteral("These records are left out of the figures, as their points are not numbers:\n"
                            "1. \"ten\", %1, in words")
                 .arg(DateNumber::shortText(40000)));
    QCOMPARE(w.chartPoints().size(), 1);
}

void StatisticsPageTest::playerSheet()
{
    Window w;
    // Expected results: 4 games and 5 records. Go has no records, so it counts as a game but has
    // no row in the most-played table. Darts' record has no date, so it adds "without a date: 1"
    // and leaves its Last played cell empty.
    w.addGame(1, "Chess", {"10/40000/", "11/40031/", "12/40031/"});
    w.addGame(2, "Chess", {"5/40000/"});
    w.addGame(2, "Go", {});
    w.addGame(3, "Darts", {"7//"});
    w.showStatistics(1);
    QCOMPARE(w.player().titleLabel()->text(), QStringLiteral("Player 1 (Games: 4, Records: 5, without a date: 1)"));
    // Category 2 holds two games (Chess and Go) with 1 record between them; categories 4 and 5 are
    // listed even though they are empty.
    QCOMPARE(w.rows(w.player().categories()),
             (QList<QStringList>{{"Category 1", "1", "3"}, {"Category 2", "2", "1"}, {"Category 3", "1", "1"},
                                 {"Category 4", "0", "0"}, {"Category 5", "0", "0"}}));
    // Rows are ordered by record count. Category-1 Chess shows best 12, and 40031 as its last date
    // even though two records share that date.
    QCOMPARE(w.rows(w.player().mostPlayed()),
             (QList<QStringList>{{"1", "Chess", "Category 1", "3", "12", DateNumber::shortText(40031)},
                                 {"2", "Chess", "Category 2", "1", "5", DateNumber::shortText(40000)},
                                 {"3", "Darts", "Category 3", "1", "7", ""}}));
    // A category's row shows its colour.
    QCOMPARE(w.player().categories().model()->index(0, 0).data(Qt::DecorationRole).value<QColor>(),
             QColor(255, 255, 153));
    const QChart *chart = w.player().chart().view()->chart();
    QCOMPARE(chart->series().size(), 1);
    QVERIFY(w.player().chart().printButton()->isEnabled());
}

void StatisticsPageTest::allPlayersSheet()
{
    Window w;
    // Player 2 and 3 saved; player 1, the current one, counts with what memory holds.
    for (int p = 2; p <= 3; ++p) {
        w.form().LoadPlayerData(p);
        w.session().renameCurrentPlayer(p == 2 ? "Bob" : "Cy");
        w.addGame(1, "Chess", {p == 2 ? "80/40000/" : "80/40001/"});
        w.addGame(2, "Darts", {"0/40000/"});
        w.session().save();
    }
    w.form().LoadPlayerData(1);
    w.session().renameCurrentPlayer("Ann");
    w.addGame(1, "Chess", {"70/40000/"});
    w.addGame(3, "Go", {"3/40000/"});
    w.showStatistics(2);
    // Sorted by game at first.
    QCOMPARE(w.rows(w.all().games()),
             (QList<QStringList>{{"Chess", "Category 1", "3", "Bob", "80"},
                                 {"Darts", "Category 2", "2", "", ""},
                                 {"Go", "Category 3", "1", "Ann", "3"}}));
    // Most wins first.
    const QList<QStringList> wins = w.rows(w.all().wins());
    // The wins table has ten rows. The top three are sorted by wins, and each of these players
    // took part in two games.
    QCOMPARE(wins.size(), 10);
    QCOMPARE(wins.mid(0, 3), (QList<QStringList>{{"Ann", "1", "2"}, {"Bob", "1", "2"}, {"Cy", "0", "2"}}));
    QVERIFY(w.all().noteLabel()->isHidden());

    // An edit of the current player counts before it is saved.
    const std::vector<DataNode> &board = w.session().data().dataView.category(1).children;
    const auto chess = std::find_if(board.begin(), board.end(), [](const DataNode &game) { return game.text == "Chess"; });
    QList<StoredRecord> better{{"95", "40002", ""}, {"70", "40000", ""}};
    w.session().storeRecords(GameRef{1, int(chess - board.begin())}, better);
    // Ann's new 95 beats 80, so she becomes the best Chess player without any save.
    QTRY_COMPARE(w.rows(w.all().games()).value(0), (QStringList{"Chess", "Category 1", "3", "Ann", "95"}));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::importedPlayerCountsWhenSeenAgain()
{
    Window w;
    // Bob is saved as player 2 and exported to an exchange file. The sheet then counts Chess with
    // 1 player.
    w.form().LoadPlayerData(2);
    w.session().renameCurrentPlayer("Bob");
    w.addGame(1, "Chess", {"80/40000/"});
    w.session().save();
    const QString exchange = w.path("bob.dat");
    QVERIFY(PlayerExchange::exportPlayer(w.session().files(), 2, exchange));
    w.form().LoadPlayerData(1);
    w.showStatistics(2);
    QCOMPARE(w.rows(w.all().games()), (QList<QStringList>{{"Chess", "Category 1", "1", "Bob", "80"}}));

    // Bob's data imported as player 5 on the Im- / Export page, not the current player.
    w.showTab("ImportExportSheet");
    ImportExportPage &exchangePage = w.form().importExportPage();
    exchangePage.taskBox()->button(ImportExportPage::Import)->click();
    exchangePage.filePathEdit()->setText(exchange);
    // Combo index 4 chooses player 5 as the import target.
    exchangePage.playerCombo()->setCurrentIndex(4);
    // An information dialog is expected after the import and is answered ahead of time, so the
    // click does not block.
    w.dialogs().acknowledgeInformation();
    exchangePage.importButton()->click();
    QVERIFY(QFileInfo::exists(w.session().files().recordsPath(5)));

    // The imported player is only on disk, yet seeing the sheet again counts Chess with 2 players.
    w.showStatistics(2);
    QCOMPARE(w.rows(w.all().games()), (QList<QStringList>{{"Chess", "Category 1", "2", "Bob", "80"}}));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::longNamesTakeTheRoomThereIs()
{
    Window w;
    const QString name = QStringLiteral("Die Siedler von Catan \u2013 St\u00e4dte und Ritter, Erweiterung");
    w.addGame(1, name, {"10/40000/"});
    w.form().resize(1500, 800);
    w.showStatistics(2);
    QTreeView *view = w.all().games().view();
    // The width the name needs is measured first. The check that it exceeds 160 makes sure the
    // narrow case below really has to cut it.
    const int needed = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(0);
    QVERIFY(needed > 160);
    // Wide: the name shows whole.
    QTRY_VERIFY(view->header()->sectionSize(0) >= needed);
    // Narrow: the name is cut so that the other columns stay in sight.
    w.form().resize(w.form().minimumSize());
    QTRY_VERIFY(view->header()->sectionSize(0) < needed);
}

void StatisticsPageTest::damagedPlayerIsNamed()
{
    Window w;
    // The second line is indented three levels below Root, which the reader rejects, so player 4
    // cannot be read.
    w.dir.write(QStringLiteral("Data/Records4.dat"), "Root\r\n\t\t\tToo deep\r\n");
    w.session().setPlayerName(4, "Dora");
    const QByteArray before = w.read(QStringLiteral("Data/Records4.dat"));
    w.showStatistics(2);
    QVERIFY(w.all().noteLabel()->isVisible());
    // The note names the player by the name set for slot 4 and, after a colon, gives a reason;
    // only the start of the text is checked.
    QVERIFY2(w.all().noteLabel()->text().startsWith(
                 QStringLiteral("The files of these players could not be read. They take no part in these figures:\nDora: ")),
             qPrintable(w.all().noteLabel()->text()));
    // Reading a damaged file must neither change it nor create any other file whose name contains
    // 4.
    QCOMPARE(w.read(QStringLiteral("Data/Records4.dat")), before);
    QCOMPARE(QDir(w.dir.dataDir()).entryList({QStringLiteral("*4*")}, QDir::Files), QStringList{"Records4.dat"});
}

void StatisticsPageTest::tablesSortAndExportAsShown()
{
    Window w;
    w.addGame(1, "b", {"1/40000/", "2/40000/"});
    w.addGame(1, "a, the \"first\"", {"5/40000/"});
    w.addGame(2, "C", {"1/40000/", "1/40000/", "1/40000/"});
    w.showStatistics(1);
    TableBox &table = w.player().mostPlayed();
    // The table starts sorted by its first column.
    QCOMPARE(table.view()->header()->sortIndicatorSection(), 0);

    // A click on a title sorts by that column: by name, then by the numbers' values.
    table.view()->sortByColumn(1, Qt::AscendingOrder);
    QStringList names;
    for (const QStringList &row : w.rows(table))
        names.append(row[1]);
    // The expected order puts the capital C before the lower-case names.
    QCOMPARE(names, (QStringList{"C", "a, the \"first\"", "b"}));
    // Sorting Best descending orders by value: 5, 2, 1.
    table.view()->sortByColumn(4, Qt::DescendingOrder);
    names.clear();
    for (const QStringList &row : w.rows(table))
        names.append(row[1]);
    QCOMPARE(names, (QStringList{"a, the \"first\"", "b", "C"}));

    // The CSV file holds the titles and the rows as shown, in UTF-8 with its mark.
    w.dialogs().answerFile(w.path("played"));
    table.expCsvButton()->click();
    // Fields with a blank, a comma or a quote stand in quotes.
    const QString date = DateNumber::shortText(40000);
    // The date field is quoted only if the short date text contains a blank, so the expected file
    // holds on any locale format.
    const QString dateField = date.contains(u' ') ? u'"' + date + u'"' : date;
    // The No. column keeps each row's own numbers (3, 2, 1) in the order shown, and the inner
    // quotes of the name are doubled.
    QCOMPARE(w.read("played.csv"), Bom + QStringLiteral("No.,Game,Category,Records,Best,\"Last played\"\r\n"
                                                        "3,\"a, the \"\"first\"\"\",\"Category 1\",1,5,%1\r\n"
                                                        "2,b,\"Category 1\",2,2,%1\r\n"
                                                        "1,C,\"Category 2\",3,1,%1\r\n")
                                         .arg(dateField)
                                         .toUtf8());
    // The save dialog's filter is checked in the "description|pattern" form the dialog seam
    // receives.
    QCOMPARE(w.dialogs().askedOf("save").last().text, QStringLiteral("CSV files (*.csv)|*.csv"));

    // The other tables export the same way.
    w.dialogs().answerFile(w.path("categories.csv"));
    w.player().categories().expCsvButton()->click();
    QVERIFY(w.read("categories.csv").startsWith(Bom + "Category,Games,Records\r\n\"Category 1\",2,3\r\n"));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::csvCancelAndFailure()
{
    Window w;
    w.addGame(1, "Chess", {"1/40000/"});
    w.form().FillGamesList();
    w.showGame(1, "Chess");
    w.showStatistics(0);
    // An empty answer stands for Cancel: nothing is written and no error is raised.
    w.dialogs().answerFile(QString());
    w.game().figures().expCsvButton()->click();
    // A directory named taken.csv makes creating the file fail, and that failure must be reported
    // once as an error.
    QDir().mkpath(w.path("taken.csv"));
    w.dialogs().answerFile(w.path("taken.csv"));
    w.game().figures().expCsvButton()->click();
    QCOMPARE(w.dialogs().errors(), QStringList{"Cannot create file " + w.path("taken.csv")});
    // The test directory's root holds no files: the cancel wrote nothing, and the failure left
    // nothing behind.
    QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), QStringList{});
}

void StatisticsPageTest::chartSavedAsPng()
{
    Window w;
    w.addGame(1, "Chess", {"1/40000/", "5/40100/"});
    w.form().FillGamesList();
    w.showGame(1, "Chess");
    w.showStatistics(0);
    w.dialogs().answerFile(w.path("chess"));
    w.game().chart().saveButton()->click();
    QCOMPARE(w.dialogs().askedOf("save").last().text, QStringLiteral("PNG files (*.png)|*.png"));
    QImageReader reader(w.path("chess.png"));
    QCOMPARE(reader.format(), QByteArray("png"));
    // The saved PNG has a fixed pixel size of 2250 by 1400, whatever the window's size.
    QCOMPARE(reader.size(), QSize(2250, 1400));

    // Cancel writes nothing; a name that cannot be written is reported.
    w.dialogs().answerFile(QString());
    w.game().chart().saveButton()->click();
    // The folder `missing` does not exist, so the file cannot be created; only the first chess.png
    // remains.
    w.dialogs().answerFile(w.path("missing/chess.png"));
    w.game().chart().saveButton()->click();
    QCOMPARE(w.dialogs().errors(), QStringList{"Cannot create file " + w.path("missing/chess.png")});
    QCOMPARE(QDir(w.dir.path()).entryList(QDir::Files), QStringList{"chess.png"});
}

void StatisticsPageTest::chartPrintPreview()
{
    Window w;
    w.addGame(1, "Chess", {"1/40000/", "5/40100/"});
    w.form().FillGamesList();
    w.showGame(1, "Chess");
    w.session().renameCurrentPlayer("Ann");
    w.showStatistics(0);

    QString caption;
    int pages = 0;
    QStringList texts;
    bool image = false;
    QElapsedTimer waited;
    waited.start();
    QTimer step;
    // The preview runs its own event loop, so the click blocks. This timer keeps firing inside
    // that loop, waits until the preview's page store has pages, records what it needs, and closes
    // the preview.
    connect(&step, &QTimer::timeout, this, [&] {
        TfrmPreview *preview = TfrmPreview::current();
        if (!preview || !preview->store() || preview->store()->pageCount() == 0) {
            // After 20 seconds with a preview open but no pages, the preview is closed so the test
            // cannot hang; the checks below then fail.
            if (waited.elapsed() > 20000 && preview)
                preview->close();
            return;
        }
        step.stop();
        caption = preview->windowTitle();
        const ReportPageStore &store = *preview->store();
        pages = store.pageCount();
        for (const ReportPageItem &item : store.page(0).items) {
            if (item.kind == ReportPageItem::Kind::Text)
                texts.append(item.text);
            // An image is counted only if it is not null, so an empty placeholder does not pass.
            image = image || (item.kind == ReportPageItem::Kind::Image && !item.image.isNull());
        }
        preview->ExitButtonClick();
    });
    step.start(10);
    w.game().chart().printPreviewButton()->click();
    // By the time the click returns the preview has closed; the timer is stopped so it cannot fire
    // again.
    step.stop();

    QVERIFY2(caption.startsWith(QStringLiteral("Points over time - 1 ")), qPrintable(caption));
    QCOMPARE(pages, 1);
    QVERIFY(image);
    QVERIFY(texts.contains(QStringLiteral("Points over time")));
    // The page's text names the player and the game with its category.
    QVERIFY(texts.contains(QStringLiteral("Ann: Chess (Category 1)")));
    QVERIFY(!TfrmPreview::PreviewOpen());
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void StatisticsPageTest::chartPrinted()
{
    Window w;
    w.addGame(1, "Chess", {"1/40000/", "3/40070/"});
    w.showStatistics(1);
    // The print dialog is answered by printing to a PDF file, so the page can be read back.
    w.dialogs().answerPrintToPdf(w.path("month.pdf"));
    w.player().chart().printButton()->click();
    QCOMPARE(w.dialogs().askedOf("print").size(), 1);
    // The chart prints on a single page, and the text carries the chart's title and the player's
    // default name.
    QCOMPARE(PdfFile::pageCount(w.path("month.pdf")), 1);
    const QString text = PdfFile::text(w.path("month.pdf"));
    QVERIFY2(text.contains(QStringLiteral("Records per month")) && text.contains(QStringLiteral("Player 1")),
             qPrintable(text));
    QCOMPARE(w.dialogs().errors(), QStringList());
}

QTEST_MAIN(StatisticsPageTest)
#include "test_statistics_page.moc"
