/*
 * Draws small tool-button pictures at run time in the colours of the given palette. ToolPicture
 * prepares a clear 16 x 16 pixmap and an antialiased painter with a one-pixel pen in the button
 * ink. Each function draws on it and then calls icon(), which ends painting before the pixmap
 * becomes an icon, so icon() has to come last. PrintButtonPicture hands the drawn printer to
 * ThemeIcon together with the theme name "document-print".
 */
#include "platform/ToolPictures.h"

#include "platform/PictureButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace {

// A 16 x 16 tool picture on a clear ground, drawn in the palette's button ink with thin lines.
struct ToolPicture
{
    explicit ToolPicture(const QPalette &palette) : ink(palette.color(QPalette::ButtonText))
    {
        // The pixmap is filled before the painter begins, because a pixmap must not be filled
        // while a painter is active on it.
        pixmap.fill(Qt::transparent);
        painter.begin(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 1.0));
    }
    // The picture as drawn so far; drawing ends.
    QIcon icon()
    {
        painter.end();
        return QIcon(pixmap);
    }

    QPixmap pixmap{16, 16};
    QPainter painter;
    QColor ink;
};

} // namespace

QIcon PrinterPicture(bool setup, const QPalette &palette)
{
    ToolPicture picture(palette);
    QPainter &painter = picture.painter;
    if (setup) {
        painter.setBrush(Qt::white);
        // Half-pixel coordinates put one-pixel lines on pixel centres, so they stay sharp under
        // antialiasing. The setup picture is a sheet with four rows of two strokes, at y 3.5, 6.5,
        // 9.5 and 12.5.
        painter.drawRect(QRectF(2.5, 0.5, 11, 15));
        for (int row = 0; row < 4; ++row) {
            const qreal y = 3.5 + row * 3;
            painter.drawLine(QPointF(4.5, y), QPointF(6.5, y));
            painter.drawLine(QPointF(8, y), QPointF(11.5, y));
        }
        return picture.icon();
    }
    painter.setBrush(Qt::white);
    // Paper at the top, the printer body in the palette's mid tone, and the printed sheet with two
    // text lines in front of it.
    painter.drawRect(QRectF(4.5, 0.5, 7, 5));
    painter.setBrush(palette.color(QPalette::Mid));
    painter.drawRoundedRect(QRectF(0.5, 5.5, 15, 6), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3.5, 9.5, 9, 6));
    painter.drawLine(QPointF(5, 12), QPointF(11, 12));
    painter.drawLine(QPointF(5, 14), QPointF(9, 14));
    return picture.icon();
}

QIcon PrintButtonPicture(const QWidget &widget)
{
    return ThemeIcon("document-print", PrinterPicture(false, widget.palette()));
}

QIcon ZoomToolPicture(ZoomPicture kind, const QPalette &palette)
{
    ToolPicture picture(palette);
    QPainter &painter = picture.painter;
    const QColor ink = picture.ink;
    painter.setBrush(Qt::white);
    const QRectF sheet(4.5, 1.5, 7, 13);
    painter.drawRect(sheet);
    // The ink brush fills the arrowheads of Width. Fit switches it off again so its corners stay
    // open.
    painter.setBrush(ink);
    switch (kind) {
    case ZoomPicture::Fit: {
        // Four corners pointing at the sheet.
        painter.setBrush(Qt::NoBrush);
        const qreal l = 1.5, t = 0.5, r = 14.5, b = 15.5, a = 3;
        QPainterPath corners;
        corners.moveTo(l, t + a); corners.lineTo(l, t); corners.lineTo(l + a, t);
        corners.moveTo(r - a, t); corners.lineTo(r, t); corners.lineTo(r, t + a);
        corners.moveTo(l, b - a); corners.lineTo(l, b); corners.lineTo(l + a, b);
        corners.moveTo(r - a, b); corners.lineTo(r, b); corners.lineTo(r, b - a);
        painter.drawPath(corners);
        break;
    }
    case ZoomPicture::Actual: {
        QFont font = painter.font();
        font.setPixelSize(7);
        font.setBold(true);
        painter.setFont(font);
        // The text uses the pen, so it is drawn in the ink and centred on the sheet.
        painter.drawText(sheet, Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case ZoomPicture::Width: {
        // A double arrow across the sheet.
        painter.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
        QPolygonF left{{0.5, 8}, {3.5, 5.5}, {3.5, 10.5}};
        QPolygonF right{{15.5, 8}, {12.5, 5.5}, {12.5, 10.5}};
        painter.drawPolygon(left);
        painter.drawPolygon(right);
        break;
    }
    }
    return picture.icon();
}
