/*
 * Builds square picture buttons and sets control hints, taking icons from the desktop theme with a
 * fallback. MakePictureButton sets its hint through SetHint, so a button's tooltip and accessible
 * name are the same text.
 */
#include "platform/PictureButton.h"

#include <QToolButton>
#include <QWidget>

QIcon ThemeIcon(const QWidget *widget, const char *themeName, QStyle::StandardPixmap fallback)
{
    // The fallback comes from the widget's own style, so it matches that widget's look; the widget
    // must not be null.
    return QIcon::fromTheme(QLatin1String(themeName), widget->style()->standardIcon(fallback, nullptr, widget));
}

QIcon ThemeIcon(const char *themeName, const QIcon &fallback)
{
    return QIcon::fromTheme(QLatin1String(themeName), fallback);
}

QToolButton *MakePictureButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &icon, int size)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    SetHint(button, hint);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(false);
    // A null icon (for instance, no theme icon and an empty fallback) gives a text-only button
    // that shows the hint and is still size x size.
    if (icon.isNull()) {
        button->setText(hint);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    button->setFixedSize(size, size);
    return button;
}

void SetHint(QWidget *control, const QString &hint)
{
    control->setToolTip(hint);
    control->setAccessibleName(hint);
}
