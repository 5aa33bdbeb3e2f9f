// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SAVEFOLDERS_H
#define SAVEFOLDERS_H

#include <QString>

class QSettings;

// The save folder stored for each module of a daemon, in the settings store.
class SaveFolders
{
public:
    explicit SaveFolders(QSettings& settings);

    bool has(const QString& server, const QString& module) const;
    // The stored folder, "" when none is.
    QString folder(const QString& server, const QString& module) const;
    // Kept for the next runs; only a folder of a named module is.
    void store(const QString& server, const QString& module, const QString& folder);
    // False when the stored folder is missing or cannot be written into. A module without
    // one counts as usable: a folder is chosen for it when it is needed.
    bool usable(const QString& server, const QString& module) const;
    // The folder listings compare their rows with until a module of its own is browsed.
    QString defaultFolder() const;

private:
    QSettings& settings;
};

#endif // SAVEFOLDERS_H
