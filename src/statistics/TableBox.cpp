/*
 * Builds one statistics table: a captioned group box that holds a read-only tree view over a
 * StatisticsTableModel and a button that exports the table to CSV. The model asks the page context
 * for line colours each time it needs them. setRows passes rows to the model, enables the button
 * while there are rows and fits the column widths. A filter on the view's viewport fits the widths
 * again whenever the viewport is resized with rows present.
 */
#include "statistics/TableBox.h"

#include "keeping/PageContext.h"
#include "platform/PictureButton.h"
#include "services/ListCsvExport.h"
#include "statistics/StatisticsSection.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeView>

TableBox::TableBox(PageContext &context, QWidget *parent, const QString &name, const QString &caption,
                   const Columns &columns)
    : QObject(parent), m_context(context)
{
    m_box = NewStatisticsBox(parent, name, caption);
    m_view = new QTreeView(m_box);
    m_view->setObjectName(name + QStringLiteral("View"));
    m_view->setAccessibleName(caption);
    // The model is parented to the view and so deleted with it; its colour callback reads
    // m_context, which must outlive this box.
    m_model = new StatisticsTableModel(columns.titles, columns.rightAligned, [this] { return m_context.lineColors(); },
                                       m_view);
    m_view->setModel(m_model);
    // A flat list that cannot expand; uniform row heights spare the view from measuring each row.
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *header = m_view->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Only columns that have a given width are sized here; the others keep the header's default
    // width.
    for (int column = 0; column < columns.widths.size(); ++column)
        header->resizeSection(column, columns.widths[column]);
    m_minimumWidths = columns.widths;
    if (columns.sortColumn >= 0) {
        header->setSortIndicator(columns.sortColumn, columns.sortOrder);
        // Enabling sorting makes the view sort the model at once by the indicator's column, so the
        // model knows its sort column before any rows arrive. Without a sort column, clicks on
        // column titles do not sort.
        m_view->setSortingEnabled(true);
    }
    m_view->viewport()->installEventFilter(this);

    m_expCsvButton = MakePictureButton(m_box, name + QStringLiteral("ExpCSVButton"),
                                       QStringLiteral("Export list to CSV file"),
                                       ThemeIcon(m_box, "document-export", QStyle::SP_DialogSaveButton));
    // The button starts disabled because the table has no rows yet.
    m_expCsvButton->setEnabled(false);
    LayOutStatisticsBox(m_box, m_view, {m_expCsvButton});

    ConnectHandler(m_expCsvButton, &QToolButton::clicked, this, m_context, [this] { ExpCSVButtonClick(); });
}

void TableBox::setRows(QList<StatisticsRow> rows)
{
    m_model->setRows(std::move(rows));
    m_expCsvButton->setEnabled(m_model->rowCount() > 0);
    fitColumns();
}

void TableBox::fitColumns()
{
    // Each column as wide as its title and the rows in view need, within bounds: a long name
    // is cut rather than pushing the other columns out of sight. Room the list has beyond
    // that goes to the columns cut at the bound, from the left.
    constexpr int MaxWidth = 160;
    QHeaderView *header = m_view->header();
    const QAbstractItemView *view = m_view;
    const int count = m_model->columnCount();
    QList<int> needed(count);
    QList<int> widths(count);
    // The viewport's width is shared out: whatever the bounded widths leave is the spare room.
    int spare = m_view->viewport()->width();
    for (int column = 0; column < count; ++column) {
        needed[column] = qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        // The lower bound is the column's given width, or 30 where none was given; the upper bound
        // is MaxWidth.
        widths[column] = qBound(m_minimumWidths.value(column, 30), needed[column], MaxWidth);
        spare -= widths[column];
    }
    for (int column = 0; column < count && spare > 0; ++column) {
        // For example, a 400-pixel viewport with needs of 100, 300 and 60 gives widths 100, 160
        // and 60 and a spare of 80. Column 1 takes all 80 and becomes 240 wide.
        const int more = qMin(spare, needed[column] - widths[column]);
        if (more > 0) {
            widths[column] += more;
            spare -= more;
        }
    }
    for (int column = 0; column < count; ++column)
        header->resizeSection(column, widths[column]);
}

bool TableBox::eventFilter(QObject *watched, QEvent *event)
{
    // An empty table is not fitted on resize; setRows fits the columns once rows arrive.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_model->rowCount() > 0)
        fitColumns();
    // The resize still goes on to the viewport.
    return QObject::eventFilter(watched, event);
}

void TableBox::retranslate()
{
    // The box title is assumed to be translated already; the view's accessible name follows it.
    m_view->setAccessibleName(m_box->title());
}

void TableBox::ExpCSVButtonClick()
{
    const QString path = chooseCsvPath(m_context.saveDialog);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // Errors from writing are thrown and not handled here.
    WriteTableCsv(*m_model, path);
}
