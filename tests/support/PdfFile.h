#pragma once

#include <QMap>
#include <QSize>
#include <QString>

// What the poppler tools read from a PDF file. A missing tool or a file they cannot read stops
// the test program with a message: a test of printed output never passes unchecked.
namespace PdfFile {

// The text of one page (from 1), or of every page for 0, pages separated by form feeds. With
// the physical layout the lines keep the order and spacing they have on the page.
QString text(const QString &path, int page = 0, bool physicalLayout = false);
int pageCount(const QString &path);
// The first page's size in points, rounded.
QSize pageSize(const QString &path);
// The fonts the file uses, by name, each with whether the file embeds it.
QMap<QString, bool> fonts(const QString &path);

} // namespace PdfFile
