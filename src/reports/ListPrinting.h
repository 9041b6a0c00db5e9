#pragma once

#include "keeping/PageContext.h"

class MaintenancePage;
class OverviewPage;
class TopPage;

// The six print and preview buttons of the records list, the top list and the overview.
class ListPrinting : public ProgramPage
{
    Q_OBJECT

public:
    ListPrinting(PageContext &context, MaintenancePage &maintenance, TopPage &top, OverviewPage &overview);

    // Prints (print true) or previews one list: 1 the records of the shown game, 2 the top list,
    // 3 the overview, each as it is shown.
    void PrintList(int kind, bool print);

    void RecPrintPreviewButtonClick() { PrintList(1, false); }
    void RecPrintButtonClick() { PrintList(1, true); }
    void TopPrintPreviewButtonClick() { PrintList(2, false); }
    void TopPrintButtonClick() { PrintList(2, true); }
    void OverviewPrintPreviewButtonClick() { PrintList(3, false); }
    void OverviewPrintButtonClick() { PrintList(3, true); }

private:
    PageContext &m_context;
    MaintenancePage &m_maintenance;
    TopPage &m_top;
    OverviewPage &m_overview;
};
