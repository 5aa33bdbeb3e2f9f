// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// On an X server: the module opened, rows reached and transfers queued as a person does,
// through the server.
#include "bench.h"

#include "modulelist.h"
#include "queuemodel.h"
#include "report.h"
#include "ui_mainwindow.h"
#include "xinput.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTreeWidget>

#include <optional>

using namespace windowdriver;

// Nothing is sent when the module is already browsed and its row shown; otherwise the window gets
// a fixed place and size on the screen before input reaches it.
bool Bench::openModuleThroughX(const QString& module, const QString& shownRow)
{
    const auto rowOf = [&](const QString& name) -> QTreeWidgetItem* {
        const QList<QTreeWidgetItem*> found = formOf(window).treeWidget->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    };
    if (browsedOf(window).place.module == module && rowOf(shownRow))
        return true;
    window.move(0, 40);
    window.resize(1200, 720);
    // The module's row is found by the name moduleNameFromRow reads from each row's text.
    const auto moduleRow = [&]() -> QListWidgetItem* {
        for (int i = 0; i < formOf(window).listWidget->count(); ++i)
            if (moduleNameFromRow(formOf(window).listWidget->item(i)->text()) == module)
                return formOf(window).listWidget->item(i);
        return nullptr;
    };
    // Each step runs only once the one before succeeded: port and host retyped, Connect clicked,
    // up to 30 s for the module's row, a click on it, then up to 30 s for the expected row.
    const bool opened = xinput::focus(&window) && xinput::retype(formOf(window).portEdit, QString::number(data.port()))
        && xinput::retype(formOf(window).khistorycombobox, host) && xinput::click(formOf(window).connectButton)
        && handleEventsUntil([&] { return moduleRow() != nullptr; }, 30000)
        && xinput::click(formOf(window).listWidget->viewport(), formOf(window).listWidget->visualItemRect(moduleRow()))
        && handleEventsUntil([&] { return rowOf(shownRow) != nullptr; }, 30000);
    check(opened, QStringLiteral("the module opens through the X server"));
    return opened;
}

bool Bench::selectRowThroughX(const QString& name)
{
    QTreeWidget* tree = formOf(window).treeWidget;
    const QRect below(0, tree->viewport()->height() - 20, 40, 10);
    const auto current = [&] { return tree->currentItem() && tree->currentItem()->text(0) == name; };
    // Already current and focused means no input at all. Otherwise a click near the bottom of the
    // viewport gives the tree focus, Home goes to the top, and the first four characters of the
    // name are typed for the tree to find its row; a shorter name is typed whole.
    return (current() && tree->hasFocus())
        || (xinput::click(tree->viewport(), below) && handleEventsUntil([&] { return tree->hasFocus(); }, 5000)
            && xinput::key(QStringLiteral("Home")) && xinput::type(name.left(4), 20)
            && handleEventsUntil(current, 5000));
}

bool Bench::readyThroughX(const QString& row, PingProbe* probe)
{
    if (!selectRowThroughX(row)) {
        check(false, QStringLiteral("the row is reached with the keyboard: ") + row);
        return false;
    }
    // An idle probe starts at once and returns true.
    const bool probing = probe->start(window.winId());
    check(probing, QStringLiteral("bench_xping starts"));
    return probing;
}

bool Bench::transferByKeys(const QString& keys, int queuedWithinMs, const std::function<void()>& queued)
{
    // xdotool is not waited for: the window answers its pings meanwhile.
    QProcess key;
    key.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    // The window must queue a row within queuedWithinMs; only then does queued run and the wait
    // for the queue's end begin.
    bool ran = handleEventsUntil([&] { return queueModel()->rowCount() > 0; }, queuedWithinMs);
    if (ran && queued)
        queued();
    ran = ran && waitForQueueEnd();
    // xdotool's exit is awaited only after the transfer, and its result does not change the return
    // value.
    handleEventsUntil([&] { return key.state() == QProcess::NotRunning; }, 5000);
    return ran;
}

double Bench::queueThroughX(const QString& name, Moment* start, bool pinged)
{
    PingProbe probe(pinged);
    if (!readyThroughX(name, &probe))
        return NAN;
    // The start is marked when the shortcut reaches the download action, so the keystroke's way
    // through xdotool and the X server is not counted, and the probe forgets earlier pings.
    const EventClock reached(formOf(window).actionDownload, QEvent::Shortcut, [&] {
        start->mark();
        probe.restart();
    });
    check(transferByKeys(QStringLiteral("ctrl+d"), 10000), QStringLiteral("Ctrl+D queues and transfers ") + name);
    return probe.finish();
}

double Bench::uploadThroughX(const QString& source, Moment* start, bool pinged)
{
    PingProbe probe(pinged);
    if (!readyThroughX(uploadFolder, &probe))
        return NAN;
    // Answers are arranged before the keys are sent: the path into the chooser, then Yes to the
    // question.
    std::optional<xinput::DialogAnswerer> answerer(std::in_place);
    // A file's path is typed into its chooser as a folder's is.
    answerer->chooseFolder(source);
    answerer->clickButton(QMessageBox::Yes);
    // Timing starts when the row joins the queue, after the chooser and the question, so the time
    // spent answering is left out.
    const QueueClock queued(queueModel(), [&] {
        start->mark();
        probe.restart();
    });
    bool answered = false;
    const bool folder = QFileInfo(source).isDir();
    const bool ran = transferByKeys(folder ? QStringLiteral("ctrl+shift+u") : QStringLiteral("ctrl+u"), 60000, [&] {
        // Read when the row is queued: by then no arranged answer may remain and nothing
        // unexpected may have come.
        answered = answerer->pending() == 0 && answerer->unexpected().isEmpty();
        // Its polling is not the window's work.
        answerer.reset();
    });
    check(ran && answered, QStringLiteral("the chooser and the question answered, the upload ends: ") + source);
    return probe.finish();
}
