/*
 * Builds the player statistics sheet: a categories table above a most-played table on the left,
 * split from a records-per-month chart on the right, and fills them on each refresh. refresh
 * computes PlayerFigures from the session's current data, keeps them in m_shown, and derives the
 * title, both tables and the chart from that one copy. The category names and colours gathered
 * while filling the first table are reused by the game rows and by the chart, so the categories
 * must be filled before either. retranslate passes on only to the three boxes; the title and the
 * rows keep their texts until the next refresh.
 */
#include "statistics/PlayerStatsSection.h"

#include "keeping/PageContext.h"
#include "session/PlayerSession.h"
#include "statistics/ChartBox.h"
#include "statistics/StatisticsCharts.h"
#include "statistics/TableBox.h"
#include "store/AppError.h"

#include <QChart>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The games the list of the most played shows.
constexpr int MostPlayedListed = 10;

} // namespace

PlayerStatsSection::PlayerStatsSection(PageContext &context, QWidget *sheet) : StatisticsSection(context, sheet)
{
    QVBoxLayout *layout = addTitledLayout(QStringLiteral("PlayerStatsTitle"), m_title);

    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    layout->addLayout(row, 1);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);

    TableBox::Columns categories;
    categories.titles = {QStringLiteral("Category"), QStringLiteral("Games"), QStringLiteral("Records")};
    categories.rightAligned = {1, 2};
    categories.widths = {110, 45, 50};
    m_categories = new TableBox(context, sheet, QStringLiteral("CategoryStats"), QStringLiteral("Categories"), categories);
    // Capped at nine lines of text, enough for the five categories and the header, so spare height
    // goes to the most-played table, which is added with stretch 1.
    m_categories->view()->setMaximumHeight(m_categories->view()->fontMetrics().height() * 9);
    left->addWidget(m_categories->box());

    TableBox::Columns mostPlayed;
    mostPlayed.titles = {QStringLiteral("No."),     QStringLiteral("Game"), QStringLiteral("Category"),
                         QStringLiteral("Records"), QStringLiteral("Best"), QStringLiteral("Last played")};
    mostPlayed.rightAligned = {3, 4};
    mostPlayed.widths = {30, 90, 80, 50, 50, 70};
    // Starts sorted on the rank column, so the rows show in the order ComputePlayerFigures ranked
    // them.
    mostPlayed.sortColumn = 0;
    m_mostPlayed = new TableBox(context, sheet, QStringLiteral("MostPlayed"), QStringLiteral("Most played games"),
                                mostPlayed);
    left->addWidget(m_mostPlayed->box(), 1);
    // The tables and the chart share the width as the user divides it.
    auto *splitter = new QSplitter(Qt::Horizontal, sheet);
    splitter->setObjectName(QStringLiteral("PlayerStatsSplitter"));
    // Neither pane can be dragged to nothing; the left pane also keeps at least 200 pixels.
    splitter->setChildrenCollapsible(false);
    auto *leftPane = new QWidget(splitter);
    leftPane->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    leftPane->setMinimumWidth(200);
    m_chart = new ChartBox(context, splitter, QStringLiteral("RecordsPerMonth"), QStringLiteral("Records per month"));
    splitter->addWidget(leftPane);
    splitter->addWidget(m_chart->box());
    // The chart's legend names every category: it takes the larger share.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    row->addWidget(splitter, 1);
}

void PlayerStatsSection::refresh()
{
    counted();
    const PlayerSession &session = m_context.session;
    const PlayerState &data = session.data();
    // Kept in m_shown so that shownFigures() returns exactly what is on screen; everything below
    // reads this copy through the reference.
    m_shown = ComputePlayerFigures(data.dataView, data.catListView, MostPlayedListed, m_context.progress);
    const PlayerFigures &figures = m_shown;

    // Counts as labelled numbers, which read right for one as for many in every language.
    const QString name = session.playerName(session.currentPlayer());
    const QString games = QString::number(figures.games());
    const QString records = QString::number(figures.records());
    // The undated clause appears only when some record's date number names no date; for example 12
    // records with 2 undated give "..., Records: 12, without a date: 2".
    const QString title =
        figures.undatedRecords > 0
            ? AppError::fill(StatisticsMessage("%1 (Games: %2, Records: %3, without a date: %4)"),
                             {name, games, records, QString::number(figures.undatedRecords)})
            : AppError::fill(StatisticsMessage("%1 (Games: %2, Records: %3)"), {name, games, records});
    m_title->setText(title);

    QList<StatisticsRow> categoryRows;
    std::array<QString, 5> names;
    std::array<QColor, 5> colors;
    // The five categories come in the figures' order, each filling one table row and its slot in
    // names and colors.
    for (const CategoryFigures &category : figures.categories) {
        const QColor color = CategoryColor(session.category(category.category));
        StatisticsCell name = StatisticsCell::plain(category.name);
        name.swatch = color;
        categoryRows.append({name, StatisticsCell::number(category.games), StatisticsCell::number(category.records)});
        // Slot category - 1 relies on the 1..5 range; the game rows and the chart look names up by
        // the same index.
        names[size_t(category.category - 1)] = category.name;
        colors[size_t(category.category - 1)] = color;
    }
    m_categories->setRows(std::move(categoryRows));

    QList<StatisticsRow> gameRows;
    for (qsizetype i = 0; i < figures.mostPlayed.size(); ++i) {
        const GameActivity &game = figures.mostPlayed[i];
        // The rank is the list position plus one, since mostPlayed is already ordered most first.
        gameRows.append({StatisticsCell::number(i + 1), StatisticsCell::plain(game.name),
                         StatisticsCell::plain(names[size_t(game.category - 1)]), StatisticsCell::number(game.records),
                         StatisticsCell::points(game.bestPoints), StatisticsCell::date(game.lastPlayed)});
    }
    m_mostPlayed->setRows(std::move(gameRows));

    const ActivityBuckets &buckets = figures.activity;
    // No buckets means no record has a date: the chart is cleared with no factory and no title,
    // and the early return skips building one.
    if (buckets.count() == 0) {
        m_chart->show(nullptr, QString());
        return;
    }
    const bool byYear = buckets.unit == ActivityBuckets::Unit::Year;
    // The factory captures the buckets, names and colours by value, so it can make the chart anew
    // for the screen, a file or a page without depending on m_shown at that later time.
    m_chart->show(
        [buckets, names, colors, byYear](const QString &title) {
            ActivityChartTexts texts;
            // The box names months; a chart by years says so.
            texts.title = byYear && !title.isEmpty() ? StatisticsCaption("Records per year") : title;
            texts.records = StatisticsCaption("Records");
            texts.time = StatisticsCaption(byYear ? "Year" : "Month");
            return MakeActivityChart(buckets, names, colors, texts);
        },
        session.playerName(session.currentPlayer()));
}

void PlayerStatsSection::retranslate()
{
    m_categories->retranslate();
    m_mostPlayed->retranslate();
    m_chart->retranslate();
}
