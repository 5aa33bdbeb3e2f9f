// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUITSUPPORT_H
#define QUITSUPPORT_H

// Helpers shared by the quitting and tray tests: closing the window as the window
// system does, running the event loop, and a transfer slow enough to act during it.

#include "mainwindow.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QCloseEvent>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace testsupport {

// Closes the window through close() when not spontaneous, else as the title bar's button
// does: the window system's close request reaches the native window, which closes the
// widget (hiding it, and ending the event loop when it was the last window) unless the
// close handler refuses. Returns whether the close was accepted.
inline bool closeWindow(QWidget& window, bool spontaneous)
{
    if (!spontaneous)
        return window.close();
    window.winId();  // a window never shown has no native window yet
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(window.windowHandle(), &event);
    return event.isAccepted();
}

// Runs the action inside the application's event loop; true when the action ended it.
inline bool endsEventLoop(const std::function<void()>& action)
{
    const int stillRunning = 42;
    QTimer start;
    QTimer after;
    start.setSingleShot(true);
    after.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        action();
        after.start(0);
    });
    // The loop turns once more first: closing the last window posts its quit request,
    // which is delivered in the turn that also sees this timer.
    int turns = 0;
    QObject::connect(&after, &QTimer::timeout, [&] {
        if (++turns < 2)
            after.start(0);
        else
            QCoreApplication::exit(stillRunning);
    });
    start.start(0);
    return QCoreApplication::exec() != stillRunning;
}

// A daemon serving "pub" with one file, and settings that point the next window at it,
// as a user left them who saved the server with its port and chose the module's save folder.
struct TransferSetup {
    RsyncDaemon daemon;
    QTemporaryDir saveFolder;
    QString source;
    // The window's transfer run of the file, once queued.
    quint64 run = 0;

    bool start(qint64 size)
    {
        daemon.addModule("pub", "Public mirror");
        source = daemon.writeSizedFile("pub", "big.iso", size);
        if (!daemon.start())
            return false;
        storeSettings(windowdriver::daemonSettings(daemon.port(), saveFolder.path(), {"pub"}));
        return true;
    }

    // Opens "pub" in the window and clicks the file's row, as the user queues it, with the
    // transfer slowed down so that it is still running when the test acts.
    bool queueSlowTransfer(MainWindow& window)
    {
        windowdriver::setBandwidth(window, 256, 0);
        if (!windowdriver::chooseModule(window, "pub"))
            return false;
        const QList<QTreeWidgetItem*> rows = windowdriver::formOf(window).treeWidget->findItems("big.iso", Qt::MatchExactly);
        if (rows.size() != 1 || !windowdriver::clickRow(window, rows.first()))
            return false;
        run = windowdriver::transferOf(window)->runs();
        return !windowdriver::transferIdle(window) && windowdriver::formOf(window).listDownload->model()->rowCount() == 1;
    }

    // The transfer queued is still the window's, and running.
    bool stillRunning(const MainWindow& window) const
    {
        const Transfer* transfer = windowdriver::transferOf(window);
        return run != 0 && transfer->runs() == run && transfer->state() != Transfer::State::Idle;
    }

    // Some bytes of the file have reached the save folder (rsync's temporary file included).
    bool underway() const { return windowdriver::bytesIn(saveFolder.path()) > 0; }

    QByteArray copied() const { return fileContents(saveFolder.filePath("big.iso")); }
    QByteArray original() const { return fileContents(source); }
    // What a stopped transfer kept of it, apart from its name.
    QByteArray kept() const { return fileContents(saveFolder.filePath(".brevoli-partial/big.iso")); }
};

} // namespace testsupport

#endif // QUITSUPPORT_H
