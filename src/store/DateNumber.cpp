/*
 * Converts between stored day numbers and QDate, where day 0 is 30 December 1899, and formats and
 * parses them.
 */
#include "store/DateNumber.h"

#include "store/AppError.h"

#include <QLocale>
#include <QRegularExpression>

namespace DateNumber {

QDate toDate(qint64 number)
{
    const QDate origin(1899, 12, 30);
    // The bounds are day numbers counted from the origin, so the year 1 maps to a large negative
    // number; anything outside the two bounds gives an invalid date.
    if (number < origin.daysTo(QDate(1, 1, 1)) || number > origin.daysTo(QDate(9999, 12, 31)))
        return QDate();
    return origin.addDays(number);
}

QString shortText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Short formats often carry a two-digit year; scores span decades, so show all four.
    static const QRegularExpression years(QStringLiteral("y+"));
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The whole run of y letters is replaced, so "dd/MM/yy" becomes "dd/MM/yyyy" and an existing
    // "yyyy" stays as it is.
    format.replace(years, QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

qint64 parse(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError::notAnInteger(text);
    return value;
}

QDate dateOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // A text that is not a number gives an invalid date here, whereas parse throws.
    return ok ? toDate(value) : QDate();
}

} // namespace DateNumber
