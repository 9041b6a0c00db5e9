/*
 * Paints a 32 by 32 antialiased magnifier at runtime on a transparent pixmap: a handle, a
 * half-transparent lens and a plus sign. The cursor's hot spot is placed on the lens centre.
 */
#include "help/ZoomCursor.h"

#include <QPainter>
#include <QPixmap>

QCursor MagnifierCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the lens centred at (12,12) and a radius of 8, the lower right corner is left for the
    // handle. The handle starts 6.5 pixels along each axis, about 9.2 pixels out, just past the
    // rim, and runs to (28,28).
    const QPointF centre(12, 12);
    const qreal radius = 8;

    // The handle, then the lens; each black with a white rim, so it shows on any background.
    const QLineF handle(centre + QPointF(6.5, 6.5), QPointF(28, 28));
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handle);
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handle);

    painter.setPen(QPen(Qt::white, 4));
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);

    // Flat caps keep each arm of the plus at exactly 8 pixels, well inside the lens.
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QLineF(centre.x() - 4, centre.y(), centre.x() + 4, centre.y()));
    painter.drawLine(QLineF(centre.x(), centre.y() - 4, centre.x(), centre.y() + 4));
    // The painter must finish before the pixmap is handed to the cursor.
    painter.end();
    return QCursor(pixmap, int(centre.x()), int(centre.y()));
}
