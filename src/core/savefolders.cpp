// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savefolders.h"

#include "localfolders.h"
#include "settingskeys.h"

#include <QSettings>

// Holds a reference to the store, not a copy, so the QSettings passed in must outlive this object.
SaveFolders::SaveFolders(QSettings& settings)
    : settings(settings)
{
}

bool SaveFolders::has(const QString& server, const QString& module) const
{
    return settings.contains(settingskey::saveFolder(server, module));
}

QString SaveFolders::folder(const QString& server, const QString& module) const
{
    return settings.value(settingskey::saveFolder(server, module)).toString();
}

void SaveFolders::store(const QString& server, const QString& module, const QString& folder)
{
    // An empty part would still build a key, such as "Folder//mod" for an empty server, so nothing
    // is stored then.
    if (folder.isEmpty() || server.isEmpty() || module.isEmpty())
        return;
    settings.setValue(settingskey::saveFolder(server, module), folder);
    // Writes the change out at once, rather than when QSettings next does so on its own.
    settings.sync();
}

bool SaveFolders::usable(const QString& server, const QString& module) const
{
    const QString stored = folder(server, module);
    // An empty value, whether stored or absent, counts as usable.
    return stored.isEmpty() || saveFolderUsable(stored);
}

QString SaveFolders::defaultFolder() const
{
    return settings.value(settingskey::defaultSaveFolder).toString();
}
