// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MODULECHOICE_H
#define MODULECHOICE_H

#include <QObject>
#include <QTimer>

class QListWidget;
class RemoteTree;
struct Connexion;

// The module list's highlight and the module in use, kept as one. A click or Return lists the
// highlighted module at once. A highlight moved with the keys (arrows, a name typed) empties
// the tree at once, so that nothing acts on the module left, and lists the new one once the
// keys rest, as the server field does.
class ModuleChoice : public QObject
{
    Q_OBJECT

public:
    ModuleChoice(QListWidget* list, Connexion& browsed, RemoteTree* tree, int restMs);

    // The module of the list's current row, highlighted and listed now.
    void useCurrent();
    // A module added to the list by name (a hidden one), highlighted and listed.
    void addAndUse(const QString& module);

private:
    void highlightMoved();

    QListWidget* list;
    Connexion& browsed;
    RemoteTree* tree;
    QTimer keysRest;
};

#endif // MODULECHOICE_H
