#pragma once

#include <QListWidget>
#include <QTreeWidget>

// The help file list and the topic tree tell a choice made by the user apart from one made by
// the program: they report a click (which acts on the selected entry wherever it lands, on an
// expand button too), Enter or Return, and a move of the current entry by the keyboard. A move
// by the keyboard leaves the focus in the view, so the user can go on choosing.

class HelpFileList : public QListWidget
{
    Q_OBJECT

public:
    using QListWidget::QListWidget;

signals:
    // takeFocus: a click or Enter; false for a move by the arrow keys.
    void chosen(bool takeFocus);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class HelpTopicTree : public QTreeWidget
{
    Q_OBJECT

public:
    using QTreeWidget::QTreeWidget;

signals:
    void chosen(bool takeFocus);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
