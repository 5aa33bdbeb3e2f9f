// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SAVEFOLDERCHOOSER_H
#define SAVEFOLDERCHOOSER_H

#include "savefolders.h"

#include <QObject>
#include <QString>

class QSettings;
class QWidget;
struct Connexion;

// The save folders as the user picks them: a folder dialog per module, a question when a
// stored one vanished or cannot be written into, and the browsed module's folder, which
// listings compare their rows with.
class SaveFolderChooser : public QObject
{
    Q_OBJECT

public:
    // `window`: the parent of its dialogs; `browsed`: the module being browsed.
    SaveFolderChooser(QWidget* window, QSettings& settings, const Connexion& browsed);

    const SaveFolders& stored() const { return folders; }
    const QString& browsedFolder() const { return browsed; }
    // The browsed module's stored folder becomes the browsed folder; false when none is
    // stored (the one before then stays).
    bool loadBrowsed();
    // The folder chosen, stored for the module; empty when none was chosen.
    QString choose(const QString& server, const QString& module);
    // Checked before anything of the module is queued or started: an unusable stored folder
    // is said, and another may be chosen. False when an unusable one stays.
    bool confirm(const QString& server, const QString& module);
    // A folder for the browsed module; a module has to be chosen first. False when none was chosen.
    bool chooseForBrowsed();

private:
    QWidget* window;
    SaveFolders folders;
    const Connexion& connexion;
    QString browsed;
};

#endif // SAVEFOLDERCHOOSER_H
