#include "statistics/StatisticsSection.h"

#include "keeping/PageContext.h"
#include "platform/ColorValue.h"
#include "services/TransProg.h"

#include <QWidget>

StatisticsSection::StatisticsSection(PageContext &context, QWidget *sheet)
    : QObject(sheet), m_context(context), m_sheet(sheet)
{
}

QString StatisticsCaption(const char *key)
{
    return LngText(QStringLiteral("Captions"), QString::fromUtf8(key));
}

QString StatisticsMessage(const char *key)
{
    return LngText(QStringLiteral("Messages"), QString::fromUtf8(key));
}

QColor CategoryColor(const ListRow *category)
{
    if (!category)
        return QColor();
    bool ok = false;
    const qint32 value = category->subItem(0).trimmed().toInt(&ok);
    return ok ? ColorValue::toColor(value) : QColor();
}
