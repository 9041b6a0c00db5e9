#pragma once

#include <QDialog>
#include <QStringList>

class Dialogs;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TPreviewPageView;
class TPreviewPrinter;

// The fifteen captions of the preview window from section "Print Preview" of the active language
// script, in their order, as the comma text a printer's PreviewCaptions takes.
QString PreviewCaptionsFromScript();

// The modal print preview of a TPreviewPrinter's recorded pages: one page or two side by side,
// zoomed to fit the page, its width or a chosen percentage, with page navigation and printing.
// It never lays text out: it plays the recorded pages back, scaled to its page views.
//
// The zoom rules go by the position of the zoom box's item: 0 fits the page, 1 the width,
// 2 keeps the custom zoom, 3 to 11 are 25 % to 400 %, any other is 100 %.
class TPreviewForm : public QDialog
{
    Q_OBJECT

public:
    // FormCreate: the controls, zoom item 0, the zoom tool; the window opens maximised.
    explicit TPreviewForm(Dialogs &dialogs, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    // Links the window to its printer and takes over its grid, zoom option and page word.
    void showPrinter(TPreviewPrinter &printer);
    TPreviewPrinter *PreviewPrinter() const { return m_previewPrinter; }

    // The fifteen translated captions in their order: the hints of the buttons, the caption of
    // CloseBut, the window title and the zoom box's items (itself a comma text). Entries that
    // are missing leave their targets as they are.
    void ApplyCaptions(const QStringList &captions);

    // Index (from 0) of the page in the left view.
    int CurrentPage() const { return m_currentPage; }
    // 1 = 100 %: an inch of the sheet takes the window's pixels per inch.
    double Zoom() const { return m_zoom; }
    bool Dragging() const { return m_dragging; }

    // The zoom factor's bounds for mouse and keyboard zooming.
    static constexpr double MinZoom = 0.05;
    static constexpr double MaxZoom = 10.0;

    // Handlers.
    void FormShow();
    void FormClose();
    void ScrollBox1Resize();
    void ZoomBoxChange();
    void FitPageButClick();
    void FitWidthButClick();
    void TwoPageButClick();
    void OnePageButMouseUp();
    void FirstPageSpeedClick();
    void PrevPageButClick();
    void NextPageButClick();
    void LastPageSpeedClick();
    void PBPaint(TPreviewPageView *view, QPainter &painter);
    void GridButClick();
    void ZoomCursorButClick();
    void HandCursorButClick();
    void PB1MouseDown(Qt::MouseButtons buttons, int x, int y);
    void PB1MouseMove(int x, int y);
    void PB1MouseUp();
    void PrintButClick();
    void PageNumSpeedClick();
    void CloseButClick();

    void ShowPage(int index);
    void UpdatePageButtons();

    // The keyboard's steps: zoom in or out by 1.5 about the middle of the view; a screen down or
    // up, on to the next or previous page at the end of a page.
    void zoomBy(double factor);
    void scrollDown();
    void scrollUp();

    // Controls.
    QWidget *ToolBarPanel() const { return m_toolBarPanel; }
    QGroupBox *PageBox() const { return m_pageBox; }
    QLabel *CurPageLabel() const { return m_curPageLabel; }
    QToolButton *FirstPageSpeed() const { return m_firstPageSpeed; }
    QToolButton *PrevPageSpeed() const { return m_prevPageSpeed; }
    QToolButton *NextPageSpeed() const { return m_nextPageSpeed; }
    QToolButton *LastPageSpeed() const { return m_lastPageSpeed; }
    QComboBox *ZoomBox() const { return m_zoomBox; }
    QToolButton *FitPageBut() const { return m_fitPageBut; }
    QToolButton *FitWidthBut() const { return m_fitWidthBut; }
    QToolButton *PrintBut() const { return m_printBut; }
    QToolButton *OnePageBut() const { return m_onePageBut; }
    QToolButton *TwoPageBut() const { return m_twoPageBut; }
    QPushButton *CloseBut() const { return m_closeBut; }
    QToolButton *GridBut() const { return m_gridBut; }
    QToolButton *ZoomCursorBut() const { return m_zoomCursorBut; }
    QToolButton *HandCursorBut() const { return m_handCursorBut; }
    QToolButton *PageNumSpeed() const { return m_pageNumSpeed; }
    QPushButton *NextPageBut() const { return m_nextPageBut; }
    QPushButton *PrevPageBut() const { return m_prevPageBut; }
    QWidget *StatBarPanel() const { return m_statBarPanel; }
    QLabel *ZoomLabel() const { return m_zoomLabel; }
    QLabel *HintLabel() const { return m_hintLabel; }
    QScrollArea *ScrollBox1() const { return m_scrollBox1; }
    QWidget *ContainPanel() const { return m_containPanel; }
    QFrame *PagePanel() const { return m_pagePanel; }
    QFrame *PagePanel2() const { return m_pagePanel2; }
    TPreviewPageView *PB1() const { return m_pb1; }
    TPreviewPageView *PB2() const { return m_pb2; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs a handler inside the error boundary.
    void run(void (TPreviewForm::*handler)());
    double windowPixelsPerInch() const;
    int pageCount() const;

    Dialogs &m_dialogs;
    TPreviewPrinter *m_previewPrinter = nullptr;
    int m_currentPage = 0;
    double m_zoom = 1.0;
    bool m_dragging = false;
    int m_dragStartX = 0;
    int m_dragStartY = 0;

    QWidget *m_toolBarPanel = nullptr;
    QGroupBox *m_pageBox = nullptr;
    QLabel *m_curPageLabel = nullptr;
    QToolButton *m_firstPageSpeed = nullptr;
    QToolButton *m_prevPageSpeed = nullptr;
    QToolButton *m_nextPageSpeed = nullptr;
    QToolButton *m_lastPageSpeed = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_fitPageBut = nullptr;
    QToolButton *m_fitWidthBut = nullptr;
    QToolButton *m_printBut = nullptr;
    QToolButton *m_onePageBut = nullptr;
    QToolButton *m_twoPageBut = nullptr;
    QPushButton *m_closeBut = nullptr;
    QToolButton *m_gridBut = nullptr;
    QToolButton *m_zoomCursorBut = nullptr;
    QToolButton *m_handCursorBut = nullptr;
    QToolButton *m_pageNumSpeed = nullptr;
    QPushButton *m_nextPageBut = nullptr;
    QPushButton *m_prevPageBut = nullptr;
    QWidget *m_statBarPanel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
    QScrollArea *m_scrollBox1 = nullptr;
    QWidget *m_containPanel = nullptr;
    QFrame *m_pagePanel = nullptr;
    QFrame *m_pagePanel2 = nullptr;
    TPreviewPageView *m_pb1 = nullptr;
    TPreviewPageView *m_pb2 = nullptr;
};
