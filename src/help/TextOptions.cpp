/*
 * Sets the default decoration fonts: the header in 18-point bold, the footer in 10-point italic,
 * and the page number font as a copy of the footer font.
 */
#include "help/TextOptions.h"

namespace {

QFont pointFont(const QString &family, int points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

TTextOptions::TTextOptions()
    : HeaderFont(pointFont(QStringLiteral("Times New Roman"), 18, true, false)),
      FooterFont(pointFont(QStringLiteral("Times New Roman"), 10, false, true)),
      PageNumFont(FooterFont)
{
}
