/*
 * Turns a report's font description into a QFont sized in report units, and swaps a missing family
 * for an installed twin of the same metrics. ResolvedReportFamily keeps each answer for the life
 * of the program, so fonts installed later are not noticed. Families that are not in the twin
 * table are returned unchanged, without asking the font database.
 */
#include "platform/ReportFonts.h"

#include <QFontDatabase>
#include <QHash>

#include <cmath>

QString ResolvedReportFamily(const QString &family)
{
    static const QHash<QString, QString> twins{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
    };
    const auto twin = twins.constFind(family);
    if (twin == twins.constEnd())
        return family;
    // The font database is asked once per family.
    static QHash<QString, QString> resolved;
    auto found = resolved.constFind(family);
    if (found == resolved.constEnd()) {
        const QStringList installed = QFontDatabase::families();
        // The twin is used only when the named family is absent and the twin is present. When
        // neither is installed, the name is kept as given.
        const bool useTwin =
            !installed.contains(family, Qt::CaseInsensitive) && installed.contains(*twin, Qt::CaseInsensitive);
        found = resolved.insert(family, useTwin ? *twin : family);
    }
    return *found;
}

QFont ReportFont(const ReportFontStyle &style)
{
    QFont font(ResolvedReportFamily(style.family));
    // Points to hundredths of a millimetre: 1 pt = 25.4 / 72 mm.
    font.setPixelSize(qMax(1, int(std::lround(style.points * 2540.0 / 72.0))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}
