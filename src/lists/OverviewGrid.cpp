/*
 * Shows the overview's rows in two grids that share one row list: the games grid reads each row's
 * caption, game and category, and the points grid reads sub-fields 2..12, so its column c shows
 * sub-field 2 + c. The delegate and the header paint every cell themselves, taking the background
 * from a line-colours callback, with the header counted as grid row 0 and data rows from 1, and
 * eliding text to the cell. The view fixes each column's width and applies the widths again after
 * every model reset. The owner clears the callbacks before what they reach goes away.
 */
#include "lists/OverviewGrid.h"

#include "lists/OverviewBuild.h"
#include "platform/ColorValue.h"
#include "platform/ElidedText.h"

#include <QPainter>
#include <QScrollBar>

namespace {

// No., game, category and a fourth column that no row fills.
constexpr int GamesColumnCount = 4;
// The ten players' points columns plus the best player's column.
constexpr int PointsColumnCount = Overview::PlayerCount + 1;

// Takes the colour the style gives table grid lines, so the lines the header draws match the ones
// QTableView draws between data cells.
QColor gridLineColor(const QWidget *view)
{
    QStyleOption option;
    option.initFrom(view);
    return QColor::fromRgba(QRgb(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view)));
}

void drawCellText(QPainter *painter, const QRect &cell, const QString &text, bool right, const QColor &color)
{
    // Empty text, including every cell of the placeholder row, draws nothing and skips the save
    // and restore.
    if (text.isEmpty())
        return;
    // Saving and restoring keeps this cell's clip and pen from reaching the next cell painted with
    // the same painter.
    painter->save();
    painter->setClipRect(cell);
    painter->setPen(color);
    const QRect area = OverviewCell::textRect(cell);
    // The width allowed is the text rectangle's: a points cell 58 wide leaves 58 - 2 - 3 = 53
    // pixels.
    const QString shown = ElideToWidth(painter->fontMetrics(), text, area.width());
    // A shortened text starts at the left edge, whatever the column's alignment.
    const bool alignRight = right && shown == text;
    painter->drawText(area, Qt::AlignTop | (alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine, shown);
    painter->restore();
}

} // namespace

// The column count is set by the number of empty titles handed to the base model, 4 or 11;
// setHeaderData fills the titles in later.
OverviewGridModel::OverviewGridModel(Grid grid, QObject *parent)
    : ColumnListModel(QStringList(grid == Grid::Games ? GamesColumnCount : PointsColumnCount), {}, parent),
      m_grid(grid)
{
}

void OverviewGridModel::setRows(RowList rows)
{
    // A reset rather than row inserts, since the whole list is replaced; the reset also makes the
    // view apply its column widths again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString OverviewGridModel::cellText(int row, int column) const
{
    // Rows past the list, including row 0 when the list is empty, give empty text; the page counts
    // its items by this.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount())
        return QString();
    const ListRow &shown = m_rows[row];
    if (m_grid == Grid::Games) {
        switch (column) {
        case 0: return shown.caption;
        case 1: return shown.subItem(Overview::GameField);
        case 2: return shown.subItem(Overview::CategoryField);
        default: return QString();
        }
    }
    // Columns 0..9 give sub-fields 2..11, the players' points; column 10 gives sub-field 12, the
    // best player's name.
    return shown.subItem(Overview::FirstPlayerField + column);
}

bool OverviewGridModel::rightAligned(int column) const
{
    // Only the ten points columns are right-aligned; the best column and all games columns stay
    // left.
    return m_grid == Grid::Points && column < Overview::PlayerCount;
}

QVariant OverviewGridModel::topAlignment(int column) const
{
    return QVariant::fromValue(Qt::AlignTop | (rightAligned(column) ? Qt::AlignRight : Qt::AlignLeft));
}

int OverviewGridModel::rowCount(const QModelIndex &parent) const
{
    // Never fewer than one row, so an empty list still shows one blank data row.
    return parent.isValid() ? 0 : int(qMax<qsizetype>(1, m_rows.size()));
}

QVariant OverviewGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tooltip repeats the cell's whole text, which the cell may show shortened.
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return topAlignment(index.column());
    default:
        return {};
    }
}

QVariant OverviewGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A header's tooltip is its title.
    if (role == Qt::ToolTipRole)
        return ColumnListModel::headerData(section, orientation, Qt::DisplayRole);
    if (role == Qt::TextAlignmentRole) {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        return topAlignment(section);
    }
    return ColumnListModel::headerData(section, orientation, role);
}

Qt::ItemFlags OverviewGridModel::flags(const QModelIndex &index) const
{
    // Enabled but neither selectable nor editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

namespace OverviewCell {

QColor background(const ListLineColors &colors, int gridRow, const QColor &ordinaryHeader, const QColor &ordinaryRow)
{
    if (!colors.alternating)
        return gridRow == 0 ? ordinaryHeader : ordinaryRow;
    if (gridRow == 0)
        return ColorValue::toColor(ColorValue::ButtonFace);
    // With alternating lines, data row 1 takes colour 2, row 2 colour 1, row 3 colour 2 again.
    return ColorValue::toColor(gridRow % 2 == 1 ? colors.color2 : colors.color1);
}

QRect textRect(const QRect &cell)
{
    // The bottom is not moved: text sits at the top, 2 pixels down, and the clip cuts what reaches
    // below.
    return cell.adjusted(LeftGap, TopGap, -RightGap, 0);
}

} // namespace OverviewCell

OverviewCellDelegate::OverviewCellDelegate(std::function<ListLineColors()> lineColors, QObject *parent)
    : QStyledItemDelegate(parent), m_lineColors(std::move(lineColors))
{
}

void OverviewCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A cleared callback gives default line colours instead of calling into an owner that is gone.
    const ListLineColors colors = m_lineColors ? m_lineColors() : ListLineColors();
    const QPalette &palette = option.palette;
    // The model's row 0 is grid row 1, as grid row 0 is the header.
    painter->fillRect(option.rect, OverviewCell::background(colors, index.row() + 1, palette.color(QPalette::Button),
                                                            palette.color(QPalette::Base)));
    const auto *model = qobject_cast<const OverviewGridModel *>(index.model());
    // Under any other model all text is left-aligned.
    const bool right = model && model->rightAligned(index.column());
    drawCellText(painter, option.rect, index.data().toString(), right, palette.color(QPalette::Text));
}

QSize OverviewCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width is 0 because the header's fixed sections set the widths; only the height counts.
    return {0, OverviewGridView::CellHeight};
}

OverviewGridHeader::OverviewGridHeader(std::function<ListLineColors()> lineColors, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_lineColors(std::move(lineColors))
{
}

void OverviewGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const ListLineColors colors = m_lineColors ? m_lineColors() : ListLineColors();
    // The cell leaves room for the grid line at its right and bottom edge, as the data cells do.
    const QRect cell = rect.adjusted(0, 0, -OverviewGridView::GridLine, -OverviewGridView::GridLine);
    painter->fillRect(cell, OverviewCell::background(colors, 0, palette().color(QPalette::Button),
                                                     palette().color(QPalette::Base)));
    painter->save();
    painter->setPen(gridLineColor(parentWidget() ? parentWidget() : this));
    // The right and bottom lines fill the one-pixel strips the cell left free.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
    const auto *grid = qobject_cast<const OverviewGridModel *>(model());
    const bool right = grid && grid->rightAligned(logicalIndex);
    drawCellText(painter, cell, model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString(), right,
                 palette().color(QPalette::ButtonText));
}

OverviewGridView::OverviewGridView(OverviewGridModel::Grid grid, std::function<ListLineColors()> lineColors, QWidget *parent)
    : QTableView(parent)
{
    m_model = new OverviewGridModel(grid, this);
    m_delegate = new OverviewCellDelegate(lineColors, this);
    // The header is installed before setModel, which hands the model to the view's headers.
    m_header = new OverviewGridHeader(std::move(lineColors), this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(m_delegate);

    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The program draws every cell alike; a chosen cell looks like any other.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);

    QHeaderView *rowsHeader = verticalHeader();
    rowsHeader->hide();
    rowsHeader->setMinimumSectionSize(1);
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    // The hidden vertical header still sets the row height: 16 for the cell plus 1 for the grid
    // line below.
    rowsHeader->setDefaultSectionSize(CellHeight + GridLine);

    m_header->setHighlightSections(false);
    m_header->setSectionsClickable(false);
    m_header->setSectionsMovable(false);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(1);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setFixedHeight(CellHeight + GridLine);
    // The sections already exist, as the model's column count is fixed at its construction.
    applyWidths();
    // A reset of the model sets the header's sections up afresh.
    connect(m_model, &QAbstractItemModel::modelReset, this, &OverviewGridView::applyWidths);
}

void OverviewGridView::applyWidths()
{
    // Each section is its cell width plus the grid line: the games column of 140 becomes 141.
    const QList<int> widths = cellWidths(m_model->grid());
    for (int column = 0; column < widths.size(); ++column)
        m_header->resizeSection(column, widths[column] + GridLine);
}

OverviewGridView::~OverviewGridView()
{
    // The delegate and header outlive the view's own part; nothing they draw may reach back.
    m_delegate->setLineColors(nullptr);
    m_header->setLineColors(nullptr);
}

QList<int> OverviewGridView::cellWidths(OverviewGridModel::Grid grid)
{
    if (grid == OverviewGridModel::Grid::Games)
        return {52, 140, 104, 64};
    // Eleven columns of 58 pixels each.
    return QList<int>(PointsColumnCount, 58);
}

int OverviewGridView::topRow() const
{
    // rowAt gives -1 when no row lies at the top edge, which becomes row 0.
    return qMax(0, rowAt(0));
}
