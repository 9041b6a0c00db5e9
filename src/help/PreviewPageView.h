#pragma once

#include <QWidget>

#include <functional>

// A page view of the print preview: a white surface that its window paints and whose mouse its
// window handles.
class TPreviewPageView : public QWidget
{
    Q_OBJECT

public:
    explicit TPreviewPageView(QWidget *parent = nullptr);

    std::function<void(QPainter &painter)> paint;
    std::function<void(QMouseEvent *event)> mouseDown;
    std::function<void(QMouseEvent *event)> mouseMove;
    std::function<void(QMouseEvent *event)> mouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
