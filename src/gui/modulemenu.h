// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MODULEMENU_H
#define MODULEMENU_H

#include <QObject>

class Credentials;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPoint;
class QSettings;
struct Connexion;

// The module list's own menu (right click, the Menu key or Shift+F10) and its Delete key:
// forgetting a module's saved login, taking back a hidden module.
class ModuleMenu : public QObject
{
    Q_OBJECT
public:
    // `browsed`: the daemon listed now, whose login is no longer lent once it is forgotten.
    ModuleMenu(QListWidget* list, QSettings& settings, Credentials& credentials, Connexion& browsed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAt(const QPoint& place);
    bool isHidden(const QString& module) const;
    void forgetSavedLogin(const QString& module);
    void removeHidden(QListWidgetItem* row);
    bool keyPressed(const QKeyEvent* key);

    QListWidget* list;
    QSettings& settings;
    Credentials& credentials;
    Connexion& browsed;
};

#endif // MODULEMENU_H
