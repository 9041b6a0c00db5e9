/*
 * Shared pieces for the statistics sheets: a section base that keeps the page context and its
 * sheet widget, lookups of texts in the "Captions" and "Messages" sections of the language script,
 * a reader for a category row's colour, and the building and layout of a captioned group box with
 * a column of buttons beside its content.
 */
#include "statistics/StatisticsSection.h"

#include "keeping/PageContext.h"
#include "platform/ColorValue.h"
#include "services/TransProg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

StatisticsSection::StatisticsSection(PageContext &context, QWidget *sheet)
    : QObject(sheet), m_context(context), m_sheet(sheet)
{
}

QVBoxLayout *StatisticsSection::addTitledLayout(const QString &titleName, QLabel *&title)
{
    // Giving the sheet as parent installs this layout on the sheet itself, so the sheet must not
    // have a layout yet.
    auto *layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    title = new QLabel(m_sheet);
    title->setObjectName(titleName);
    QFont bold = title->font();
    bold.setBold(true);
    // The title is a fifth larger than the sheet's font: a 10-point font becomes 12 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    // Plain text keeps a '<' or '&' in a translated title from being read as markup.
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    return layout;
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
    // The colour is the row's first sub-item read as a decimal integer, so " 255 " gives 255; an
    // empty or non-numeric text, like a null row, gives an invalid colour.
    const qint32 value = category->subItem(0).trimmed().toInt(&ok);
    return ok ? ColorValue::toColor(value) : QColor();
}

QGroupBox *NewStatisticsBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name + QStringLiteral("Box"));
    return box;
}

void LayOutStatisticsBox(QGroupBox *box, QWidget *content, std::initializer_list<QToolButton *> buttons)
{
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    // Stretch factor 1 gives the content all the width the buttons leave.
    layout->addWidget(content, 1);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    for (QToolButton *button : buttons)
        column->addWidget(button);
    // The stretch below the buttons keeps them packed at the top of the column.
    column->addStretch(1);
    layout->addLayout(column);
}
