#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Dialogs;
class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class ReportPageStore;
class ReportPageView;

// The preview window of a list report: a tool bar to page, zoom, set up the printer and print,
// over the page view. Not modal; it destroys itself when closed. While one is open, a further
// preview shows its report in it.
class TfrmPreview : public QWidget
{
    Q_OBJECT

public:
    // FormCreate: the controls with their pictures; the window opens maximised.
    explicit TfrmPreview(Dialogs &dialogs, QWidget *parent = nullptr);
    ~TfrmPreview() override;

    // The open preview window, or null; PreviewOpen is whether there is one.
    static TfrmPreview *current();
    static bool PreviewOpen() { return current() != nullptr; }
    // Marks this window as the open one (PreviewOpen set).
    void markOpen();

    // The window that shows a report's pages as they are stored: the open one, whose report gives
    // way, or a new one, translated, shown and marked open. Its printer-setup button runs
    // printSetup.
    static TfrmPreview *showReport(ReportPageStore &store, Dialogs &dialogs, QWidget *owner,
                                   std::function<void()> printSetup);
    // Lets the event loop go on until the window is closed; the store, if the window still
    // shows it then, is let go. The main window stays usable meanwhile.
    static void waitUntilClosed(const QPointer<TfrmPreview> &window, ReportPageStore &store);

    // What the printer-setup button runs: the report shown, printed through the printer dialog.
    void setPrintSetup(std::function<void()> printSetup) { m_printSetup = std::move(printSetup); }

    // The texts of section "Preview" of the language script, the key itself where it has none.
    void applyLanguageTexts();

    // Shows the store's pages as they arrive; null disconnects the store shown.
    void connectStore(ReportPageStore *store);
    ReportPageStore *store() const;
    // The four navigation buttons, the page label and the page field made visible.
    void showNavigation();

    // Controls.
    ReportPageView *QRPreview() const { return m_preview; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QSpinBox *sePage() const { return m_sePage; }
    QToolButton *sbFirstPage() const { return m_sbFirstPage; }
    QToolButton *sbPreviousPage() const { return m_sbPreviousPage; }
    QToolButton *sbNextPage() const { return m_sbNextPage; }
    QToolButton *sbLastPage() const { return m_sbLastPage; }
    QLabel *zoomLabel() const { return m_zoomLabel; }
    QSpinBox *seZoom() const { return m_seZoom; }
    QToolButton *zoomToFitButton() const { return m_zoomToFit; }
    QToolButton *zoomTo100Button() const { return m_zoomTo100; }
    QToolButton *zoomToWidthButton() const { return m_zoomToWidth; }
    QLabel *copyLabel() const { return m_copyLabel; }
    QSpinBox *seCopy() const { return m_seCopy; }
    QToolButton *printSetupButton() const { return m_printSetupButton; }
    QToolButton *printButton() const { return m_printButton; }
    QPushButton *exitButton() const { return m_exitButton; }

    // Handlers.
    void Init();
    void QRPreviewPageAvailable(int count);
    void sePageChange();
    void seZoomChange();
    void sbFirstPageClick();
    void sbPreviousPageClick();
    void sbNextPageClick();
    void sbLastPageClick();
    void ZoomToFitClick();
    void ZoomTo100Click();
    void ZoomToWidthClick();
    void PrintSetupClick();
    void PrintClick();
    void ExitButtonClick();

    bool initPending() const { return m_initPending; }

protected:
    void showEvent(QShowEvent *event) override;   // FormShow
    void resizeEvent(QResizeEvent *event) override; // FormResize
    void closeEvent(QCloseEvent *event) override;  // FormClose

private:
    // The caption for `count` pages (the store's count when negative) with the store's status.
    void updateCaption(int count = -1);
    void showZoom();
    void fitLabels();
    // The page field set to `number` and that page shown, page 1 where it is not stored.
    void goToPage(int number);

    Dialogs &m_dialogs;
    QMetaObject::Connection m_statusConnection;
    std::function<void()> m_printSetup;
    bool m_initPending = false;
    QString m_status[3];
    QString m_pageNouns[2];

    ReportPageView *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    QSpinBox *m_sePage = nullptr;
    QToolButton *m_sbFirstPage = nullptr;
    QToolButton *m_sbPreviousPage = nullptr;
    QToolButton *m_sbNextPage = nullptr;
    QToolButton *m_sbLastPage = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QSpinBox *m_seZoom = nullptr;
    QToolButton *m_zoomToFit = nullptr;
    QToolButton *m_zoomTo100 = nullptr;
    QToolButton *m_zoomToWidth = nullptr;
    QLabel *m_copyLabel = nullptr;
    QSpinBox *m_seCopy = nullptr;
    QToolButton *m_printSetupButton = nullptr;
    QButtonGroup *m_zoomGroup = nullptr;
    QToolButton *m_printButton = nullptr;
    QPushButton *m_exitButton = nullptr;
};
