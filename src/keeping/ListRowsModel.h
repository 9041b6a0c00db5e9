#pragma once

#include "keeping/ColumnListModel.h"
#include "store/ListRows.h"

// A visible list of rows (caption and sub-items) in columns with titles, its rows drawn with
// the list line colours. A subclass says which text a column shows and how it is aligned.
class ListRowsModel : public ColumnListModel
{
    Q_OBJECT

public:
    ListRowsModel(QStringList titles, std::function<ListLineColors()> lineColors, QObject *parent);

    void setRows(const RowList &rows);
    const RowList &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    virtual QString cellText(const ListRow &row, int column) const = 0;

private:
    RowList m_rows;
};
