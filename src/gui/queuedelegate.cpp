// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queuedelegate.h"

#include "queuemodel.h"

void QueueDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base text comes first, so the size follows it.
    VisibleTextDelegate::initStyleOption(option, index);
    // A missing, unconvertible or negative size adds nothing; the row keeps the base delegate's
    // text.
    bool known = false;
    const qint64 size = index.data(QueueModel::SizeRole).toLongLong(&known);
    if (known && size >= 0)
        option->text += QStringLiteral("   (") + option->locale.formattedDataSize(size) + ')';
}
