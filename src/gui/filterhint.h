// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FILTERHINT_H
#define FILTERHINT_H

#include <QObject>
#include <QTimer>

class KTreeWidgetSearchLine;
class QLabel;

// The filter only sees the rows listed so far: folders never opened hide nothing from it.
// When it hides every row, the hint says so, and how to search further. It lives as long as
// the hint label.
class FilterHint : public QObject
{
    Q_OBJECT

public:
    // The search line already knows its tree.
    FilterHint(KTreeWidgetSearchLine* searchLine, QLabel* hint);

private:
    void update();

    KTreeWidgetSearchLine* searchLine;
    QLabel* hint;
    // Rows come in bursts while a folder is listed: looked at once they are all in.
    QTimer rowsChanged;
};

#endif // FILTERHINT_H
