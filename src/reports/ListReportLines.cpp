/*
 * Reads the records list, the top list and the overview as they are shown on screen, and flattens
 * each into a title and one list of text lines for a report. Each routine writes the heading lines
 * first, then a fixed count of lines for every shown row, row after row. The titles come from the
 * caption of the tab that holds each page; the two keeping lists add the current player's name.
 */
#include "reports/ListReportLines.h"

#include "keeping/CategoryPanel.h"
#include "keeping/MaintenancePage.h"
#include "keeping/RecordsPage.h"
#include "lists/OverviewPage.h"
#include "lists/TopListModel.h"
#include "lists/TopPage.h"
#include "services/ListCsvExport.h"
#include "services/TransProg.h"
#include "session/PlayerSession.h"
#include "store/CommaText.h"
#include "store/Picture.h"

#include <QTabWidget>
#include <QTreeView>

namespace {

// "<caption> of <player>"
QString titleOf(const QWidget *sheet, const PlayerSession &session)
{
    return SheetCaption(sheet) + u' ' + LngText(QStringLiteral("Captions"), QStringLiteral("of")) + u' '
           + session.playerName(session.currentPlayer());
}

QString categoryName(const MaintenancePage &maintenance, const PlayerSession &session)
{
    const CategoryPanel *panel = maintenance.CategoryPanelOf(session.currentCategory());
    return panel ? panel->text() : QString();
}

} // namespace

QString SheetCaption(const QWidget *sheet)
{
    // Walks up from the page's parent to the first tab widget that has the page itself as a tab. A
    // tab widget that holds the page only inside another widget is passed over, because indexOf
    // finds only its own tab pages.
    for (QWidget *up = sheet ? sheet->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
            const int index = tabs->indexOf(const_cast<QWidget *>(sheet));
            if (index >= 0)
                return tabs->tabText(index);
        }
    }
    // Outside any tab this falls back to the page's window title. For no page at all it returns an
    // empty string.
    return sheet ? sheet->windowTitle() : QString();
}

ListReportContent RecordsReportContent(const MaintenancePage &maintenance, const PlayerSession &session)
{
    const RecordsPage &records = maintenance.recordsPage();
    const QAbstractItemModel &model = *records.displayRecView()->model();
    ListReportContent content;
    content.title = titleOf(&records, session);

    const QStringList captions = shownCaptions(model);
    // Columns 1 to 3 of the records view are printed and column 0 is not. value() gives an empty
    // caption where the view has fewer columns.
    for (int column = 1; column <= 3; ++column)
        content.lines.append(captions.value(column));
    content.lines.append(records.title());
    content.lines.append(categoryName(maintenance, session));
    // The picture's text form is read as Latin-1 bytes.
    content.lines.append(QString::fromLatin1(PictureToText(records.gamePicture())));
    content.lines.append(CommaText::fromList(records.gameCommentLines()));

    for (const ListRow &row : shownRows(model))
        for (int field = 0; field <= 2; ++field)
            content.lines.append(row.subItem(field));
    return content;
}

ListReportContent TopListReportContent(const MaintenancePage &maintenance, const TopPage &top,
                                       const PlayerSession &session)
{
    const QAbstractItemModel &model = *top.topView()->model();
    ListReportContent content;
    content.title = titleOf(top.sheet(), session);

    content.lines.append(categoryName(maintenance, session));
    const QStringList captions = shownCaptions(model);
    // Columns run from rank through comment by the model's own column numbers, so the count
    // follows TopListModel.
    for (int column = TopListModel::RankColumn; column <= TopListModel::CommentColumn; ++column)
        content.lines.append(captions.value(column));

    for (const ListRow &row : shownRows(model)) {
        // Each row takes five lines: the row's caption, then four sub-items.
        content.lines.append(row.caption);
        for (int field = 0; field <= 3; ++field)
            content.lines.append(row.subItem(field));
    }
    return content;
}

ListReportContent OverviewReportContent(const OverviewPage &overview)
{
    ListReportContent content;
    content.title = SheetCaption(overview.sheet());
    // The overview's header cells come first, and each shown row's cells follow as one block.
    content.lines = overview.shownHeader();
    for (const QStringList &row : overview.shownRows())
        content.lines.append(row);
    return content;
}
