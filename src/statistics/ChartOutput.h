#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QChart;
class SharedFileDialog;

// Charts as pictures: drawn off screen at a fixed size, saved as PNG files or printed.

// The size charts are drawn at for a file or a page, in pixels of the screen's measure, and how
// many times finer the picture is.
inline constexpr QSize ChartPictureSize{900, 560};
inline constexpr qreal ChartPictureScale = 2.5;

// Draws the chart (which this takes and deletes) on white at `size`, into a picture `scale`
// times as many pixels each way.
QImage RenderChart(QChart *chart, const QSize &size = ChartPictureSize, qreal scale = ChartPictureScale);

// Sets the PNG filter on the shared save dialog (it keeps it afterwards) and shows the dialog:
// the chosen path with ".png" added where its name has no extension, or empty for Cancel.
QString ChoosePngPath(SharedFileDialog &dialog);

// Writes the picture as a PNG file, replacing any file at the path in one step: a write that
// fails leaves the earlier file whole. Throws "Cannot create file %s".
void SavePng(const QImage &picture, const QString &path);
