#pragma once

#include "keeping/ColumnListModel.h"

#include <QCollator>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A cell of a statistics table: the text shown and, for numbers and dates, the value it sorts by.
struct StatisticsCell
{
    QString text;
    std::optional<qint64> value;
    // A colour shown before the text, such as a category's.
    QColor swatch;

    static StatisticsCell number(qint64 n);
    // A text sorted as text.
    static StatisticsCell plain(const QString &text) { return {text, std::nullopt, QColor()}; }
    // Points as stored, sorted by their value where they are a number.
    static StatisticsCell points(const QString &text);
    // A date in the short form, sorted by the day; an invalid date shows empty and sorts first.
    static StatisticsCell date(const QDate &date);
};
using StatisticsRow = QList<StatisticsCell>;

// The rows of one statistics table in columns with titles, drawn with the list line colours.
// A click on a column title sorts by that column: numbers and dates by value, texts as the
// locale orders them, equal cells in the order the rows were given.
class StatisticsTableModel : public ColumnListModel
{
    Q_OBJECT

public:
    StatisticsTableModel(QStringList titles, QList<int> rightAlignedColumns, std::function<ListLineColors()> lineColors,
                         QObject *parent = nullptr);

    // The rows in their given order, then sorted as the table was last sorted.
    void setRows(QList<StatisticsRow> rows);
    // The texts of every row as shown, in the shown order.
    QList<QStringList> shownRows() const;
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool rightAligned(int column) const override { return m_rightAligned.contains(column); }

private:
    void sortRows();

    QList<int> m_rightAligned;
    QList<StatisticsRow> m_rows;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_collator;
};

// Writes the table as a CSV file: its column titles, then its rows as shown. Throws
// "Cannot create file %s"; the file is replaced in one step.
void WriteTableCsv(const StatisticsTableModel &table, const QString &path);
