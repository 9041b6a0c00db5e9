#pragma once

#include "platform/ListLineColors.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

// A visible list in columns with titles, its rows drawn with the list line colours. A subclass
// holds the rows and says which columns are right-aligned.
class ColumnListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    ColumnListModel(QStringList titles, std::function<ListLineColors()> lineColors, QObject *parent);

    QStringList titles() const { return m_titles; }
    void setLineColors(std::function<ListLineColors()> lineColors) { m_lineColors = std::move(lineColors); }

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    virtual bool rightAligned(int column) const = 0;
    // The alignment and background of a cell, for data().
    QVariant cellAlignment(int column) const;
    QVariant rowBrush(int row) const;

private:
    QStringList m_titles;
    std::function<ListLineColors()> m_lineColors;
};
