#include "statistics/ChartOutput.h"

#include "platform/SharedFileDialog.h"
#include "services/TransProg.h"
#include "statistics/StatisticsCharts.h"
#include "store/AppError.h"

#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPainter>
#include <QSaveFile>

QImage RenderChart(QChart *chart, const QSize &size, qreal scale)
{
    // Fitted before it is first laid out, at its size.
    FitChartToWidth(chart, size.width());
    // The scene owns the chart from here and deletes it with itself.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->resize(size);
    scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
    QImage picture((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())), scene.sceneRect());
    painter.end();
    return picture;
}

QString ChoosePngPath(SharedFileDialog &dialog)
{
    dialog.setFilter(LngText(QStringLiteral("Captions"), QStringLiteral("PNG files")) + QStringLiteral(" (*.png)|*.png"));
    const QString chosen = dialog.execute();
    if (chosen.isEmpty())
        return chosen;
    // Only the file's own name counts: a full stop in a folder name is no extension.
    return QFileInfo(chosen).fileName().contains(u'.') ? chosen : chosen + QStringLiteral(".png");
}

void SavePng(const QImage &picture, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG")) {
        file.cancelWriting();
        throw AppError::cannotCreate(path);
    }
    if (!file.commit())
        throw AppError::cannotCreate(path);
}
