// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Replays every seed of the fuzz corpora (fuzz/corpus/<parser>/) through the fuzz checks,
// so that real rsync and dig output and every input a fuzzer once failed on stay covered.
// A broken property aborts the test with the check's message on stderr.
#include "fuzzers.h"

#include <QtTest>

class FuzzSeedsTest : public QObject
{
    Q_OBJECT
    static QDir corpus(const char* parser) { return QDir(QStringLiteral(BREVOLI_FUZZ_CORPUS "/") + parser); }

private slots:
    void everyParserHasSeeds()
    {
        for (const fuzz::Target& target : fuzz::targets())
            QVERIFY2(!corpus(target.name).entryList(QDir::Files).isEmpty(), target.name);
    }

    void seeds_data()
    {
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QString>("seed");
        for (const fuzz::Target& target : fuzz::targets()) {
            const QDir folder = corpus(target.name);
            for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
                QTest::addRow("%s/%s", target.name, qPrintable(file))
                    << QString::fromLatin1(target.name) << folder.filePath(file);
        }
    }
    void seeds()
    {
        QFETCH(QString, parser);
        QFETCH(QString, seed);
        QFile file(seed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const fuzz::Check check = fuzz::target(parser.toLatin1().constData());
        QVERIFY(check);
        // A broken property aborts at once: this line names the seed in the log.
        qInfo("replaying %s", qPrintable(seed));
        check(file.readAll());
    }
};

QTEST_GUILESS_MAIN(FuzzSeedsTest)
#include "tst_fuzzseeds.moc"
