// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TRANSLATION_H
#define TRANSLATION_H

#include <QString>

class QTranslator;

// Looks up Brevoli_<locale>.qm (and its shorter forms) in baseDir/<locale>/LC_MESSAGES/.
bool loadTranslation(QTranslator& translator, const QString& localeName,
                     const QString& baseDir = QStringLiteral("/usr/share/locale/"));
// The program's catalogue for the locale: the installed one (as loadTranslation looks it up
// in installedBase), else the one built into the program, so that a program run where it
// was built speaks the language too.
bool loadProgramTranslation(QTranslator& translator, const QString& localeName,
                            const QString& installedBase = QStringLiteral("/usr/share/locale/"));

#endif // TRANSLATION_H
