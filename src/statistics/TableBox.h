#pragma once

#include "statistics/StatisticsTable.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QGroupBox;
class QToolButton;
class QTreeView;
class QWidget;
struct PageContext;

// A table of the statistics page in its group box "<name>Box": the list "<name>View" and, at its
// right edge, the button "<name>ExpCSVButton" that writes the table as shown to a CSV file.
class TableBox : public QObject
{
    Q_OBJECT

public:
    struct Columns
    {
        QStringList titles;
        QList<int> rightAligned;
        // The columns' least widths; each grows to what its title and rows need, up to a bound
        // that the room the list has to spare may lift.
        QList<int> widths;
        // The column sorted by at first; none (-1) keeps the rows as given and the table unsortable.
        int sortColumn = -1;
        Qt::SortOrder sortOrder = Qt::AscendingOrder;
    };

    TableBox(PageContext &context, QWidget *parent, const QString &name, const QString &caption, const Columns &columns);

    QGroupBox *box() const { return m_box; }
    QTreeView *view() const { return m_view; }
    StatisticsTableModel *model() const { return m_model; }
    QToolButton *expCsvButton() const { return m_expCsvButton; }

    // Shows the rows, sorted as the table is; the CSV button works while there are rows.
    void setRows(QList<StatisticsRow> rows);

    void ExpCSVButtonClick();
    // The list is named on the accessibility bus by the box's caption, in the active language.
    void retranslate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();

    PageContext &m_context;
    QList<int> m_minimumWidths;
    QGroupBox *m_box = nullptr;
    QTreeView *m_view = nullptr;
    StatisticsTableModel *m_model = nullptr;
    QToolButton *m_expCsvButton = nullptr;
};
