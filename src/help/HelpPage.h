#pragma once

#include "keeping/PageContext.h"

#include <QString>

class HelpFileList;
class HelpTopicTree;
class QGroupBox;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QUrl;
class QWidget;

// The "Help" page: the help files of the program's Help folder, the topic tree of the chosen
// file beside its text, a search that F3 continues, and print and preview of the text. At the
// page's right edge the buttons stand in a column kept vertically centred.
class HelpPage : public ProgramPage
{
    Q_OBJECT

public:
    // Builds the page on HelpSheet; the help files are read from helpDir.
    HelpPage(PageContext &context, QString helpDir);

    QWidget *sheet() const { return m_sheet; }
    QString helpDir() const { return m_helpDir; }
    HelpFileList *hFilesListBox() const { return m_filesList; }
    HelpTopicTree *hTopicsView() const { return m_topicsView; }
    QTextBrowser *helpTextField() const { return m_textField; }
    QSplitter *helpSplitter() const { return m_splitter; }
    QWidget *helpRightPanel() const { return m_rightPanel; }
    QWidget *helpButtonPanel() const { return m_buttonPanel; }
    QToolButton *helpPreviewButton() const { return m_previewButton; }
    QToolButton *helpPrintButton() const { return m_printButton; }
    QToolButton *helpFindButton() const { return m_findButton; }

    // The list of help files filled again (at start and after a change of language).
    void FillHelpFileList();

    // Handlers. A choice made with the arrow keys leaves the focus where it is (takeFocus false).
    void HFilesListBoxClick(bool takeFocus = true);
    void HTopicsViewClick(bool takeFocus = true);
    void HelpFindButtonClick();
    void HelpTextFieldURLClick(const QUrl &link);
    // Preview (from HelpPreviewButton) or print (from HelpPrintButton) the whole help text.
    void HelpPrintButtonClick(QObject *sender);
    // F3: the next occurrence of the text selected in the help text.
    void FindNextSelection();

    void retranslate() override;
    void windowResized() override { centreButtons(); }
    void centreButtons();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildLeftColumn();
    QWidget *buildRightPanel();

    PageContext &m_context;
    QString m_helpDir;
    QWidget *m_sheet;
    QSplitter *m_splitter = nullptr;
    QGroupBox *m_filesBox = nullptr;
    HelpFileList *m_filesList = nullptr;
    QGroupBox *m_topicsBox = nullptr;
    HelpTopicTree *m_topicsView = nullptr;
    QTextBrowser *m_textField = nullptr;
    QWidget *m_rightPanel = nullptr;
    QWidget *m_buttonPanel = nullptr;
    QToolButton *m_previewButton = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_findButton = nullptr;
};
