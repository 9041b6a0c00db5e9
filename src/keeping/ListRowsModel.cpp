/*
 * Holds its own copy of the rows and answers the view's data requests from it. Text comes from the
 * subclass's cellText; alignment and background come from the base class.
 */
#include "keeping/ListRowsModel.h"

ListRowsModel::ListRowsModel(QStringList titles, std::function<ListLineColors()> lineColors, QObject *parent)
    : ColumnListModel(std::move(titles), std::move(lineColors), parent)
{
}

void ListRowsModel::setRows(const RowList &rows)
{
    // A full reset: views drop their selection and current index and read every row again.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int ListRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ListRowsModel::data(const QModelIndex &index, int role) const
{
    // A row past the end answers empty.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(m_rows[index.row()], index.column());
    case Qt::TextAlignmentRole:
        return cellAlignment(index.column());
    case Qt::BackgroundRole:
        return rowBrush(index.row());
    default:
        return {};
    }
}
