/*
 * Turns the help file list's and topic tree's own key and mouse handling into one chosen(bool)
 * signal. Enter or Return and a left-button release emit true, a key that moves the current entry
 * emits false, and other keys emit nothing.
 */
#include "help/HelpChoiceViews.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Runs the view's own key handling; true when it moved the current entry.
template<typename Handle>
bool movesCurrent(QAbstractItemView &view, Handle handle)
{
    const QPersistentModelIndex before = view.currentIndex();
    handle();
    // A key at the first or last entry that moves nothing emits nothing.
    return view.currentIndex() != before;
}

} // namespace

void HelpFileList::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        // The event is accepted and kept from the base view, so it is not passed on to a parent
        // widget.
        event->accept();
        emit chosen(true);
        return;
    }
    if (movesCurrent(*this, [&] { QListWidget::keyPressEvent(event); }))
        emit chosen(false);
}

void HelpFileList::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handling runs first, so the entry under the pointer is already selected when the
    // handler reads the selection.
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit chosen(true);
}

void HelpTopicTree::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        event->accept();
        emit chosen(true);
        return;
    }
    if (movesCurrent(*this, [&] { QTreeWidget::keyPressEvent(event); }))
        emit chosen(false);
}

void HelpTopicTree::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit chosen(true);
}
