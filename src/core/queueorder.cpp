// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queueorder.h"

#include <algorithm>
#include <numeric>

QVector<int> movedRows(int count, QVector<int> selected, QueueMove move, int firstMovable)
{
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(selected.begin(), selected.end());
    // Sorting and removing duplicates lets isSelected use binary_search. Rows before firstMovable
    // or at count and beyond are then dropped from the selection.
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [&](int row) { return row < firstMovable || row >= count; }),
                   selected.end());
    if (selected.isEmpty())
        return order;
    const auto isSelected = [&](int row) { return std::binary_search(selected.begin(), selected.end(), row); };
    if (move == QueueMove::ToTop || move == QueueMove::ToBottom) {
        QVector<int> others;
        for (int row = firstMovable; row < count; ++row)
            if (!isSelected(row))
                others << row;
        // Example: with count 5, firstMovable 1 and selected {3,1}, others is {2,4}. ToTop gives
        // the tail {1,3,2,4} and the order {0,1,3,2,4}.
        const QVector<int> tail = move == QueueMove::ToTop ? selected + others : others + selected;
        std::copy(tail.begin(), tail.end(), order.begin() + firstMovable);
        return order;
    }
    // One place up (or down), each selected row past the unselected neighbour it has; a
    // block already at the edge stays.
    const bool up = move == QueueMove::Up;
    // Moving up scans places from the top, so a row just swapped up is followed by the next
    // selected one. For example, [0,1,2,3] with {1,2} selected becomes [1,2,0,3]. Moving down
    // scans from the bottom in the same way.
    for (int step = 0; step < count - firstMovable; ++step) {
        const int at = up ? firstMovable + step : count - 1 - step;
        const int neighbour = up ? at - 1 : at + 1;
        if (neighbour < firstMovable || neighbour >= count)
            continue;
        // A selected neighbour blocks the swap, so a block {0,1} moving up stays where it is.
        if (isSelected(order[at]) && !isSelected(order[neighbour]))
            std::swap(order[at], order[neighbour]);
    }
    return order;
}
