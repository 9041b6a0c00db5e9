#pragma once

#include <QIcon>

class QPalette;
class QWidget;

// Tool bar pictures of our own, 16 x 16 pixels in the palette's button text colour, for a
// desktop theme that has none.

// A printer seen from the front, with the sheet coming out; for setting up, a sheet with the
// printer's settings as a list.
QIcon PrinterPicture(bool setup, const QPalette &palette);

// The picture of a print button: the desktop theme's printer, else ours in the widget's colours.
QIcon PrintButtonPicture(const QWidget &widget);

// A sheet with what a zoom fits: the whole page, its actual size or its width.
enum class ZoomPicture { Fit, Actual, Width };
QIcon ZoomToolPicture(ZoomPicture kind, const QPalette &palette);
