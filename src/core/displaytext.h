// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DISPLAYTEXT_H
#define DISPLAYTEXT_H

// Sizes, dates and durations as the window shows them.

#include <QLocale>
#include <QString>
#include <QStringList>

// The size in the largest unit its groups reach, two digits cut (not rounded) after the
// locale's decimal mark: "1,234,567" is "1.23 MB " in English, "1,23 Mo " in French.
QString displaySize(const QString& sizeField, const QStringList& unitText, const QLocale& locale = QLocale());
// rsync's "yyyy/mm/dd" in the locale's short date format; any other text as it is.
QString displayDate(const QString& rsyncDate, const QLocale& locale = QLocale());
// "m:ss", or "h:mm:ss" from an hour on.
QString durationText(qint64 seconds);

#endif // DISPLAYTEXT_H
