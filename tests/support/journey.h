// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef JOURNEY_H
#define JOURNEY_H

// The steps of a journey: what a person does from a fresh start, through the real window on an
// X server of the test's own, with a tray, a real daemon and a real keychain. Input goes through
// the X server; the results are read from the files, the daemon's log, the stored settings and
// the open windows. Header-only, like the window driver.
#include "mainwindow.h"
#include "password.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"
#include "xinput.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace testsupport;
using namespace windowdriver;

// What an item view is doing now, which it keeps to itself: a press that comes while it draws
// a folder opening or closing is dropped.
struct ViewState : QAbstractItemView {
    static bool animating(const QAbstractItemView* view) { return (view->*(&ViewState::state))() == AnimatingState; }
};

class Journey : public QObject
{
protected:
    xinput::SystemTray tray;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<xinput::DialogAnswerer> answerer;
    std::unique_ptr<TraceCapture> trace;

    // Ends the run as main() does once its event loop has ended.
    void stop()
    {
        window.reset();
        clearQuitRequest();
    }

    // Starts Brevoli as main() does: the questions of its start come before the window shows.
    // Unsized, the window keeps the size Brevoli gave it.
    MainWindow& start(bool sized = true)
    {
        stop();
        window.reset(new MainWindow);
        window->move(0, 40);
        if (sized)
            window->resize(1200, 720);
        window->show();
        xinput::focus(window.get());
        return *window;
    }

    // Quits through the window's own actions and checks that the run ended.
    bool runEndsWhile(const std::function<void()>& action, int timeoutMs = 30000)
    {
        const int stillRunning = 42;
        QTimer::singleShot(0, action);
        // The bound dies with this call: left armed, it would end a later journey's dialog.
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(stillRunning); });
        bound.start(timeoutMs);
        const bool ended = QCoreApplication::exec() != stillRunning;
        clearQuitRequest();
        return ended;
    }

    bool exitFromToolbar(MainWindow& w)
    {
        return runEndsWhile([&] { xinput::click(formOf(w).toolBar->widgetForAction(formOf(w).actionExit)); });
    }

    // Types a server and its port, as one stretch of typing, and waits until the window has
    // acted on it (listed it, said why it could not, or found it listed already).
    static bool typeServer(MainWindow& w, const QString& server, quint16 port)
    {
        return xinput::retypeAll({{formOf(w).portEdit, QString::number(port)}, {formOf(w).khistorycombobox, server}})
            && waitUntil([&] { return !w.typingPending() && !QApplication::overrideCursor(); }, 30000);
    }

    static bool modulesShown(MainWindow& w, const QStringList& modules)
    {
        return waitUntil([&] {
            const QStringList shown = moduleNames(w);
            return std::all_of(modules.begin(), modules.end(), [&](const QString& m) { return shown.contains(m); });
        });
    }

    static bool clickModule(MainWindow& w, const QString& module)
    {
        // The list may be made anew meanwhile (a module added): the row is known by its name.
        QListWidgetItem* item = nullptr;
        if (!waitUntil([&] {
                const int row = moduleNames(w).indexOf(module);
                return (item = row < 0 ? nullptr : formOf(w).listWidget->item(row)) != nullptr;
            }))
            return false;
        return clickUntil(formOf(w).listWidget->viewport(), formOf(w).listWidget->visualItemRect(item), [&] {
            const int current = formOf(w).listWidget->currentRow();
            return current >= 0 && moduleNames(w).value(current) == module;
        });
    }

    // Counts the mouse presses that reach a widget.
    class PressCounter : public QObject
    {
    public:
        explicit PressCounter(QWidget* widget)
            : m_widget(widget)
        {
            widget->installEventFilter(this);
        }
        ~PressCounter() override
        {
            if (m_widget)
                m_widget->removeEventFilter(this);
        }
        int presses = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            presses += event->type() == QEvent::MouseButtonPress ? 1 : 0;
            return false;
        }

    private:
        QPointer<QWidget> m_widget;
    };

    // Clicks once and waits for what the click leads to. The first click after a popup (the
    // login questions) may only end the popup's grab: only a click that never reached the
    // widget is made again, so that a slow machine never gets a row clicked twice.
    static bool clickUntil(QWidget* widget, const QRect& area, const std::function<bool()>& reached)
    {
        waitUntil([] { return !QApplication::activePopupWidget(); });
        for (int attempt = 0; attempt < 2; ++attempt) {
            PressCounter counter(widget);
            if (!xinput::click(widget, area))
                return false;
            if (waitUntil([&] { return counter.presses > 0; }, 15000))
                return waitUntil(reached, 15000);
        }
        return false;
    }

    // Clicks the row of that name (in the folder given, else at the top) once it is listed.
    static QTreeWidgetItem* clickRow(MainWindow& w, const QString& name, QTreeWidgetItem* folder = nullptr)
    {
        QTreeWidgetItem* row = nullptr;
        const QString folderName = folder ? folder->text(0) : QString();
        // A listing still running (a login being stored) holds the busy cursor.
        // The tree takes no click while it draws a folder opening.
        const auto listed = [&] {
            return waitUntil([&] {
                return (row = rowNamed(w, name, folder)) != nullptr && !QApplication::overrideCursor()
                    && !ViewState::animating(formOf(w).treeWidget);
            });
        };
        if (!listed())
            return nullptr;
        // Found again after the focus is given: a listing may have replaced the rows meanwhile.
        if (!w.isActiveWindow()) {
            xinput::focus(&w);
            if (!listed())
                return nullptr;
        }
        formOf(w).treeWidget->scrollToItem(row);
        const QRect place = formOf(w).treeWidget->visualItemRect(row);
        const QRect nameCell(place.left() + 40, place.top(), 60, place.height());
        // A listing may replace the rows meanwhile (after an upload): the row is known by its name.
        const auto clicked = [&] {
            QTreeWidgetItem* current = formOf(w).treeWidget->currentItem();
            const QString parentName = current && current->parent() ? current->parent()->text(0) : QString();
            return current && current->text(0) == name && parentName == folderName ? current : nullptr;
        };
        return clickUntil(formOf(w).treeWidget->viewport(), nameCell, [&] { return clicked() != nullptr; }) ? clicked()
                                                                                                           : nullptr;
    }

    // Sets the bandwidth limit in the settings dialog, as a user slows a transfer down.
    bool limitBandwidth(MainWindow& w, int kilobytesPerSecond)
    {
        answerer->queue([&w, kilobytesPerSecond](QWidget*) {
            xinput::retype(settingsOf(w).spinBox, QString::number(kilobytesPerSecond));
            xinput::click(settingsOf(w).buttonBox->button(QDialogButtonBox::Ok));
        });
        return xinput::click(formOf(w).toolBar->widgetForAction(formOf(w).action_Settings))
            && waitUntil([&] { return answerer->pending() == 0 && !settingsOf(w).dialog->isVisible(); })
            && browsedOf(w).bandwidthLimit == kilobytesPerSecond;
    }

    // A fresh window on the daemon's module, its transfers slowed to the limit given (none at 0);
    // the save folder answers the question of the first click on a row.
    bool openModule(const RsyncDaemon& daemon, const QString& module, const QString& saveFolder, int limit = 0)
    {
        if (!browseModule(daemon, module, limit))
            return false;
        answerer->chooseFolder(saveFolder);
        return true;
    }

    int transfersStarted() const
    {
        int count = 0;
        for (const QString& line : trace->lines())
            count += line.contains(QLatin1String("download() => launch")) ? 1 : 0;
        return count;
    }

    // Every transfer went to the daemon's port, never to port 0.
    bool transfersWentTo(quint16 port) const
    {
        bool any = false;
        for (const QString& line : trace->lines()) {
            if (!line.contains(QLatin1String("rsync ")) || !line.contains(QLatin1String(" -aXP ")))
                continue;
            any = true;
            if (!line.contains(QStringLiteral("--port ") + QString::number(port) + ' '))
                return false;
        }
        return any;
    }

    // Whether the window's pause before its next transfer, begun by now if at all, has surely
    // ended: a timer of ours, started after it and due later than it can fire (a coarse timer
    // may fire a twentieth of its interval late), has fired. Timers of one thread fire in the
    // order they are due however late a busy machine runs them, so a transfer the window
    // started at the end of its pause would be under way.
    static bool pauseBetweenTransfersOver(const MainWindow& w)
    {
        QTimer later;
        later.setSingleShot(true);
        later.setTimerType(Qt::PreciseTimer);
        const int pauseMs = runnerOf(w)->pauseBetweenTransfersMs();
        later.start(pauseMs + pauseMs / 10 + 100);
        return waitUntil([&] { return !later.isActive(); }, 60000);
    }

    bool noWindowLeftOpen() const
    {
        return !openModalDialog() && answerer->unexpected().isEmpty();
    }

    // Selects a folder of the tree by a click and queues it whole with the tree's Download key.
    bool queueFolderWhole(MainWindow& w, const QString& folder)
    {
        return clickRow(w, folder) && xinput::key("ctrl+d");
    }

    // What the window showed of a transfer each time it drew its progress.
    struct ProgressSeen {
        QList<int> percents;
        QStringList texts;
        QStringList toolTips;
    };
    void recordProgress(MainWindow& w, ProgressSeen* seen)
    {
        connect(queuePanelOf(w), &QueuePanel::progressDrawn, &w, [seen, &w](int percent, const QString& text) {
            seen->percents << percent;
            seen->texts << text;
            seen->toolTips << trayIconOf(&w)->toolTip();
        });
    }

    // The next menu that pops up gets its entry of that text clicked through the X server,
    // once the menu keeps its place from one look to the next; the picker stops when the
    // entry is triggered. A menu runs a loop of its own: only a timer can act in it.
    void pickFromNextMenu(const QString& entry)
    {
        menuPicker.reset(new QTimer);
        menuPicker->setInterval(50);
        auto lastPlace = std::make_shared<QRect>();
        // A menu is clicked once: a second click could reach what lies under it once it closed.
        auto clicked = std::make_shared<QPointer<QMenu>>();
        connect(menuPicker.get(), &QTimer::timeout, [this, entry, lastPlace, clicked] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu == *clicked || !menu->windowHandle() || !menu->windowHandle()->isExposed())
                return;
            const QRect place(menu->mapToGlobal(QPoint(0, 0)), menu->size());
            const bool still = place == *lastPlace;
            *lastPlace = place;
            if (!still)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == entry && action->isEnabled()) {
                    QTimer* picker = menuPicker.get();
                    connect(action, &QAction::triggered, picker, &QTimer::stop, Qt::UniqueConnection);
                    *clicked = menu;
                    xinput::click(menu, menu->actionGeometry(action));
                    return;
                }
        });
        menuPicker->start();
    }

    // A right click on a module row.
    static bool rightClickModule(MainWindow& w, const QString& module)
    {
        const int row = moduleNames(w).indexOf(module);
        return row >= 0 && xinput::click(formOf(w).listWidget->viewport(),
                                         formOf(w).listWidget->visualItemRect(formOf(w).listWidget->item(row)), 3);
    }

    bool triggerHiddenModule(MainWindow& w)
    {
        return xinput::click(formOf(w).toolBar->widgetForAction(formOf(w).actionHiddenService))
            && waitUntil([&] { return answerer->pending() == 0 && !openModalDialog() && !QApplication::overrideCursor(); });
    }

    // The daemon's refusals of a password of carol's.
    static int carolRefusals(const RsyncDaemon& daemon)
    {
        return daemon.logText().count(QStringLiteral("for carol: password mismatch"));
    }

    static QString storedCarolPassword(bool* found)
    {
        return getPassword(keychainKey(QStringLiteral("carol"), localhost(), QStringLiteral("priv")), found);
    }

    // A click on a queue row with Ctrl held, as a person adds it to the selection.
    static bool ctrlClickQueueRow(MainWindow& w, int row)
    {
        QListView* queue = formOf(w).listDownload;
        const QModelIndex index = queue->model()->index(row, 0);
        if (!index.isValid() || !xinput::xdotool({"keydown", "ctrl"}))
            return false;
        const bool clicked = xinput::click(queue->viewport(), queue->visualRect(index))
            && waitUntil([&] { return queue->selectionModel()->isSelected(index); }, 3000);
        return xinput::xdotool({"keyup", "ctrl"}) && clicked;
    }

    // Selects the queue rows of these names with Ctrl-clicks, nothing else.
    static bool selectQueueRows(MainWindow& w, const QStringList& names)
    {
        formOf(w).listDownload->clearSelection();
        for (const QString& name : names) {
            const int row = queueTexts(w).indexOf(queueEntry(name, "pub", transferOf(w)->entry().port));
            if (row < 0 || !ctrlClickQueueRow(w, row))
                return false;
        }
        return formOf(w).listDownload->selectionModel()->selectedRows().size() == names.size();
    }

    // The paths of the module the daemon was asked for, in the order it was asked.
    static QStringList requestedPaths(const RsyncDaemon& daemon)
    {
        QStringList paths;
        static const QRegularExpression request(QStringLiteral("rsync on pub/(\\S+) from "));
        auto found = request.globalMatch(daemon.logText());
        while (found.hasNext())
            paths << found.next().captured(1);
        return paths;
    }

    // A daemon's file of bytes that do not repeat, so that what rsync sends shows what was missing.
    static QString writeUnrepeatedFile(RsyncDaemon& daemon, const QString& path, int size)
    {
        return daemon.writeFile("pub", path, unrepeatedBytes(size));
    }

    // Picks an entry of the queue's own menu, opened by a right click on its first row.
    bool pickFromQueueMenu(MainWindow& w, const QString& entry)
    {
        pickFromNextMenu(entry);
        QListView* queue = formOf(w).listDownload;
        return queue->model()->rowCount() > 0 && xinput::click(queue->viewport(), queue->visualRect(queue->model()->index(0, 0)), 3)
            && waitUntil([&] { return !menuPicker->isActive() && !QApplication::activePopupWidget(); });
    }

    // The bytes the daemon sent for each transfer, from its log.
    static QList<qint64> bytesSent(const RsyncDaemon& daemon)
    {
        QList<qint64> sent;
        static const QRegularExpression total(QStringLiteral("sent (\\d+) bytes"));
        auto found = total.globalMatch(daemon.logText());
        while (found.hasNext())
            sent << found.next().captured(1).toLongLong();
        return sent;
    }

    // Starts a window on the daemon's module and queues a large file, slowed so that it is
    // caught running; true once its transfer has written part of it.
    bool largeFileRunning(RsyncDaemon& daemon, const QString& saveFolder, const QStringList& behind = {})
    {
        if (!openModule(daemon, "pub", saveFolder, 60))
            return false;
        MainWindow& w = *window;
        if (!clickRow(w, "large.bin"))
            return false;
        for (const QString& name : behind)
            if (!clickRow(w, name))
                return false;
        return waitUntil([&] { return !transferIdle(w) && formOf(w).progressBar->value() >= 25; }, 60000);
    }

    // Drags a queue row by the mouse onto the upper part of another.
    static bool dragQueueRow(MainWindow& w, int from, int onto)
    {
        QListView* queue = formOf(w).listDownload;
        const QPoint start = queue->viewport()->mapToGlobal(queue->visualRect(queue->model()->index(from, 0)).center());
        const QRect target = queue->visualRect(queue->model()->index(onto, 0));
        return xinput::drag(start, queue->viewport()->mapToGlobal(QPoint(target.center().x(), target.top() + 2)));
    }

    // Turns the port field to another daemon of the same host and lists its module "pub".
    static bool listPubOn(MainWindow& w, quint16 port)
    {
        return xinput::retype(formOf(w).portEdit, QString::number(port)) && xinput::key("Return")
            && waitUntil([&] { return browsedOf(w).place.port == port && !QApplication::overrideCursor(); })
            && modulesShown(w, {"pub"}) && clickModule(w, "pub");
    }

    // A fresh window on the daemon's module, its transfers slowed to the limit given (none at 0).
    bool browseModule(const RsyncDaemon& daemon, const QString& module, int limit = 0)
    {
        MainWindow& w = start();
        return (limit == 0 || limitBandwidth(w, limit)) && typeServer(w, localhost(), daemon.port())
            && modulesShown(w, {module}) && clickModule(w, module);
    }

    // Bytes that do not repeat, so that what rsync sends of them shows what was missing.
    static QByteArray unrepeatedBytes(int size)
    {
        QByteArray bytes(size, '\0');
        quint32 state = 2463534242u;
        for (char& byte : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = char(state & 0xff);
        }
        return bytes;
    }

    // Whether the tray shows that message now. Where the desktop has no notification
    // service, the toolkit draws it by the icon in a balloon of labels.
    static bool trayMessageShown(const QString& message)
    {
        return waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!widget->inherits("QBalloonTip") || !widget->isVisible())
                    continue;
                for (const QLabel* label : widget->findChildren<QLabel*>())
                    if (label->text() == message)
                        return true;
            }
            return false;
        });
    }

    std::unique_ptr<QTimer> menuPicker;

    // For initTestCase: the window's X server, with a tray on it.
    bool beginRun()
    {
        nameApplication();
        return QGuiApplication::platformName() == QLatin1String("xcb") && tray.setPresent(true);
    }
    // For init: every journey starts from an empty settings store.
    void beginJourney()
    {
        clearSettings();
        answerer.reset(new xinput::DialogAnswerer);
        trace.reset(new TraceCapture);
    }
    // For cleanup: a failed journey shows the end of what the program traced.
    void endJourney()
    {
        if (QTest::currentTestFailed() && trace)
            for (const QString& line : trace->lines().mid(qMax(0, trace->lines().size() - 60)))
                std::fprintf(stderr, "trace: %s\n", qPrintable(line.left(240)));
        window.reset();
        answerer.reset();
        trace.reset();
        menuPicker.reset();
        clearQuitRequest();
    }
};

#endif // JOURNEY_H
