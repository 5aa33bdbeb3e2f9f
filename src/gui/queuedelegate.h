// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUEDELEGATE_H
#define QUEUEDELEGATE_H

#include "visibletextdelegate.h"

// Draws a queue row's text followed by its entry's size, where it is known.
class QueueDelegate : public VisibleTextDelegate
{
public:
    using VisibleTextDelegate::VisibleTextDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

#endif // QUEUEDELEGATE_H
