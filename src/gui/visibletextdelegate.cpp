// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "visibletextdelegate.h"

#include "printedtext.h"

QString VisibleTextDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Values that are not strings, such as numbers, keep the base formatting; a string has its
    // control characters made visible first, then is formatted as usual.
    if (value.userType() != QMetaType::QString)
        return QStyledItemDelegate::displayText(value, locale);
    return QStyledItemDelegate::displayText(visibleText(value.toString()), locale);
}
