// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displaytext.h"

#include <QDate>

QString displaySize(const QString& sizeField, const QStringList& unitText, const QLocale& locale)
{
    // Called once per listed row: built in one string, without splitting into groups.
    const int groups = sizeField.count(',') + 1;
    const QString& unit = unitText[qMin(groups, int(unitText.size())) - 1];
    QString text;
    text.reserve(sizeField.size() + unit.size() + 3);
    if (groups == 1) {
        text += sizeField;
    } else {
        // Beyond the largest unit, all leading groups stay in front of the decimal mark.
        const int leading = groups > unitText.size() ? groups - unitText.size() + 1 : 1;
        int at = 0;
        for (int separators = 0; separators < leading && at < sizeField.size(); ++at) {
            if (sizeField[at] == ',')
                ++separators;
            else
                text += sizeField[at];
        }
        text += locale.decimalPoint();
        // Two digits of the group after the decimal mark.
        for (int digits = 0; digits < 2 && at < sizeField.size() && sizeField[at] != ','; ++digits, ++at)
            text += sizeField[at];
    }
    text += ' ';
    text += unit;
    text += ' ';
    return text;
}

QString displayDate(const QString& rsyncDate, const QLocale& locale)
{
    // Read by hand: called once per listed row.
    const auto number = [&rsyncDate](int from, int digits) {
        int value = 0;
        for (int at = from; at < from + digits; ++at) {
            const QChar c = rsyncDate[at];
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c.unicode() - '0');
        }
        return value;
    };
    if (rsyncDate.size() != 10 || rsyncDate[4] != '/' || rsyncDate[7] != '/')
        return rsyncDate;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const QDate date(year, month, day);
    return year > 0 && month > 0 && day > 0 && date.isValid() ? locale.toString(date, QLocale::ShortFormat)
                                                              : rsyncDate;
}

QString durationText(qint64 seconds)
{
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (seconds < 3600)
        return QString::number(seconds / 60) + ':' + twoDigits(seconds % 60);
    return QString::number(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':' + twoDigits(seconds % 60);
}
