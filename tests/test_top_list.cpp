// The top list: ranking the games of a category by their best record, and its page.
#include "app/MainForm.h"
#include "keeping/CategoryPanel.h"
#include "keeping/MaintenancePage.h"
#include "lists/TopList.h"
#include "lists/TopListModel.h"
#include "lists/TopPage.h"
#include "platform/ColorValue.h"
#include "platform/ProgressBar.h"
#include "reports/ReportPreview.h"
#include "services/ColorSwatch.h"
#include "services/OptionsPage.h"
#include "store/DateNumber.h"
#include "support/Errors.h"
#include "support/StartedWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// Date number of each game's first record; the rowFields test expects this value back as the row's
// last field, "38000".
constexpr int FirstDate = 38000;

// A tree whose category holds the given game slots in this order. A slot is written
// "name=points,points,...": "=" is a free slot, "Go=" a game without records. Record j of a
// game is dated FirstDate + j and has the comment "c<j>".
DataTree treeOf(const QStringList &gameSlots, int category = 1)
{
    // fresh() comes before the category nodes are added; rowFields shows that a fresh tree alone
    // has no categories and yields an empty list.
    DataTree tree;
    tree.fresh();
    DataNode &root = tree.root();
    // One node per category, so category k is always root.children[k - 1], which the insertion
    // below relies on.
    for (int k = 1; k <= DataTree::CategoryCount; ++k)
        root.children.emplace_back(QStringLiteral("Category %1").arg(k));
    for (const QString &slot : gameSlots) {
        // section splits at the first '=' only: "Chess=300,120" gives name "Chess" and points
        // "300,120", "Go=" gives "Go" and "", and "=" gives two empty strings.
        const QString name = slot.section(u'=', 0, 0);
        const QString points = slot.section(u'=', 1);
        DataNode game(name);
        // A free slot keeps its empty name and gets no children at all.
        if (!name.isEmpty()) {
            DataNode records(QStringLiteral("Records"));
            // Splitting an empty string would yield one empty value, so a game written "Go=" would
            // get one record with empty points; the check keeps it at zero records.
            const QStringList values = points.isEmpty() ? QStringList() : points.split(u',');
            for (qsizetype j = 0; j < values.size(); ++j) {
                // Record names count down while the nodes keep the given order: "300,120" stores
                // Record1 (300, FirstDate, "c0") and then Record0 (120, FirstDate + 1, "c1").
                DataNode record(QStringLiteral("Record%1").arg(values.size() - 1 - j));
                // A record's children are always points, date number and comment, in that order;
                // damagedFileReportedAndListKept edits children[0] and children[1] on the same
                // assumption.
                record.children.emplace_back(values[j]);
                record.children.emplace_back(QString::number(FirstDate + j));
                record.children.emplace_back(QStringLiteral("c%1").arg(j));
                records.children.push_back(std::move(record));
            }
            // Records is pushed first, so it is always the game's first child, ahead of
            // GameComment and PicIndex.
            game.children.push_back(std::move(records));
            game.children.emplace_back(QStringLiteral("GameComment"));
            game.children.back().children.emplace_back(QString());
            game.children.emplace_back(QStringLiteral("PicIndex"));
            game.children.back().children.emplace_back(QStringLiteral("-1"));
        }
        // Free slots are added too, so slot positions match the written list; progressSteps counts
        // them as steps.
        root.children[size_t(category - 1)].children.push_back(std::move(game));
    }
    return tree;
}

// "rank game points" per row.
QStringList ranked(const RowList &rows)
{
    QStringList shown;
    for (const ListRow &row : rows)
        shown << row.caption + u' ' + row.subItem(TopList::GameField) + u' ' + row.subItem(TopList::PointsField);
    return shown;
}

// The real main window on its own program folder.
struct Window
{
    // Declared before started, so on destruction the window is torn down before its folder is.
    TempProgramDir dir;
    std::unique_ptr<StartedWindow> started;

    // The shipped language scripts named are copied into the folder first.
    explicit Window(const QStringList &scripts = {})
    {
        // Copying happens before start(), so the scripts are already in the folder when the window
        // is built.
        for (const QString &script : scripts)
            QFile::copy(QStringLiteral(TALLIMO_DATA "/LScripts/") + script, dir.file(QStringLiteral("LScripts/") + script));
        start();
    }
    void start()
    {
        // Resetting first destroys the old window before the new one is made; assigning
        // make_unique's result directly would build the new window while the old one still holds
        // the folder.
        started.reset();
        started = std::make_unique<StartedWindow>(dir);
    }
    bool exit() { return started->exit(); }

    TMainForm &form() const { return *started->form; }
    ScriptedDialogs &dialogs() const { return started->dialogs; }
    const DataTree &tree() const { return form().player().dataView; }
    // Changes the player's tree as a file edited by hand would have it.
    void editTree(const std::function<void(DataTree &)> &change) const
    {
        // The change is made on a copy, so the form's state changes only when takeData hands the
        // copy to the session.
        PlayerState data = form().player();
        change(data.dataView);
        form().session().takeData(std::move(data));
    }
    TopPage &page() const { return form().topPage(); }
    QTreeView *view() const { return form().findChild<QTreeView *>(QStringLiteral("TopView")); }
    QToolButton *button(const char *name) const
    {
        auto *found = form().findChild<QToolButton *>(QLatin1String(name));
        // qFatal stops the whole run with the name, instead of failing later on a null pointer.
        if (!found)
            qFatal("no button %s", name);
        return found;
    }

    // Adds a game with records "points/date number/comment" and shows the category's games.
    void addGame(int category, const QString &name, const QStringList &records = {})
    {
        // The slot returned is the game's place in the category; with the category it keys the
        // records stored below.
        const int slot = form().session().addGame(category, name);
        QList<StoredRecord> rows;
        for (const QString &record : records) {
            const QStringList parts = record.split(u'/');
            // QStringList::value gives an empty string for a missing part, so "20/38001/" stores
            // an empty comment.
            rows.append({parts.value(0), parts.value(1), parts.value(2)});
        }
        // A game added without records gets no storeRecords call at all.
        if (!rows.isEmpty())
            form().session().storeRecords({category, slot}, rows);
        // Refreshes the games list so the window shows the category with the new game.
        form().FillGamesList();
    }

    // The list is built by clicking the button, the same path as the user's.
    void build() const { button("TopUpdateButton")->click(); }
    QStringList shown() const { return ranked(page().rows()); }
    bool outputEnabled() const
    {
        const bool preview = button("TopPrintPreviewButton")->isEnabled();
        const bool print = button("TopPrintButton")->isEnabled();
        const bool csv = button("TopExpCSVButton")->isEnabled();
        // The three output buttons are enabled together; a mismatch stops the run, so the returned
        // value stands for all three.
        if (preview != print || print != csv)
            qFatal("the output buttons disagree");
        return csv;
    }

    // The top list page in front, the window at the given size.
    void showTopPage(int width = 900, int height = 650) const
    {
        form().resize(width, height);
        form().findChild<QTabWidget *>(QStringLiteral("EnterControl"))->setCurrentWidget(page().sheet());
        // Lets the resize and the tab change take effect before tests read sizes or grab pixels.
        QCoreApplication::processEvents();
    }
};

} // namespace

class TopListTest : public QObject
{
    Q_OBJECT

private slots:
    void ranking_data();
    void ranking();
    void rowFields();
    void compare_data();
    void compare();
    void rankText_data();
    void rankText();
    void tenThousandthRow();
    void progressSteps_data();
    void progressSteps();
    void damagedFileReportedAndListKept_data();
    void damagedFileReportedAndListKept();
    void pageControls();
    void commentColumnFollowsWindow();
    void outputButtonsFollowRows();
    void rowColours_data();
    void rowColours();
    void listStaysUntilRebuilt();
    void keptAcrossRestart();
    void captionsFollowLanguage();
};

void TopListTest::ranking_data()
{
    QTest::addColumn<QStringList>("gameSlots");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("three games") << QStringList{"Chess=120", "Go=300", "Dame=75"}
                                 << QStringList{"0001 Go 300", "0002 Chess 120", "0003 Dame 75"};
    QTest::newRow("ties on consecutive ranks in tree order")
        << QStringList{"A=50", "B=70", "C=50", "D=50", "E=10"}
        << QStringList{"0001 B 70", "0002 A 50", "0003 C 50", "0004 D 50", "0005 E 10"};
    // Free slots and games without records take no rank, and the ranks that remain have no gaps.
    QTest::newRow("free gameSlots and games without records left out")
        << QStringList{"=", "Go=", "Chess=40", "=", "Halma="} << QStringList{"0001 Chess 40"};
    QTest::newRow("only the best record") << QStringList{"Chess=300,120,80", "Go=200,199"}
                                          << QStringList{"0001 Chess 300", "0002 Go 200"};
    // Compared as text, "999" would come before "1000".
    QTest::newRow("value, not text") << QStringList{"A=999", "B=1000", "C=99"}
                                     << QStringList{"0001 B 1000", "0002 A 999", "0003 C 99"};
    // "0150" ranks as 150 and "007" as 7, but each row shows the points exactly as stored.
    QTest::newRow("leading zeros rank by value, shown as stored")
        << QStringList{"A=20", "B=0150", "C=007"} << QStringList{"0001 B 0150", "0002 A 20", "0003 C 007"};
    // The largest signed 64-bit value still ranks, and a negative value ranks below zero.
    QTest::newRow("signed 64-bit range")
        << QStringList{"A=-5", "B=9223372036854775807", "C=0", "D=9223372036854775806"}
        << QStringList{"0001 B 9223372036854775807", "0002 D 9223372036854775806", "0003 C 0", "0004 A -5"};
    QTest::newRow("no game") << QStringList{} << QStringList{};
    QTest::newRow("no record in the category") << QStringList{"Go=", "="} << QStringList{};
}

void TopListTest::ranking()
{
    QFETCH(QStringList, gameSlots);
    QFETCH(QStringList, expected);
    DataTree tree = treeOf(gameSlots);
    // Games of another category stay out.
    tree.root().children[1].children = treeOf({"Other=5000"}).root().children[0].children;
    QCOMPARE(ranked(TopList::buildRows(tree, 1)), expected);
}

void TopListTest::rowFields()
{
    // The game's name, the best record's points, date as shown, comment and date number.
    const RowList rows = TopList::buildRows(treeOf({"Chess=300,120", "Go=75"}), 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], (ListRow{"0001", {"Chess", "300", DateNumber::shortText(FirstDate), "c0", "38000"}}));
    QCOMPARE(rows[1], (ListRow{"0002", {"Go", "75", DateNumber::shortText(FirstDate), "c0", "38000"}}));
    QVERIFY(!rows[0].subItem(TopList::DateField).isEmpty());

    // Before ranking: empty caption and date.
    const RowList collected = TopList::collectRows(treeOf({"Chess=300,120"}), 1);
    QCOMPARE(collected, (RowList{{"", {"Chess", "300", "", "c0", "38000"}}}));

    // A player who never added a game has no category nodes: an empty list, no error.
    DataTree fresh;
    fresh.fresh();
    // Category 3 has no node in a fresh tree; asking for it must give an empty list rather than an
    // error.
    QVERIFY(TopList::buildRows(fresh, 3).isEmpty());
}

void TopListTest::compare_data()
{
    QTest::addColumn<QString>("points1");
    QTest::addColumn<QString>("points2");
    QTest::addColumn<int>("expected");
    // TopViewCompare returns -1 when the first row belongs above the second and 1 otherwise.
    QTest::newRow("greater first") << "300" << "120" << -1;
    QTest::newRow("smaller after") << "120" << "300" << 1;
    // Equal points return 1, never 0.
    QTest::newRow("equal is never equality") << "50" << "50" << 1;
    QTest::newRow("1000 above 999") << "1000" << "999" << -1;
    QTest::newRow("leading zeros by value") << "0150" << "20" << -1;
    QTest::newRow("negative below zero") << "-1" << "0" << 1;
    QTest::newRow("largest 64-bit values") << "9223372036854775807" << "9223372036854775806" << -1;
}

void TopListTest::compare()
{
    QFETCH(QString, points1);
    QFETCH(QString, points2);
    QFETCH(int, expected);
    // The rows carry only a name and points, so the compare needs no other field.
    const ListRow item1{QString(), {"A", points1}};
    const ListRow item2{QString(), {"B", points2}};
    QCOMPARE(TopList::TopViewCompare(item1, item2), expected);
}

void TopListTest::rankText_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    // Positions are zero-based: position 0 shows as rank "0001".
    QTest::newRow("first") << 0 << "0001";
    QTest::newRow("tenth") << 9 << "0010";
    QTest::newRow("9999th") << 9998 << "9999";
    // Ranks are padded to at least four digits but never cut: position 9999 gives "10000".
    QTest::newRow("10000th") << 9999 << "10000";
    QTest::newRow("123456th") << 123455 << "123456";
}

void TopListTest::rankText()
{
    QFETCH(int, position);
    QFETCH(QString, expected);
    QCOMPARE(TopList::rankText(position), expected);
}

void TopListTest::tenThousandthRow()
{
    QStringList gameSlots;
    // Game Gi has i points, so the list runs from G9999 down to G0.
    for (int i = 0; i < 10000; ++i)
        gameSlots << QStringLiteral("G%1=%2").arg(i).arg(i);
    const RowList rows = TopList::buildRows(treeOf(gameSlots), 1);
    QCOMPARE(rows.size(), 10000);
    QCOMPARE(ranked({rows.first()}), QStringList{"0001 G9999 9999"});
    // Row 9998 is rank 9999, the last four-digit rank; the row after it is the first five-digit
    // one.
    QCOMPARE(ranked({rows[9998]}), QStringList{"9999 G1 1"});
    QCOMPARE(ranked({rows.last()}), QStringList{"10000 G0 0"});
}

void TopListTest::progressSteps_data()
{
    QTest::addColumn<QStringList>("gameSlots");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<int>>("positions");
    // Four slots, the free one included, give positions 0 to 3 with a maximum of 3.
    QTest::newRow("one step per slot, free gameSlots included")
        << QStringList{"A=1", "=", "B=", "C=3"} << 3 << QList<int>{0, 1, 2, 3};
    // A range of one value would show as busy: one game fills the bar.
    QTest::newRow("one game") << QStringList{"A=1"} << 1 << QList<int>{1};
    // With no game the maximum is still 1 and no position is set.
    QTest::newRow("no game") << QStringList{} << 1 << QList<int>{};
}

void TopListTest::progressSteps()
{
    QFETCH(QStringList, gameSlots);
    QFETCH(int, maximum);
    QFETCH(QList<int>, positions);
    QProgressBar bar;
    // Starting at 50 of 100 makes a later value of 0 a real change, so valueChanged reports it;
    // setValue with an unchanged value emits nothing.
    bar.setRange(0, 100);
    bar.setValue(50);
    QList<int> seen;
    connect(&bar, &QProgressBar::valueChanged, this, [&](int value) { seen.append(value); });
    TopList::buildRows(treeOf(gameSlots), 1, ProgressOnBar(&bar));
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), maximum);
    // The range change may reset the old position first.
    seen.removeAll(-1);
    QCOMPARE(seen, positions);
}

void TopListTest::damagedFileReportedAndListKept_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("dateNumber");
    QTest::addColumn<QString>("error");
    // Each message names the stored text that failed to read as a number.
    QTest::newRow("points not a number") << "12x" << "38000" << "'12x' is not a valid integer value";
    // One above the largest signed 64-bit value.
    QTest::newRow("points beyond 64 bits") << "9223372036854775808" << "38000"
                                           << "'9223372036854775808' is not a valid integer value";
    QTest::newRow("date number not a number") << "40" << "38k" << "'38k' is not a valid integer value";
}

void TopListTest::damagedFileReportedAndListKept()
{
    QFETCH(QString, points);
    QFETCH(QString, dateNumber);
    QFETCH(QString, error);

    // The plain function leaves its rows alone.
    RowList rows{{"", {"A", "10", "", "", "38000"}}, {"", {"B", points, "", "", dateNumber}}};
    const RowList before = rows;
    QCOMPARE(errorOf([&] { TopList::rankRows(rows); }), error);
    // Ranking must fail before it changes any row, so the list is left exactly as given.
    QCOMPARE(rows, before);

    // Through the window: the message box, and the list shown and stored as before.
    Window w;
    w.addGame(1, "Chess", {"300/38000/good"});
    w.build();
    const RowList built = w.page().rows();
    QCOMPARE(w.shown(), QStringList{"0001 Chess 300"});

    w.addGame(1, "Go", {"20/38001/"});
    // Pins down that Go is the first game node, which the path in the edit below assumes.
    QCOMPARE(w.tree().root().children[0].children[0].text, QString("Go"));
    w.editTree([&](DataTree &tree) {
        // Category 1, its first game (Go), that game's Records, its only record.
        DataNode &record = tree.root().children[0].children[0].children[0].children[0];
        record.children[0].text = points;
        record.children[1].text = dateNumber;
    });
    // Clears earlier messages so errors() holds only what the rebuild reports.
    w.dialogs().clearLog();
    w.build();
    QCOMPARE(w.dialogs().errors(), QStringList{error});
    QCOMPARE(w.page().rows(), built);
    // The failed build keeps both the page's rows and the player's stored list from the last good
    // build.
    QCOMPARE(w.form().player().topView, built);
    QVERIFY(w.outputEnabled());
}

void TopListTest::pageControls()
{
    Window w;
    w.addGame(1, "Chess", {"300/38000/good"});
    w.showTopPage();
    QCOMPARE(w.page().sheet()->objectName(), QString("TopSheet"));
    QTreeView *view = w.view();
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(qobject_cast<TopListModel *>(view->model()));

    QHeaderView *header = view->header();
    QStringList titles;
    for (int column = 0; column < TopListModel::ColumnCount; ++column)
        titles << view->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"No.", "Game", "Points", "Date", "Comment", "DateNo"}));
    // Widths of the fixed columns, in pixels; the comment column's width is tested in
    // commentColumnFollowsWindow.
    QCOMPARE(header->sectionSize(TopListModel::RankColumn), 40);
    QCOMPARE(header->sectionSize(TopListModel::GameColumn), 150);
    QCOMPARE(header->sectionSize(TopListModel::PointsColumn), 100);
    QCOMPARE(header->sectionSize(TopListModel::DateColumn), 100);
    QVERIFY(header->isSectionHidden(TopListModel::DateNoColumn));

    // The list must be built first: the alignment lambda reads row 0.
    w.build();
    auto alignment = [&](int column) {
        // Only the horizontal bits are compared, so a vertical alignment in the same value does
        // not matter.
        return Qt::Alignment(view->model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(TopListModel::RankColumn), Qt::AlignLeft);
    QCOMPARE(alignment(TopListModel::GameColumn), Qt::AlignLeft);
    QCOMPARE(alignment(TopListModel::PointsColumn), Qt::AlignRight);
    QCOMPARE(alignment(TopListModel::DateColumn), Qt::AlignRight);
    QCOMPARE(alignment(TopListModel::CommentColumn), Qt::AlignLeft);

    // The buttons stand at the right edge, top to bottom, named by their hints.
    const struct
    {
        const char *name;
        const char *hint;
    } buttons[] = {{"TopUpdateButton", "Create list"},
                   {"TopPrintPreviewButton", "Print preview"},
                   {"TopPrintButton", "Print"},
                   {"TopExpCSVButton", "Export list to CSV file"}};
    // Starting at -1 lets the first button pass; each later one must stand lower than the one
    // before.
    int lastTop = -1;
    for (const auto &b : buttons) {
        QToolButton *button = w.button(b.name);
        QCOMPARE(button->toolTip(), QString(b.hint));
        QCOMPARE(button->accessibleName(), QString(b.hint));
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        QVERIFY(button->x() >= view->geometry().right());
        QVERIFY(button->y() > lastTop);
        lastTop = button->y();
    }

    // The preview button shows the list in the preview window, the print button asks for the printer.
    QString caption;
    QElapsedTimer waited;
    waited.start();
    QTimer closer;
    closer.setInterval(10);
    // The timer polls every 10 ms while the click is handled, so a preview that holds the click
    // until it closes is found and closed from inside; after 20 seconds any preview is closed so
    // the test ends, and its title then fails the check below.
    connect(&closer, &QTimer::timeout, this, [&] {
        TfrmPreview *preview = TfrmPreview::current();
        if (preview && (preview->windowTitle().startsWith(QStringLiteral("Top List of ")) || waited.elapsed() > 20000)) {
            caption = preview->windowTitle();
            preview->close();
        }
    });
    closer.start();
    w.button("TopPrintPreviewButton")->click();
    closer.stop();
    // QVERIFY2 prints the caption seen when the prefix does not match.
    QVERIFY2(caption.startsWith(QStringLiteral("Top List of Player 1 - 1 ")), qPrintable(caption));
    // The print dialog is scripted to be cancelled, so the click asks once and prints nothing.
    w.dialogs().cancelPrint();
    w.button("TopPrintButton")->click();
    QCOMPARE(w.dialogs().askedOf(QStringLiteral("print")).size(), 1);
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void TopListTest::commentColumnFollowsWindow()
{
    Window w;
    w.addGame(1, "Chess", {"300/38000/good"});
    for (const int width : {900, 1100, 760}) {
        w.showTopPage(width, 650);
        // The comment column takes the list's width less 410 pixels: a list 700 wide gives 290.
        const int expected = w.view()->width() - 410;
        QVERIFY(expected > 100);
        QCOMPARE(w.view()->header()->sectionSize(TopListModel::CommentColumn), expected);
    }
    // At the designed size the list is too narrow for the rule; the comment keeps 100 pixels.
    w.showTopPage(640, 480);
    // Below 510 pixels the rule would give under 100, so the floor of 100 applies.
    QVERIFY(w.view()->width() < 510);
    QCOMPARE(w.view()->header()->sectionSize(TopListModel::CommentColumn), 100);
}

void TopListTest::outputButtonsFollowRows()
{
    Window w;
    // No stored list exists at start, so the output buttons begin disabled.
    QVERIFY(!w.outputEnabled()); // at start, with no stored list
    w.addGame(1, "Go");
    w.build();
    QVERIFY(w.page().rows().isEmpty());
    QVERIFY(!w.outputEnabled()); // only a game without records
    w.addGame(1, "Chess", {"300/38000/good"});
    w.build();
    QVERIFY(w.outputEnabled());
    QCOMPARE(w.shown(), QStringList{"0001 Chess 300"});
    // Showing an empty list disables output again while the update button stays usable.
    w.page().showList({});
    QVERIFY(!w.outputEnabled());
    QVERIFY(w.button("TopUpdateButton")->isEnabled());
}

void TopListTest::rowColours_data()
{
    QTest::addColumn<bool>("alternating");
    QTest::newRow("alternating") << true;
    QTest::newRow("not alternating") << false;
}

void TopListTest::rowColours()
{
    QFETCH(bool, alternating);
    Window w;
    w.addGame(1, "Chess", {"300/38000/"});
    w.addGame(1, "Go", {"200/38000/"});
    w.addGame(1, "Dame", {"100/38000/"});
    w.form().optionsPage().setAlternatingLines(alternating);
    w.form().optionsPage().lineColor1()->setColorValue(0x0000FF); // red
    w.form().optionsPage().lineColor2()->setColorValue(0x00FF00); // green
    w.build();
    w.showTopPage();

    const QColor window = ColorValue::toColor(ColorValue::WindowBackground);
    const QList<QColor> expected = alternating ? QList<QColor>{Qt::red, Qt::green, Qt::red}
                                               : QList<QColor>{window, window, window};
    QTreeView *view = w.view();
    view->viewport()->update();
    // Grabbing renders the viewport into an image, so the painted colours can be compared with
    // what the model reports.
    const QImage image = view->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = view->model()->index(row, TopListModel::CommentColumn);
        QCOMPARE(index.data(Qt::BackgroundRole).value<QBrush>().color(), expected[row]);
        // The comment cell is empty: its painted background shows the row's colour.
        const QRect cell = view->visualRect(index);
        // Sampled 4 pixels inside the cell's right edge at its vertical middle, where the empty
        // cell shows only its background.
        QCOMPARE(image.pixelColor(cell.right() - 4, cell.center().y()), expected[row]);
    }
}

void TopListTest::listStaysUntilRebuilt()
{
    Window w;
    w.addGame(1, "Chess", {"300/38000/"});
    w.addGame(1, "Go", {"120/38000/"});
    w.addGame(2, "Skat", {"90/38000/"});
    // Building uses the current category; it starts at 1.
    QCOMPARE(w.form().currentCategory(), 1);
    w.build();
    const QStringList first{"0001 Chess 300", "0002 Go 120"};
    QCOMPARE(w.shown(), first);

    // A better record and another category change nothing shown.
    w.addGame(1, "Dame", {"999/38000/"});
    // A click on the second category's panel makes it current, which the rebuild below then uses.
    QTest::mouseClick(w.form().CategoryPanelOf(2), Qt::LeftButton);
    QCOMPARE(w.form().currentCategory(), 2);
    QCOMPARE(w.shown(), first);
    QCOMPARE(ranked(w.form().player().topView), first);

    // Only a new build replaces the list, now from category 2.
    w.build();
    QCOMPARE(w.shown(), QStringList{"0001 Skat 90"});
    QCOMPARE(ranked(w.form().player().topView), QStringList{"0001 Skat 90"});
}

void TopListTest::keptAcrossRestart()
{
    Window w;
    w.addGame(1, "Chess", {"300/38000/good game", "120/38001/"});
    w.addGame(1, "Go", {"150/38002/"});
    w.build();
    const RowList built = w.page().rows();
    QCOMPARE(ranked(built), (QStringList{"0001 Chess 300", "0002 Go 150"}));
    // Records change after the build; the stored list is what was built.
    w.addGame(1, "Dame", {"500/38000/"});
    QVERIFY(w.exit());

    // A new window on the same folder, so only what exit() left there carries over.
    w.start();
    QVERIFY(w.dialogs().errors().isEmpty());
    QCOMPARE(w.page().rows(), built);
    QCOMPARE(w.form().player().topView, built);
    QVERIFY(w.outputEnabled());
}

void TopListTest::captionsFollowLanguage()
{
    auto titles = [](const Window &w) {
        QStringList shown;
        for (int column = 0; column < TopListModel::ColumnCount; ++column)
            shown << w.view()->model()->headerData(column, Qt::Horizontal).toString();
        return shown;
    };
    Window w({"English.lng", "German.lng"});
    QCOMPARE(titles(w), (QStringList{"No.", "Game", "Points", "Date", "Comment", "DateNo"}));

    // A change of language in the Options page; the script's window key and its captions agree.
    auto *languages = w.form().findChild<QListWidget *>(QStringLiteral("LngListBox"));
    // MatchStartsWith lets the item's text go on after "German"; exactly one item may match.
    const QList<QListWidgetItem *> german = languages->findItems(QStringLiteral("German"), Qt::MatchStartsWith);
    QCOMPARE(german.size(), 1);
    languages->setCurrentItem(german.first());
    // The hidden DateNo column keeps its caption in both languages.
    const QStringList expected{"Nr.", "Spiel", "Punkte", "Datum", "Kommentar", "DateNo"};
    // QTRY_COMPARE retries until it passes or times out, since the new captions may come only
    // after further events.
    QTRY_COMPARE(titles(w), expected);
    QVERIFY(w.dialogs().errors().isEmpty());
    QCOMPARE(w.button("TopUpdateButton")->accessibleName(), QString("Liste erstellen"));
    QCOMPARE(w.button("TopExpCSVButton")->toolTip(), QString("Liste als CSV-Datei exportieren"));
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TopListTest)
#include "test_top_list.moc"
