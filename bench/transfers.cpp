// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The transfer rows: Brevoli's window against the rsync client alone on the same data set.
#include "bench.h"

#include "queuemodel.h"
#include "queuerunner.h"
#include "report.h"
#include "ui_mainwindow.h"
#include "uploads.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProgressBar>

#include <algorithm>
#include <optional>

using namespace testsupport;
using namespace windowdriver;

// Uploads land in uploadFolder inside the upload module's directory on the daemon side; downloads
// land in the save folder.
QString Bench::arrivalFolder(TransferDirection direction) const
{
    return direction == TransferDirection::Upload ? data.modulePath(uploadModule) + '/' + uploadFolder : saveFolder();
}

// A download over IPv4 from the data daemon's "files" service; an upload keeps host, port and save
// path but replaces direction and service, with uploadFolder as path and the given path going to
// localSource.
TransferRequest Bench::transferRequest(const QString& path, TransferDirection direction) const
{
    TransferRequest request;
    request.ipversion = 4;
    request.checkedIpversion = 4;
    request.port = data.port();
    request.hostPart = host;
    request.service = QStringLiteral("files");
    request.path = path;
    request.savePath = saveFolder();
    if (direction == TransferDirection::Upload) {
        request.direction = direction;
        request.service = uploadModule;
        request.path = uploadFolder;
        request.localSource = localSource(path);
    }
    return request;
}

void Bench::brevoliTransfer(const QString& path)
{
    const QueueEntry entry = download(path, QStringLiteral("files"), data.port());
    // The entry is queued and its row started at once; the loop runs until the runner stops.
    startRun(entry, queueRow(entry));
    while (runner()->isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

Bench::Arrived Bench::arrived(const QString& folder)
{
    Arrived found;
    // Hidden files and subfolders count too; only files add to the count, and a missing or empty
    // folder gives 0 files and 0 bytes.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        found.bytes += it.fileInfo().size();
        ++found.files;
    }
    return found;
}

void Bench::transfer(const QString& work, TransferDirection direction, const QString& path, const Expected& expected)
{
    note(QStringLiteral("transfer of ") + work + (onX() ? QStringLiteral(", through the X server") : QString()));
    const bool upload = direction == TransferDirection::Upload;
    // A daemon that fails to start or a module that does not open on X ends this work with no
    // rows.
    if (!startDataDaemon()
        || (onX() && !openModuleThroughX(upload ? uploadModule : QStringLiteral("files"),
                                         upload ? uploadFolder : QStringLiteral("tree"))))
        return;
    const QString destination = arrivalFolder(direction);
    // The rsync runs get the command line transferArguments builds from the same request.
    const QStringList arguments = transferArguments(transferRequest(path, direction));
    std::vector<double> ownCpu, rsyncCpu, brevoliChildCpu, peaks, rsyncRss, unanswered;
    const auto arrivedAsExpected = [&] {
        const Arrived found = arrived(destination);
        return found.bytes == expected.bytes && found.files == expected.files;
    };
    // The ping probe asks the window for an answer 100 times a second, far more than any
    // window manager does, and the answers cost the window CPU: on X, time and CPU are
    // measured in runs without it, and the pings in runs of their own.
    alternate(
        [&] {
            // Emptied before each run so that the arrival check sees only this run's files.
            emptyFolder(destination);
            settle(onX());
            Moment start, end;
            // Off X this mark is the start; on X, brevoliRun marks it again when the shortcut
            // arrives or the row is queued.
            start.mark();
            // The transfer is over when its row leaves the queue: what the window does next
            // (an upload's folder listed anew) is not rsync's work, and is not counted.
            const QueueClock ended(queueModel(), [&] { end.mark(); }, QueueClock::LastLeaves);
            brevoliRun(direction, path, &start, false);
            brevoliSamples.push_back(end.wall - start.wall);
            ownCpu.push_back(end.ownCpu - start.ownCpu);
            brevoliChildCpu.push_back(end.childrenCpu - start.childrenCpu);
            // The peak resident size above baseRss, the Brevoli part of the memory column.
            peaks.push_back(statusKb("VmHWM") - baseRss);
            check(arrivedAsExpected(), work + QStringLiteral(" arrives through Brevoli"));
        },
        [&] {
            emptyFolder(destination);
            // The environment entry replaces any RSYNC_PASSWORD this process inherited.
            const ChildResult child = runChild(QStringLiteral("rsync"), arguments, QStringLiteral("/dev/null"),
                                               {{"RSYNC_PASSWORD", ""}});
            // rsync must exit with status 0, which bench_spawn reports only for a normal exit, and
            // deliver the same files and bytes.
            check(child.status == 0 && arrivedAsExpected(), work + QStringLiteral(" arrives through rsync"));
            rsyncSamples.push_back(child.wallMs);
            rsyncCpu.push_back(child.cpuMs);
            rsyncRss.push_back(child.maxRssKb);
        },
        [&] {
            emptyFolder(destination);
            // Only the wall time of the piped run is kept.
            pipeSamples.push_back(
                runChild(QStringLiteral("rsync"), arguments, QStringLiteral("|"), {{"RSYNC_PASSWORD", ""}}).wallMs);
        });
    // Pinged runs happen only on X, apart from the timed ones, one per run.
    for (int run = 0; onX() && run < runs; ++run) {
        emptyFolder(destination);
        settle(onX());
        Moment start;
        unanswered.push_back(brevoliRun(direction, path, &start, true));
        check(arrivedAsExpected(), work + QStringLiteral(" arrives through Brevoli, pinged"));
    }
    emptyFolder(destination);
    const QString place = onX() ? QStringLiteral(" (X)") : QString();
    // Memory reads as Brevoli's peak above its base against rsync's own peak: medians of 3072 and
    // 4096 kB give "+3.0 MiB / 4.0 MiB".
    wallRow(work + place + QStringLiteral(": wall time"), expected.wallTarget,
            QStringLiteral("+") + mib(median(peaks)) + QStringLiteral(" / ") + mib(median(rsyncRss)));
    const double cpuRatio = median(pairRatios(ownCpu, rsyncCpu));
    // A cpuTarget of 0 or less makes a reference row, with "reference" as target and no met mark;
    // a ratio of 1.2 against a target of 1.5 is met.
    const bool cpuTargeted = expected.cpuTarget > 0;
    addRow({work + place + QStringLiteral(": CPU, Brevoli's own / rsync's"), ms(median(ownCpu)),
            ms(median(rsyncCpu)) + QStringLiteral(" (under Brevoli ") + ms(median(brevoliChildCpu)) + ')',
            QString::number(cpuRatio, 'f', 3),
            cpuTargeted ? QStringLiteral("≤ ") + QString::number(expected.cpuTarget) : QStringLiteral("reference"),
            QString(), cpuRatio <= expected.cpuTarget, !cpuTargeted});
    if (!onX())
        return;
    const double longest = *std::max_element(unanswered.begin(), unanswered.end());
    Row row{work + place + QStringLiteral(": longest unanswered ping (median, worst)"),
            ms(median(unanswered)) + QStringLiteral(", ") + ms(longest), QStringLiteral("-"), QStringLiteral("-"),
            QStringLiteral("reference"), QString(), true, true};
    // A windowTarget above 0 turns the ping row from reference into a target, met when the median
    // is within it.
    if (expected.windowTarget > 0) {
        row.target = QStringLiteral("≤ ") + ms(expected.windowTarget);
        row.met = median(unanswered) <= expected.windowTarget;
        row.reference = false;
    }
    addRow(row);
}

double Bench::brevoliRun(TransferDirection direction, const QString& path, Moment* start, bool pinged)
{
    // Uploads go by keys on X or by a direct call offscreen; downloads by Ctrl+D on X or straight
    // through the runner. Only pinged X runs return a measure; the rest give NaN.
    if (direction == TransferDirection::Upload)
        return onX() ? uploadThroughX(localSource(path), start, pinged) : uploadOffscreen(localSource(path), start);
    if (onX())
        return queueThroughX(path, start, pinged);
    brevoliTransfer(path);
    return NAN;
}

bool Bench::waitForQueueEnd()
{
    // Both the empty queue and the hidden progress bar are awaited, for up to 600000 ms, ten
    // minutes.
    return handleEventsUntil(
        [&] { return queueModel()->rowCount() == 0 && formOf(window).progressBar->isHidden(); }, 600000);
}

double Bench::uploadOffscreen(const QString& source, Moment* start)
{
    const QString browsed = browsedOf(window).place.module;
    // The upload starts from the upload module, and the browsed module is put back afterward.
    changeBrowsed(window, [&](Place& place) { place.module = uploadModule; });
    std::optional<DialogAnswerer> answerer(std::in_place);
    answerer->clickButton(QMessageBox::Yes);
    const QueueClock queued(queueModel(), [&] { start->mark(); });
    // Called directly rather than by keys; the check below runs right after it returns, so the one
    // question must have come within this call.
    window.findChild<Uploads*>(QStringLiteral("uploads"))->uploadInto({source}, uploadFolder);
    check(answerer->pending() == 0 && answerer->seen().size() == 1, QStringLiteral("one question: ") + source);
    // Its polling is not the window's work.
    answerer.reset();
    check(waitForQueueEnd(), QStringLiteral("the upload ends: ") + source);
    changeBrowsed(window, [&](Place& place) { place.module = browsed; });
    return NAN;
}
