// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// What a failed transfer's end means, told from what rsync and the daemon really printed:
// the seeds of the fuzz corpus transfer_end/, each captured from the real rsync run against
// a fixture daemon (a module read only, write only or gone, a file deleted or unreadable on
// the server, a local source gone, a full disk on either side).

#include "coresupport.h"
#include "transferend.h"

#include <QtTest>

class TransferEndTest : public QObject
{
    Q_OBJECT

    static QByteArray captured(const QString& name)
    {
        return testsupport::fileContents(QStringLiteral(BREVOLI_FUZZ_CORPUS "/transfer_end/") + name);
    }

private slots:
    void endOfFailure_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("module");
        // The save folder of a download; none for an upload.
        QTest::addColumn<QString>("saveFolder");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("kind");
        // The plain words of a failure no retry can mend.
        QTest::addColumn<QString>("reason");
        const QString upload;
        const QString save = QStringLiteral("/tmp/i38c-cap/save");
        const int forGood = TransferEnd::FailedForGood;
        QTest::newRow("upload into a read-only module")
            << "module-read-only" << 1 << "incoming" << upload << false << forGood
            << "The module incoming on 127.0.0.1 does not take uploads (read only).";
        QTest::newRow("download from a write-only module")
            << "module-write-only" << 1 << "drop" << save << false << forGood
            << "The module drop on 127.0.0.1 does not give out files (write only).";
        QTest::newRow("module gone from the daemon")
            << "unknown-module" << 5 << "nosuch" << save << false << forGood
            << "The server 127.0.0.1 has no module nosuch.";
        QTest::newRow("local source deleted before its upload")
            << "local-source-gone" << 23 << "drop" << upload << false << forGood
            << "This computer no longer has /tmp/i38c-cap/local/gone.txt.";
        QTest::newRow("file deleted on the server after listing")
            << "deleted-on-server" << 23 << "pub" << save << false << forGood
            << "The server no longer has docs/gone.txt.";
        QTest::newRow("file the daemon cannot read")
            << "unreadable-file" << 23 << "pub" << save << false << forGood
            << "The server cannot read noread.txt: permission denied.";
        QTest::newRow("folder the daemon cannot read")
            << "unreadable-folder" << 23 << "pub" << save << true << forGood
            << "The server cannot read locked: permission denied.";
        QTest::newRow("module full")
            << "no-space-on-server" << 11 << "tiny" << upload << false << forGood
            << "The module tiny on 127.0.0.1 has no space left.";
        QTest::newRow("save folder full")
            << "no-space-in-save-folder" << 11 << "pub" << QStringLiteral("/tmp/i38c-cap/tinysave") << false << forGood
            << "The save folder /tmp/i38c-cap/tinysave has no space left.";
        // What another attempt may mend is asked about as before.
        QTest::newRow("nothing listens") << "connection-refused" << 10 << "pub" << save << false
                                         << int(TransferEnd::Failed) << QString();
        QTest::newRow("daemon busy") << "max-connections" << 5 << "pub" << save << false
                                     << int(TransferEnd::Failed) << QString();
        QTest::newRow("several files of a folder unreadable")
            << "files-not-sent" << 23 << "pub" << save << true << int(TransferEnd::Failed) << QString();
        QTest::newRow("login refused") << "auth-failed" << 5 << "priv" << save << false
                                       << int(TransferEnd::AskLogin) << QString();
        QTest::newRow("option refused") << "refused-xattrs" << 10 << "pub" << save << false
                                        << int(TransferEnd::RunAgainWithoutOption) << QString();
    }
    void endOfFailure()
    {
        QFETCH(QString, seed);
        QFETCH(int, exitCode);
        QFETCH(QString, module);
        QFETCH(QString, saveFolder);
        QFETCH(bool, folder);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const QByteArray errors = captured(seed);
        QVERIFY2(errors.contains("rsync"), qPrintable(seed));
        TransferFacts facts;
        facts.exitCode = exitCode;
        facts.said = rsyncComplaint(errors);
        if (folder)
            facts.missing = missingFiles(errors);
        facts.server = QStringLiteral("127.0.0.1");
        facts.module = module;
        facts.saveFolder = saveFolder;
        const TransferEnd end = classifyTransferEnd(facts);
        QCOMPARE(int(end.kind), kind);
        if (kind != TransferEnd::RunAgainWithoutOption)
            QCOMPARE(int(end.notice), int(TransferEnd::FailedNotice));
        if (kind == TransferEnd::FailedForGood)
            QCOMPARE(end.reason, reason);
    }

    // A stop is a stop, whatever rsync said before it.
    void stoppedIsNoFailure()
    {
        TransferFacts facts;
        facts.exitCode = 20;
        facts.stop = StopReason::User;
        facts.said = rsyncComplaint(captured(QStringLiteral("deleted-on-server")));
        facts.module = QStringLiteral("pub");
        QCOMPARE(int(classifyTransferEnd(facts).kind), int(TransferEnd::Stopped));
    }
};

QTEST_GUILESS_MAIN(TransferEndTest)
#include "tst_transferend.moc"
