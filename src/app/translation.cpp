// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "translation.h"

#include <QCoreApplication>
#include <QTranslator>

// The file name begins with QCoreApplication::applicationName(), so this must run after main has
// set that name; before then Qt would give the executable's name instead.
bool loadTranslation(QTranslator& translator, const QString& localeName, const QString& baseDir)
{
    const QString localeDir = baseDir + localeName + QStringLiteral("/LC_MESSAGES/");
    const QString localeFilename = QCoreApplication::applicationName() + '_' + localeName;
    return translator.load(localeFilename, localeDir);
}

bool loadProgramTranslation(QTranslator& translator, const QString& localeName, const QString& installedBase)
{
    if (loadTranslation(translator, localeName, installedBase))
        return true;
    // This registers the built-in resource collection so that ":/translations/" can be read. It is
    // only reached when no installed catalogue loaded. The built-in catalogue sits flat in that
    // folder, without the <locale>/LC_MESSAGES/ layout.
    Q_INIT_RESOURCE(brevoli_catalogues);
    return translator.load(QCoreApplication::applicationName() + '_' + localeName, QStringLiteral(":/translations/"));
}
