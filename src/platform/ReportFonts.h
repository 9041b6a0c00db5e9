#pragma once

#include <QFont>
#include <QString>

// A font of a report by the family name the report uses, sized in points. "Arial" and
// "Arial Narrow" resolve to the installed metric twins (Liberation Sans, Liberation Sans
// Narrow) so that measures hold on every machine. The font is sized in report units
// (hundredths of a millimetre), unhinted, so that its measures do not depend on a device.
struct ReportFontStyle
{
    QString family = QStringLiteral("Arial");
    qreal points = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

QFont ReportFont(const ReportFontStyle &style);

// The family a report font name resolves to on this machine.
QString ResolvedReportFamily(const QString &family);
