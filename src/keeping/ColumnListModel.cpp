/*
 * Supplies the column titles, header alignment, cell alignment and row background shared by the
 * list models. A subclass supplies the rows and calls cellAlignment and rowBrush from its own
 * data(); rightAligned decides alignment for both header and cells.
 */
#include "keeping/ColumnListModel.h"

#include "keeping/RowColors.h"

#include <QBrush>

ColumnListModel::ColumnListModel(QStringList titles, std::function<ListLineColors()> lineColors, QObject *parent)
    : QAbstractTableModel(parent), m_titles(std::move(titles)), m_lineColors(std::move(lineColors))
{
}

int ColumnListModel::columnCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has columns, so any valid parent reports none.
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant ColumnListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range give an empty value, so the view falls back to
    // its defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_titles[section];
    if (role == Qt::TextAlignmentRole && rightAligned(section))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool ColumnListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Only titles in the display or edit role can be changed; the header is told about that one
    // section so it repaints.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags ColumnListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant ColumnListModel::cellAlignment(int column) const
{
    return QVariant::fromValue((rightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QVariant ColumnListModel::rowBrush(int row) const
{
    // The colours are asked for on every call, so a change shows at the next repaint. Without a
    // colour source, default ListLineColors are used, and rowBackground picks the colour from the
    // row number.
    return QBrush(rowBackground(m_lineColors ? m_lineColors() : ListLineColors(), row));
}
