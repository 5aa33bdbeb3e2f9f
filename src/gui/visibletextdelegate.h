// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISIBLETEXTDELEGATE_H
#define VISIBLETEXTDELEGATE_H

#include <QStyledItemDelegate>

// Draws item texts with their control characters as visible symbols (see visibleText),
// so that a name holding a line feed or a tab shows on one line, as it is. The items
// themselves keep the real texts, which everything else works with.
class VisibleTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

#endif // VISIBLETEXTDELEGATE_H
