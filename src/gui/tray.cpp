// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tray.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

// The icon has no parent, while its menu is parented to the window and so goes away with it.
Tray::Tray(QWidget* window, const QIcon& icon, QAction* quit, const QList<QAction*>& queueActions)
    : QObject(window)
    , window(window)
    , trayIcon(std::make_unique<QSystemTrayIcon>())
{
    setObjectName(QStringLiteral("tray"));
    trayIcon->setIcon(icon);
    auto* menu = new QMenu(window);
    menu->addAction(quit);
    menu->addSeparator();
    // Quit comes first, set apart by a separator from the queue actions.
    menu->addActions(queueActions);
    trayIcon->setContextMenu(menu);
    connect(trayIcon.get(), &QSystemTrayIcon::activated, this, &Tray::activated);
    trayIcon->show();
}

Tray::~Tray() = default;

void Tray::notify(const QString& text)
{
    trayIcon->showMessage(QCoreApplication::applicationName(), text, QSystemTrayIcon::Information, 10000);
}

void Tray::setToolTip(const QString& text)
{
    trayIcon->setToolTip(text);
}

bool Tray::holdsWindow() const
{
    return trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void Tray::activated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click toggles the window; the context click opens the menu by itself, and other
    // activations are ignored.
    if (reason == QSystemTrayIcon::Trigger)
        window->setVisible(!window->isVisible());
}
