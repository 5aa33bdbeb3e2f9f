// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "trace.h"

#include <QMessageLogger>

#include <cstring>

QString traceHeader(const char* file, const char* function, int line)
{
    const char* base = std::strrchr(file, '/');
    return QString::fromUtf8(base ? base + 1 : file) + QStringLiteral("->") + QString::fromUtf8(function)
        + QStringLiteral(": ") + QString::number(line) + QStringLiteral(" -");
}

void info(QString debugHeader, QString message)
{
    // The "default" category, with no file, line or function: the header carries those.
    QMessageLogger(nullptr, 0, nullptr).info("%s %s", debugHeader.toUtf8().constData(), message.toUtf8().constData());
}
