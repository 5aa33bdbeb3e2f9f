// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TRACE_H
#define TRACE_H

// Brevoli's trace: a line for nearly every operation, on Qt's message log.

#include <QString>

// The header of a trace line: file base name, "->", full signature, ": ", line, " -".
QString traceHeader(const char* file, const char* function, int line);

// The only way to write a trace line.
#define TRACE(message) info(traceHeader(__FILE__, __PRETTY_FUNCTION__, __LINE__), (message))

void info(QString debugHeader, QString message);

#endif // TRACE_H
