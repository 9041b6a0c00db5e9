/*
 * Connects the print and preview requests of the records page, the top page and the overview page
 * to one routine, which gathers the shown list's title and lines and hands them to a band report.
 * Each request passes a list number from 1 to 3 and whether to print or to preview. The report is
 * built afresh for every request and lives only for that call.
 */
#include "reports/ListPrinting.h"

#include "keeping/MaintenancePage.h"
#include "keeping/RecordsPage.h"
#include "lists/OverviewPage.h"
#include "lists/TopPage.h"
#include "reports/ListReportLines.h"
#include "reports/TallimoReport.h"

ListPrinting::ListPrinting(PageContext &context, MaintenancePage &maintenance, TopPage &top, OverviewPage &overview)
    : ProgramPage(&context.window), m_context(context), m_maintenance(maintenance), m_top(top), m_overview(overview)
{
    RecordsPage *records = &maintenance.recordsPage();
    ConnectHandler(records, &RecordsPage::printPreviewRequested, this, context, [this] { RecPrintPreviewButtonClick(); });
    ConnectHandler(records, &RecordsPage::printRequested, this, context, [this] { RecPrintButtonClick(); });
    ConnectHandler(&top, &TopPage::printPreviewRequested, this, context, [this] { TopPrintPreviewButtonClick(); });
    ConnectHandler(&top, &TopPage::printRequested, this, context, [this] { TopPrintButtonClick(); });
    ConnectHandler(&overview, &OverviewPage::printPreviewRequested, this, context,
                   [this] { OverviewPrintPreviewButtonClick(); });
    ConnectHandler(&overview, &OverviewPage::printRequested, this, context, [this] { OverviewPrintButtonClick(); });
}

void ListPrinting::PrintList(int kind, bool print)
{
    ListReportContent content;
    switch (kind) {
    case 1: content = RecordsReportContent(m_maintenance, m_context.session); break;
    case 2: content = TopListReportContent(m_maintenance, m_top, m_context.session); break;
    case 3: content = OverviewReportContent(m_overview); break;
    // Any other list number builds no report and prints nothing.
    default: return;
    }
    // The list number goes to the report along with the title and lines of that list.
    TTallimoReport report(kind, content.title, content.lines);
    // Printing needs only the dialog seam and progress. A preview is also given the program's
    // window.
    if (print)
        report.print(m_context.dialogs, m_context.progress);
    else
        report.preview(m_context.dialogs, &m_context.window, m_context.progress);
}
