/*
 * Builds and fills the game statistics sheet. It holds a title, a figure/value table, a note on
 * left-out records and a points-over-time chart. refresh finds the game shown on the Maintenance
 * page, reads its name and records from the data tree, and computes its figures with
 * ComputeGameFigures. From those figures it fills the table, the note from LeftOutText, and the
 * chart. When no game is shown, or reading the game throws, it falls back to showNoGame, which
 * empties every part. The chart's maker holds its own copy of the series, so pictures taken later
 * use the figures of the last refresh.
 */
#include "statistics/GameStatsSection.h"

#include "keeping/PageContext.h"
#include "session/PlayerSession.h"
#include "statistics/ChartBox.h"
#include "statistics/StatisticsCharts.h"
#include "statistics/TableBox.h"
#include "store/AppError.h"
#include "store/DateNumber.h"

#include <QChart>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// At most this many left-out records are named one by one.
constexpr int LeftOutNamed = 5;

// For example 12.0 gives "12", and 12.5 gives "12.50" with the locale's decimal sign.
QString numberText(double value)
{
    // Whole numbers as they are; others with two decimals in the locale's form.
    if (value == double(qint64(value)))
        return QString::number(qint64(value));
    return QLocale().toString(value, 'f', 2);
}

} // namespace

QString LeftOutText(const GameFigures &figures)
{
    if (figures.leftOut.isEmpty())
        return QString();
    QStringList lines;
    lines.append(StatisticsMessage("These records are left out of the figures, as their points are not numbers:"));
    // The loop stops at whichever comes first, the end of the list or five named records.
    for (qsizetype i = 0; i < figures.leftOut.size() && i < LeftOutNamed; ++i) {
        const GameFigures::LeftOut &left = figures.leftOut[i];
        // Numbered from 1, with the points quoted as stored; position 2 with points "abc" reads 3.
        // "abc".
        QString line = QStringLiteral("%1. \"%2\"").arg(left.position + 1).arg(left.record.points);
        const QString date = DateNumber::shortText(DateNumber::dateOf(left.record.dateNumber));
        // The date is added only when its short text is not empty, and the comment only when there
        // is one.
        if (!date.isEmpty())
            line += QStringLiteral(", ") + date;
        if (!left.record.comment.isEmpty())
            line += QStringLiteral(", ") + left.record.comment;
        lines.append(line);
    }
    // For example 8 left out: 5 are named, then "... and 3 more.".
    if (figures.leftOut.size() > LeftOutNamed)
        lines.append(AppError::fill(StatisticsMessage("... and %1 more."),
                                    {QString::number(figures.leftOut.size() - LeftOutNamed)}));
    return lines.join(u'\n');
}

GameStatsSection::GameStatsSection(PageContext &context, QWidget *sheet) : StatisticsSection(context, sheet)
{
    QVBoxLayout *layout = addTitledLayout(QStringLiteral("GameStatsTitle"), m_title);

    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    layout->addLayout(row, 1);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    TableBox::Columns columns;
    columns.titles = {QStringLiteral("Figure"), QStringLiteral("Value")};
    columns.rightAligned = {1};
    columns.widths = {100, 60};
    m_figures = new TableBox(context, sheet, QStringLiteral("GameFigures"), QStringLiteral("Figures"), columns);
    // The table and the note share this fixed width, so the left column keeps one width.
    m_figures->box()->setFixedWidth(270);
    left->addWidget(m_figures->box(), 1);
    m_leftOut = new QLabel(sheet);
    m_leftOut->setObjectName(QStringLiteral("GameLeftOutLabel"));
    m_leftOut->setTextFormat(Qt::PlainText);
    m_leftOut->setWordWrap(true);
    m_leftOut->setFixedWidth(270);
    m_leftOut->setFrameShape(QFrame::StyledPanel);
    // Hidden until refresh finds left-out records.
    m_leftOut->hide();
    left->addWidget(m_leftOut);
    row->addLayout(left);
    m_chart = new ChartBox(context, sheet, QStringLiteral("GamePoints"), QStringLiteral("Points over time"));
    row->addWidget(m_chart->box(), 1);
}

void GameStatsSection::showNoGame()
{
    // Resets m_shown as well, so shownFigures reports no records while no game is shown.
    m_shown = GameFigures();
    m_title->setText(StatisticsMessage("No game is shown on the Maintenance page."));
    m_figures->setRows({});
    m_leftOut->hide();
    // A null maker leaves an empty chart with its buttons disabled.
    m_chart->show(nullptr, QString());
}

void GameStatsSection::refresh()
{
    counted();
    const PlayerSession &session = m_context.session;
    const std::optional<GameRef> shown = session.shownGame();
    if (!shown) {
        showNoGame();
        return;
    }
    const DataTree &tree = session.data().dataView;
    QString name;
    QList<StoredRecord> records;
    // The name and the records are read inside one try, so a game that is gone shows nothing of
    // itself.
    try {
        name = tree.game(shown->category, shown->gameIndex).text;
        records = tree.readRecords(shown->category, shown->gameIndex);
    } catch (const AppError &) {
        // The game is gone from the tree: nothing to show of it.
        showNoGame();
        return;
    }
    const ListRow *category = session.category(shown->category);
    const QString categoryName = category ? category->caption : QString();
    // "Game (Category)", or just the game's name when the category has no caption.
    m_title->setText(categoryName.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, categoryName));

    m_shown = ComputeGameFigures(records);
    const GameFigures &figures = m_shown;
    QList<StatisticsRow> rows;
    auto add = [&rows](const char *figure, const QString &value) {
        rows.append({StatisticsCell::plain(StatisticsCaption(figure)), StatisticsCell::plain(value)});
    };
    add("Records", QString::number(figures.recordCount));
    // A row is added only where its figure exists; with no scored record only Records, the dates
    // and the counts can appear.
    if (figures.best())
        add("Best points", QString::number(*figures.best()));
    if (figures.worst())
        add("Worst points", QString::number(*figures.worst()));
    if (figures.average)
        add("Average", numberText(*figures.average));
    if (figures.median)
        add("Median", numberText(*figures.median));
    if (figures.firstPlayed.isValid())
        add("First played", DateNumber::shortText(figures.firstPlayed));
    if (figures.lastPlayed.isValid())
        add("Last played", DateNumber::shortText(figures.lastPlayed));
    if (!figures.leftOut.isEmpty())
        add("Left out", QString::number(figures.leftOut.size()));
    if (figures.undated > 0)
        add("Without a date", QString::number(figures.undated));
    m_figures->setRows(std::move(rows));

    const QString leftOut = LeftOutText(figures);
    m_leftOut->setText(leftOut);
    m_leftOut->setVisible(!leftOut.isEmpty());

    const GamePointsSeries series = PointsOverTime(figures);
    // With no dated scored record the chart is left empty.
    if (series.points.isEmpty()) {
        m_chart->show(nullptr, QString());
        return;
    }
    const QColor color = CategoryColor(category);
    // The line printed above the chart: the current player's name, then the sheet title.
    const QString caption = session.playerName(session.currentPlayer()) + QStringLiteral(": ") + m_title->text();
    m_chart->show(
        [series, color, name](const QString &title) {
            GameChartTexts texts;
            // An empty title keeps the screen chart untitled; a file's title reads "box title -
            // game name".
            texts.title = title.isEmpty() ? QString() : title + QStringLiteral(" - ") + name;
            texts.points = StatisticsCaption("Points");
            texts.date = StatisticsCaption("Date");
            texts.best = StatisticsCaption("Best record");
            return MakeGamePointsChart(series, color, texts);
        },
        caption);
}

void GameStatsSection::retranslate()
{
    m_figures->retranslate();
    m_chart->retranslate();
}
