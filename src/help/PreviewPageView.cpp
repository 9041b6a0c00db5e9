/*
 * A white widget whose owner supplies its painting and its mouse press, move and release handling
 * as callbacks. An unset callback leaves painting at the white fill and passes that mouse event to
 * QWidget's default handling.
 */
#include "help/PreviewPageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TPreviewPageView::TPreviewPageView(QWidget *parent) : QWidget(parent)
{
    // Every paint fills the whole widget white itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.fillRect(rect(), Qt::white);
    if (paint)
        paint(painter);
}

void TPreviewPageView::mousePressEvent(QMouseEvent *event)
{
    if (mouseDown)
        mouseDown(event);
    else
        QWidget::mousePressEvent(event);
}

void TPreviewPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (mouseMove)
        mouseMove(event);
    else
        QWidget::mouseMoveEvent(event);
}

void TPreviewPageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (mouseUp)
        mouseUp(event);
    else
        QWidget::mouseReleaseEvent(event);
}
