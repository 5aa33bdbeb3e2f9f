// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TRAY_H
#define TRAY_H

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QWidget;

// The program's system tray icon: its menu (Quit, then the queue's pause and resume), its
// notes and tool tip, and a click that shows or hides the window.
class Tray : public QObject
{
    Q_OBJECT
public:
    Tray(QWidget* window, const QIcon& icon, QAction* quit, const QList<QAction*>& queueActions);
    ~Tray() override;

    QSystemTrayIcon* icon() const { return trayIcon.get(); }
    // A note of the program's, shown for ten seconds.
    void notify(const QString& text);
    void setToolTip(const QString& text);
    // An icon reports itself visible even where the desktop has no tray: the window hides
    // to it only where one shows it, or it would have no way back.
    bool holdsWindow() const;

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QWidget* window;
    // Without a parent: the desktop's tray holds it, not a widget.
    std::unique_ptr<QSystemTrayIcon> trayIcon;
};

#endif // TRAY_H
