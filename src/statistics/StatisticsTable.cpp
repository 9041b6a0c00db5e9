/*
 * Builds the cells of statistics tables and serves them through a list model that sorts its rows.
 * Each cell carries its shown text and, optionally, an integer it sorts by. setRows stores new
 * rows and sorts them again by the last chosen column, sort records a new column and order and
 * sorts inside layout-change signals, and shownRows hands the texts in their current order to the
 * CSV writer. Sorting permutes row indices with a stable sort, so equal cells keep the order in
 * which the rows were given.
 */
#include "statistics/StatisticsTable.h"

#include "services/CsvExport.h"
#include "store/DateNumber.h"
#include "store/Points.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

StatisticsCell StatisticsCell::number(qint64 n)
{
    // Numbers carry no swatch; their value is the number itself.
    return {QString::number(n), n, QColor()};
}

StatisticsCell StatisticsCell::points(const QString &text)
{
    // The sort value is whatever Points::tryParse yields, so a text it cannot read sorts with the
    // texts.
    return {text, Points::tryParse(text), QColor()};
}

StatisticsCell StatisticsCell::date(const QDate &date)
{
    if (!date.isValid())
        return {QString(), std::nullopt, QColor()};
    // The Julian day grows by one each day, so dates sort in calendar order.
    return {DateNumber::shortText(date), date.toJulianDay(), QColor()};
}

StatisticsTableModel::StatisticsTableModel(QStringList titles, QList<int> rightAlignedColumns,
                                           std::function<ListLineColors()> lineColors, QObject *parent)
    : ColumnListModel(std::move(titles), std::move(lineColors), parent), m_rightAligned(std::move(rightAlignedColumns))
{
    // Names in the order of the games list.
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
    // With numeric mode off, "Game 10" sorts before "Game 2", character by character.
    m_collator.setNumericMode(false);
}

void StatisticsTableModel::setRows(QList<StatisticsRow> rows)
{
    // Replacing and sorting inside one reset makes views drop every index they hold into the old
    // rows.
    beginResetModel();
    m_rows = std::move(rows);
    // Rows keep the column and order the user last chose; while no column was chosen (-1), they
    // stay as given.
    sortRows();
    endResetModel();
}

QList<QStringList> StatisticsTableModel::shownRows() const
{
    QList<QStringList> shown;
    shown.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        QStringList fields;
        fields.reserve(columnCount());
        for (int column = 0; column < columnCount(); ++column)
            fields.append(cellText(row, column));
        shown.append(std::move(fields));
    }
    return shown;
}

QString StatisticsTableModel::cellText(int row, int column) const
{
    // Rows may be shorter than the column count; a missing cell shows empty.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return QString();
    return m_rows[row][column].text;
}

int StatisticsTableModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StatisticsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return cellAlignment(index.column());
    case Qt::DecorationRole:
        // Only cells that exist and carry a valid swatch show a colour before their text.
        if (index.column() < m_rows[index.row()].size() && m_rows[index.row()][index.column()].swatch.isValid())
            return m_rows[index.row()][index.column()].swatch;
        return {};
    case Qt::BackgroundRole:
        return rowBrush(index.row());
    default:
        return {};
    }
}

void StatisticsTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StatisticsTableModel::sortRows()
{
    // With no sort column or fewer than two rows there is nothing to reorder.
    if (m_sortColumn < 0 || m_rows.size() < 2)
        return;
    const int column = m_sortColumn;
    const qsizetype n = m_rows.size();
    auto cellOf = [&](qsizetype row) -> const StatisticsCell * {
        return column < m_rows[row].size() ? &m_rows[row][column] : nullptr;
    };
    // Texts compare by their collation keys, made once per row.
    std::vector<QCollatorSortKey> keys;
    // Collation keys are built only if some row in the column has no value. When every row has a
    // value, the comparison never reaches the keys, so an empty key list is never read.
    const bool texts = std::any_of(m_rows.cbegin(), m_rows.cend(), [column](const StatisticsRow &row) {
        return column >= row.size() || !row[column].value;
    });
    if (texts) {
        keys.reserve(size_t(n));
        for (qsizetype row = 0; row < n; ++row) {
            const StatisticsCell *cell = cellOf(row);
            // A row with a value gets the key of an empty text; it is never compared, because such
            // rows compare by value.
            keys.push_back(m_collator.sortKey(cell && !cell->value ? cell->text : QString()));
        }
    }
    // Rows without a value (an empty date, points that are no number) come before every value.
    auto less = [&](qsizetype a, qsizetype b) {
        const StatisticsCell *x = cellOf(a);
        const StatisticsCell *y = cellOf(b);
        const bool xv = x && x->value;
        const bool yv = y && y->value;
        // Exactly one of the two has a value: the row without one comes first. An empty date
        // against 45000 returns true.
        if (xv != yv)
            return yv;
        if (xv)
            return *x->value < *y->value;
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    };
    // Sorting indices rather than rows keeps keys[a] matched to row a throughout the sort.
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return less(b, a); });
    QList<StatisticsRow> sorted;
    sorted.reserve(n);
    for (qsizetype row : order)
        sorted.append(std::move(m_rows[row]));
    m_rows = std::move(sorted);
}

void WriteTableCsv(const StatisticsTableModel &table, const QString &path)
{
    // The file gets the shown texts, not the sort values.
    CsvExport::write(path, table.titles(), table.shownRows());
}
