// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The queue as a model: what starts next, moves that persistent indexes follow, drops,
// failed entries, what is left, and the queue in the settings, as earlier versions stored it too.
#include "queuemodel.h"
#include "queuestorage.h"
#include "settingskeys.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QueueMove)

namespace {

// Builds a download from module pub on 127.0.0.1. A size of -1 is what the tests use for a size
// not known: left() counts such an entry in unknownSizes, and SizeRole reports it unchanged.
QueueEntry download(const QString& path, EntryState state = EntryState::Waiting, qint64 size = -1)
{
    QueueEntry entry;
    entry.path = path;
    entry.server = QStringLiteral("127.0.0.1");
    entry.service = QStringLiteral("pub");
    entry.state = state;
    entry.size = size;
    return entry;
}

// A model of downloads of these names, in this order.
void fill(QueueModel* model, const QStringList& names)
{
    for (const QString& name : names)
        model->append(download(name));
}

// Paths in row order, so a test can compare the model's order with an expected list in one
// QCOMPARE.
QStringList paths(const QueueModel& model)
{
    QStringList names;
    for (const QueueEntry& entry : model.entries())
        names << entry.path;
    return names;
}

// Everything the store keeps of an entry, to compare entries field by field.
QStringList fields(const QueueEntry& entry)
{
    // Numbers and enums are turned into strings so that a failing QCOMPARE prints every field side
    // by side, with direction and state shown as their int values.
    return {entry.path,
            entry.localSource,
            entry.server,
            entry.service,
            QString::number(entry.port),
            QString::number(entry.ipversion),
            entry.user,
            QString::number(entry.loginKnown),
            QString::number(int(entry.direction)),
            QString::number(int(entry.state)),
            QString::number(entry.size),
            entry.failure};
}

// Entry lists compare in order: the same entries in another order differ.
QList<QStringList> fields(const QVector<QueueEntry>& entries)
{
    QList<QStringList> all;
    for (const QueueEntry& entry : entries)
        all << fields(entry);
    return all;
}

// The whole file, or an empty array if it cannot be opened.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class QueueModelTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the states of the entries in row order and the row next() must return, -1
    // when no entry waits. For example, failed, paused, waiting, waiting gives 2: the first two
    // are passed over and the first Waiting row is 2.
    void next_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("next");
        const int waiting = int(EntryState::Waiting);
        const int paused = int(EntryState::Paused);
        const int failed = int(EntryState::Failed);
        QTest::newRow("empty") << QList<int>{} << -1;
        QTest::newRow("the head waits") << QList<int>{waiting, waiting} << 0;
        QTest::newRow("failed and paused passed over") << QList<int>{failed, paused, waiting, waiting} << 2;
        QTest::newRow("none waits") << QList<int>{failed, paused} << -1;
    }
    // Entries are named by their row number. The row count is checked first, so a lost append
    // fails here rather than as a wrong next().
    void next()
    {
        QFETCH(QList<int>, states);
        QFETCH(int, next);
        QueueModel model;
        for (int i = 0; i < states.size(); ++i)
            model.append(download(QString::number(i), EntryState(states[i])));
        QCOMPARE(model.rowCount(), states.size());
        QCOMPARE(model.next(), next);
    }

    // The display text, size and state roles of a download and an upload; contains(); and the
    // entry() of a row that does not exist.
    void rowData()
    {
        QueueModel model;
        model.append(download(QStringLiteral("a.iso"), EntryState::Waiting, 2048));
        QueueEntry upload = download(QStringLiteral("in"));
        upload.direction = TransferDirection::Upload;
        upload.localSource = QStringLiteral("/home/ann/b.txt");
        upload.port = 8873;
        model.append(upload);
        const QModelIndex head = model.index(0);
        // A download reads as path, then server and module. No port was set here, and the text
        // shows none.
        QCOMPARE(head.data().toString(), QStringLiteral("a.iso => 127.0.0.1/pub"));
        QCOMPARE(head.data(QueueModel::SizeRole).toLongLong(), 2048);
        QCOMPARE(head.data(QueueModel::StateRole).toInt(), int(EntryState::Waiting));
        // A plain entry that has neither failed nor left out options has no tool tip at all.
        QVERIFY(!head.data(Qt::ToolTipRole).isValid());
        // An upload names its local source and puts the port after the server, with the remote
        // path ending in a slash.
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("Upload /home/ann/b.txt to 127.0.0.1:8873/pub/in/"));
        QCOMPARE(model.index(1).data(QueueModel::SizeRole).toLongLong(), -1);
        QVERIFY(model.contains(download(QStringLiteral("a.iso"))));
        // The stored "in" is an upload with a local source and a port, so a plain download of the
        // same path does not count as contained.
        QVERIFY(!model.contains(download(QStringLiteral("in"))));
        // Row 5 of a two-row model gives a default entry with an empty path, not a failure.
        QCOMPARE(model.entry(5).path, QString());
    }

    // markFailed changes one row and emits dataChanged exactly once. The failure text is shown
    // both as the tool tip and through FailureRole, the display gains a "Failed: " prefix, and
    // next() moves past the row.
    void failedAndRetried()
    {
        QueueModel model;
        fill(&model, {"a", "b"});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.markFailed(0, QStringLiteral("The server ended the connection."));
        QCOMPARE(changed.count(), 1);
        const QModelIndex failed = model.index(0);
        QCOMPARE(failed.data().toString(), QStringLiteral("Failed: a => 127.0.0.1/pub"));
        QCOMPARE(failed.data(Qt::ToolTipRole).toString(), QStringLiteral("The server ended the connection."));
        QCOMPARE(failed.data(QueueModel::FailureRole).toString(), QStringLiteral("The server ended the connection."));
        QCOMPARE(failed.data(QueueModel::StateRole).toInt(), int(EntryState::Failed));
        QCOMPARE(model.next(), 1);

        // retry only accepts a failed row: row 1 is still Waiting, and row 7 lies past the end of
        // a two-row model.
        QVERIFY(!model.retry(1));
        QVERIFY(!model.retry(7));
        QVERIFY(model.retry(0));
        QCOMPARE(model.entry(0).state, EntryState::Waiting);
        QVERIFY(model.entry(0).failure.isEmpty());
        // The index taken before the retry still reads row 0, whose display has lost its "Failed:
        // " prefix.
        QCOMPARE(failed.data().toString(), QStringLiteral("a => 127.0.0.1/pub"));
        QCOMPARE(model.next(), 0);
    }

    // An entry that runs without options its daemon refuses says which; once it failed, its
    // tool tip says why instead.
    void leftOutOptionsInToolTip()
    {
        // Long option names gain "--" and single letters "-", joined by ", ". So "partial-dir" and
        // "D" read as "--partial-dir, -D". The display text stays the same.
        QueueModel model;
        QueueEntry entry = download(QStringLiteral("a"));
        entry.leftOutOptions = QStringList{"partial-dir", "D"};
        model.append(entry);
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Transferred without --partial-dir, -D: the server refuses it."));
        QCOMPARE(row.data().toString(), QStringLiteral("a => 127.0.0.1/pub"));
        // Once the row has failed, the failure message replaces the left-out options in the tool
        // tip.
        model.markFailed(0, QStringLiteral("Gone."));
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), QStringLiteral("Gone."));
    }

    // A row held elsewhere is removed wherever it went; one already gone removes nothing.
    void removedByPersistentIndex()
    {
        // After b is moved from row 1 to row 0 the persistent index follows it. remove(b) then
        // takes out b, not whichever row now sits at row 1. The second call, made with an index
        // that is no longer valid, leaves a and c in place.
        QueueModel model;
        fill(&model, {"a", "b", "c"});
        const QPersistentModelIndex b = model.index(1);
        // Moves row 1 before row 0, giving b, a, c.
        model.moveRow(QModelIndex(), 1, QModelIndex(), 0);
        model.remove(b);
        QCOMPARE(paths(model), (QStringList{"a", "c"}));
        QVERIFY(!b.isValid());
        model.remove(b);
        QCOMPARE(paths(model), (QStringList{"a", "c"}));
    }

    // Rows head (100 bytes), failed (50), folder (size unknown) and last (30). The failed row
    // counts neither as an entry nor in bytes, which leaves 3 entries. The 40 passed in is taken
    // off the known sizes: 100 + 30 - 40 = 90. Folder's -1 adds one unknown size and no bytes.
    void left()
    {
        QueueModel model;
        model.append(download(QStringLiteral("head"), EntryState::Waiting, 100));
        model.append(download(QStringLiteral("failed"), EntryState::Failed, 50));
        model.append(download(QStringLiteral("folder")));
        model.append(download(QStringLiteral("last"), EntryState::Waiting, 30));
        const QueueLeft left = model.left(40);
        QCOMPARE(left.entries, 3);
        QCOMPARE(left.bytes, 90);
        QCOMPARE(left.unknownSizes, 1);
    }

    // firstMovable is the first row a move may touch; when it is 1, row 0 (the running row) stays
    // where it is. The selection is given in any order, but the moved rows keep their list order.
    void moved_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QueueMove>("move");
        QTest::addColumn<int>("firstMovable");
        QTest::addColumn<QStringList>("order");
        // Rows 4 and 2 go to the top as c then e, as they stood in the list, not in the order they
        // were selected.
        QTest::newRow("to the top, order kept") << QList<int>{4, 2} << QueueMove::ToTop << 0
                                                << QStringList{"c", "e", "a", "b", "d"};
        // With row 0 fixed, the top that d can reach is row 1.
        QTest::newRow("to the top, below the running row") << QList<int>{3} << QueueMove::ToTop << 1
                                                           << QStringList{"a", "d", "b", "c", "e"};
        // Rows 1 and 2 are next to each other, so they go up one row together and pass a as a
        // block.
        QTest::newRow("up, a block as one") << QList<int>{1, 2} << QueueMove::Up << 0
                                            << QStringList{"b", "c", "a", "d", "e"};
        // Row 1 is already the highest movable row, so Up changes nothing.
        QTest::newRow("up, not past the running row") << QList<int>{1} << QueueMove::Up << 1
                                                      << QStringList{"a", "b", "c", "d", "e"};
        // Each selected row goes down one: a swaps with b, and c swaps with d.
        QTest::newRow("down") << QList<int>{0, 2} << QueueMove::Down << 0 << QStringList{"b", "a", "d", "c", "e"};
        // Row 0 is below firstMovable and stays; only d goes to the bottom.
        QTest::newRow("to the bottom, the running row stays") << QList<int>{0, 3} << QueueMove::ToBottom << 1
                                                              << QStringList{"a", "b", "c", "e", "d"};
        QTest::newRow("nothing selected") << QList<int>{} << QueueMove::ToBottom << 0
                                          << QStringList{"a", "b", "c", "d", "e"};
    }
    // Persistent indexes taken before the move must still point at their own entries afterwards,
    // whatever order results. rowsMoved must be emitted only when the order really changed.
    void moved()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QueueMove, move);
        QFETCH(int, firstMovable);
        QFETCH(QStringList, order);
        QueueModel model;
        const QStringList names{"a", "b", "c", "d", "e"};
        fill(&model, names);
        QList<QPersistentModelIndex> held;
        for (int row = 0; row < model.rowCount(); ++row)
            held << QPersistentModelIndex(model.index(row));
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

        model.move(selected.toVector(), move, firstMovable);

        QCOMPARE(paths(model), order);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(model.entry(held[i].row()).path, names[i]);
        // An unchanged order emits no rowsMoved. A changed one emits at least one.
        QCOMPARE(moves.isEmpty(), order == names);
        // The rowsMoved arguments are parent, first row, last row, destination parent and
        // destination row. Equal first and last rows mean each signal moves a single row.
        for (const QList<QVariant>& one : moves)
            QCOMPARE(one.at(1).toInt(), one.at(2).toInt());
    }

    // The view drops rows by moving them: the dropped row and a row held elsewhere follow.
    void dropped()
    {
        // Only the root accepts drops, and rows are drag-enabled but not drop targets, so a drop
        // lands between rows and never onto one. The only drop action is a move.
        QueueModel model;
        fill(&model, {"a", "b", "c", "d"});
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsDropEnabled);
        QVERIFY(model.flags(model.index(2)) & Qt::ItemIsDragEnabled);
        QVERIFY(!(model.flags(model.index(2)) & Qt::ItemIsDropEnabled));
        QCOMPARE(model.supportedDropActions(), Qt::MoveAction);
        const QPersistentModelIndex running = model.index(0);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

        // The destination is the row to insert before. Moving row 3 to 0 gives d, a, b, c, and the
        // persistent index of a shifts from row 0 to row 1.
        QVERIFY(model.moveRow(QModelIndex(), 3, QModelIndex(), 0));
        QCOMPARE(paths(model), (QStringList{"d", "a", "b", "c"}));
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves[0].at(1).toInt(), 3);
        QCOMPARE(moves[0].at(4).toInt(), 0);
        QCOMPARE(running.row(), 1);
        // A destination of 4, the row count, moves row 0 to the end, which restores a, b, c, d.
        QVERIFY(model.moveRow(QModelIndex(), 0, QModelIndex(), 4));
        QCOMPARE(paths(model), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(running.row(), 0);

        // Onto itself, or out of the list: nothing moves.
        QVERIFY(!model.moveRow(QModelIndex(), 1, QModelIndex(), 1));
        // Row 1 inserted before row 2 would end up where it already is, so the move is refused
        // just like a destination of 1. Destination 9 lies past the four rows. A row cannot serve
        // as a parent in this flat list.
        QVERIFY(!model.moveRow(QModelIndex(), 1, QModelIndex(), 2));
        QVERIFY(!model.moveRow(QModelIndex(), 1, QModelIndex(), 9));
        QVERIFY(!model.moveRow(model.index(0), 0, QModelIndex(), 2));
        // Still two signals: none of the refused moves emitted rowsMoved.
        QCOMPARE(moves.count(), 2);
        QCOMPARE(paths(model), (QStringList{"a", "b", "c", "d"}));
    }

    // pausedChanged fires only on a real change. The second setPaused(true) emits nothing, so
    // three calls give two signals, each carrying the new value.
    void pausedSignalled()
    {
        QueueModel model;
        QSignalSpy changes(&model, &QueueModel::pausedChanged);
        model.setPaused(true);
        model.setPaused(true);
        QVERIFY(model.paused());
        model.setPaused(false);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes[0].at(0).toBool(), true);
        QCOMPARE(changes[1].at(0).toBool(), false);
    }

    void storedAndRestored_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("going") << false;
        QTest::newRow("paused") << true;
    }
    // The queue holds an entry with a port, a user and an IP version, a paused entry, and a failed
    // entry whose message spans two lines. All of them must come back field by field from a second
    // QSettings reading the same file.
    void storedAndRestored()
    {
        QFETCH(bool, paused);
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("Brevoli.conf")), QSettings::IniFormat);
        QueueModel model;
        QueueEntry carols = download(QStringLiteral("reports/q1.ods"), EntryState::Waiting, 40960);
        carols.port = 8873;
        carols.user = QStringLiteral("carol");
        carols.ipversion = 6;
        model.append(carols);
        model.append(download(QStringLiteral("b.iso"), EntryState::Paused));
        model.append(download(QStringLiteral("c.iso")));
        model.markFailed(2, QStringLiteral("The server ended the connection.\nrsync said: closed"));
        model.setPaused(paused);
        model.save(settings);
        // Writes the settings to disk so that the second QSettings object on the same path reads
        // what save() wrote.
        settings.sync();

        QSettings stored(dir.filePath(QStringLiteral("Brevoli.conf")), QSettings::IniFormat);
        QueueModel restored;
        restored.restore(readQueue(stored), readQueuePaused(stored));
        QCOMPARE(fields(restored.entries()), fields(model.entries()));
        QCOMPARE(restored.paused(), paused);
        // The paused key is written only for a paused queue; a queue that is going leaves no such
        // key.
        QCOMPARE(stored.contains(settingskey::queuePaused), paused);
    }

    // A stored queue not restored is written behind this run's entries, held as it was stored.
    void unrestoredKeptBehind_data()
    {
        QTest::addColumn<bool>("unrestoredPaused");
        QTest::addColumn<bool>("paused");
        QTest::newRow("both going") << false << false;
        QTest::newRow("the kept queue paused") << true << false;
        QTest::newRow("this run paused") << false << true;
    }
    // The kept entries stay out of the model's rows, yet save() writes them after this run's
    // entries. The stored paused flag is set if either queue was paused.
    void unrestoredKeptBehind()
    {
        QFETCH(bool, unrestoredPaused);
        QFETCH(bool, paused);
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("Brevoli.conf")), QSettings::IniFormat);
        QueueModel model;
        model.keepUnrestored({download(QStringLiteral("old1")), download(QStringLiteral("old2"))}, unrestoredPaused);
        fill(&model, {"new"});
        model.setPaused(paused);
        QCOMPARE(paths(model), QStringList{"new"});
        model.save(settings);

        QStringList stored;
        for (const QueueEntry& entry : readQueue(settings))
            stored << entry.path;
        QCOMPARE(stored, (QStringList{"new", "old1", "old2"}));
        // Worked through: going and going stores false; a paused kept queue stores true; a paused
        // run also stores true.
        QCOMPARE(readQueuePaused(settings), paused || unrestoredPaused);
    }

    // A settings file as the version before the model wrote it, with a paused queue, a failed
    // entry, an upload, a login's download on another port, stored users and hidden modules:
    // restored as it was, and written back the same, byte for byte.
    void earlierVersionsFile()
    {
        // The fixture is copied into a temporary folder so that save() writes over the copy, never
        // the fixture.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Brevoli.conf"));
        const QString fixture = QStringLiteral(BREVOLI_SETTINGS_FIXTURES "/queue-v1.conf");
        QVERIFY(QFile::copy(fixture, path));
        QueueModel model;
        {
            // Opened in its own scope, so this reader is gone before the file is written again.
            QSettings settings(path, QSettings::IniFormat);
            model.restore(readQueue(settings), readQueuePaused(settings));
        }
        QVERIFY(model.paused());
        QCOMPARE(paths(model), (QStringList{"isos/debian.iso", "docs/manual.pdf", "incoming", "reports/q1.ods"}));
        QCOMPARE(model.entry(0).size, 123456789);
        QCOMPARE(model.entry(0).ipversion, 4);
        QCOMPARE(model.entry(1).state, EntryState::Failed);
        QCOMPARE(model.entry(1).failure,
                 QStringLiteral("The server ended the connection.\nrsync said: connection unexpectedly closed"));
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("Failed: docs/manual.pdf => mirror.example.org/pub"));
        QCOMPARE(model.entry(2).direction, TransferDirection::Upload);
        QCOMPARE(model.entry(2).localSource, QStringLiteral("/home/ann/photos"));
        QCOMPARE(model.entry(2).size, -1);
        QCOMPARE(model.entry(3).port, 8873u);
        QCOMPARE(model.entry(3).user, QStringLiteral("carol"));
        QVERIFY(model.entry(3).loginKnown);
        // The queue is paused, yet next() still returns row 0: the head waits, and the failed row
        // 1 comes after it.
        QCOMPARE(model.next(), 0);

        {
            QSettings settings(path, QSettings::IniFormat);
            // The scope ends the QSettings object, which writes its pending changes to the file
            // before the bytes are compared.
            model.save(settings);
        }
        // Any change in key names, key order or the way values are written makes the two files
        // differ here.
        QCOMPARE(fileBytes(path), fileBytes(fixture));
    }
};

QTEST_GUILESS_MAIN(QueueModelTest)
#include "tst_queuemodel.moc"
