#pragma once

#include <QPointer>
#include <QScrollArea>

class ReportPageStore;

// Shows one page of a page store at a zoom factor, on the button-face colour, with both scroll
// bars; the contents follow the thumb while it is dragged.
class ReportPageView : public QScrollArea
{
    Q_OBJECT

public:
    explicit ReportPageView(QWidget *parent = nullptr);
    ~ReportPageView() override;

    // The store shown; null disconnects it (the view then shows nothing).
    void setStore(ReportPageStore *store);
    ReportPageStore *store() const { return m_store; }

    int pageCount() const;
    // Page numbers count from 1. False, and nothing changes, for a page not stored.
    bool showPage(int number);
    int pageNumber() const { return m_page; }

    // Percent of the page's size in millimetres on the screen's millimetres.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // Zooms so that the whole page, or the page's width, fits the view; zoom() tells the result.
    void zoomToFit();
    void zoomToWidth();

signals:
    // A further page is stored; `count` pages are available now.
    void pageAvailable(int count);

private:
    class PageWidget;
    // The sheet's size in pixels at that zoom, without the gap around it.
    QSize pageSizeAt(int percent) const;
    void resizePage();
    QPointer<ReportPageStore> m_store;
    PageWidget *m_pageWidget;
    int m_page = 0;
    int m_zoom = 100;
};
