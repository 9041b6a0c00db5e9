#pragma once

#include <QString>
#include <QStringList>

class MaintenancePage;
class OverviewPage;
class PlayerSession;
class QWidget;
class TopPage;

// What a list report prints: its title, then its lines (the list's heading lines, then the lines
// of each row, row after row), read from the lists as they are shown.
struct ListReportContent
{
    QString title;
    QStringList lines;
};

// The records of the shown game: column titles, game name, category name, picture text, game
// comment as comma text; then points, date, comment per record.
ListReportContent RecordsReportContent(const MaintenancePage &maintenance, const PlayerSession &session);
// The top list: category name, five column titles; then rank, game, points, date, comment per row.
ListReportContent TopListReportContent(const MaintenancePage &maintenance, const TopPage &top,
                                       const PlayerSession &session);
// The overview: the grids' fourteen header cells; then the fourteen cells of each shown row.
ListReportContent OverviewReportContent(const OverviewPage &overview);

// The caption of a page's tab as it is shown.
QString SheetCaption(const QWidget *sheet);
