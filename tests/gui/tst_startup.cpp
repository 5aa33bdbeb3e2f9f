// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up pieces that every part of the program leans on: the trace line, the
// warning box, the translation lookup and the program's own start-up trace.

#include "mainwindow.h"
#include "messages.h"
#include "queuerunner.h"
#include "testsupport.h"
#include "windowdriver.h"
#include "trace.h"
#include "translation.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace testsupport;
using namespace windowdriver;

// Both on one line, so that the expected line number is the trace's own.
static int traceFromHere(const QString& message) { const int line = __LINE__; TRACE(message); return line; }

// A member function, so the expected header shows the class-qualified signature, trailing const
// included.
struct Tracer {
    int traceFromMember(const QString& message) const { const int line = __LINE__; TRACE(message); return line; }
};

// Every log record with its level and category, for checks that go beyond the text.
struct LogRecord {
    QtMsgType type;
    QString category;
    bool hasContext;
    QString message;
};
// Filled by recordMessage only while it is installed, and cleared before each use, so records from
// earlier tests never count.
static QList<LogRecord> logRecords;
static void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // hasContext is true when any of file, function or a nonzero line is set, so false means all
    // three are empty or zero.
    logRecords.append({type, QString::fromUtf8(context.category), context.file || context.function || context.line,
                       message});
}

// Each test checks one start-up piece in process, except the two program runs, which start the
// built binary in an isolated environment and read its standard error.
class StartupTest : public QObject
{
    Q_OBJECT

private:
    // Path of the German test catalogue, fixed at build time.
    static QString translationFile() { return QStringLiteral(BREVOLI_TEST_TRANSLATION); }

    // The program's environment in a world of its own (HOME, XDG folders) on the offscreen platform.
    static QProcessEnvironment programWorld(const QTemporaryDir& world)
    {
        // Starts from the caller's environment so the rest, such as PATH, is kept, then points
        // home and each XDG folder into the temporary world.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = world.filePath(QString::fromLatin1(name));
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(name), path);
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Dropped so the host's logging settings cannot filter or reroute the trace lines the
        // tests read.
        environment.remove(QStringLiteral("QT_FORCE_STDERR_LOGGING"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        return environment;
    }

    // Runs the built program, as it stands in the build tree, until its trace (standard
    // error) holds `awaited` or a minute passes, then ends it; returns the trace.
    static QByteArray runProgramUntil(const QProcessEnvironment& environment, const QByteArray& awaited, bool* running)
    {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.setReadChannel(QProcess::StandardError); // where the trace lines go
        program.start(QStringLiteral(BREVOLI_BINARY), QStringList());
        // On a failed start the error text comes back as the trace, and *running keeps the value
        // the caller gave it.
        if (!program.waitForStarted(10000))
            return program.errorString().toUtf8();
        QByteArray errors;
        QElapsedTimer timer;
        timer.start();
        // The whole accumulated buffer is searched each round, so an awaited text split across two
        // reads is still found; the loop also stops when the program exits or after a minute.
        while (!errors.contains(awaited) && program.state() == QProcess::Running && timer.elapsed() < 60000)
            if (program.waitForReadyRead(1000))
                errors += program.readAllStandardError();
        *running = program.state() == QProcess::Running;
        // running was taken before this, so callers learn whether the program was still up; kill
        // follows only if terminate has not ended it within ten seconds, and output written after
        // the last read is appended.
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
        return errors + program.readAllStandardError();
    }

private slots:
    void initTestCase() { nameApplication(); }
    void cleanup() { clearQuitRequest(); }

    void traceLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "Initialization of widgets";
        QTest::newRow("empty: header and one space") << "";
        QTest::newRow("operation and what it does") << "populateList() => Populating list of services";
        QTest::newRow("not a format string") << "100% done %s %d %n";
        QTest::newRow("non-ASCII kept") << QString::fromUtf8("Grüße aus Köln – ☃");
        QTest::newRow("several lines") << "line one\nline two";
    }
    // Each message is traced once from a free function and once from a member; each header holds
    // the file's base name, the full signature and the line, then " - " and the message unchanged,
    // so percent signs and newlines pass through as text.
    void traceLine()
    {
        QFETCH(QString, message);
        TraceCapture capture;
        // Each helper returns the line where it traces, so the expected text does not hard-code
        // numbers.
        const int line = traceFromHere(message);
        const int memberLine = Tracer().traceFromMember(message);
        const QStringList expected{
            QStringLiteral("tst_startup.cpp->int traceFromHere(const QString&): %1 - ").arg(line) + message,
            QStringLiteral("tst_startup.cpp->int Tracer::traceFromMember(const QString&) const: %1 - ").arg(memberLine)
                + message};
        QCOMPARE(capture.lines(), expected);
    }

    void traceIsAnInfoRecordWithoutContext()
    {
        logRecords.clear();
        // The handler is installed only around the one call and restored before any check, so
        // later output goes back to the usual handler.
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        CurrentRun record;
        record.clear();
        qInstallMessageHandler(previous);
        // clear() must trace exactly once, as an info message in the default category with no
        // file, function or line attached.
        QCOMPARE(logRecords.size(), 1);
        const LogRecord& record0 = logRecords.first();
        QCOMPARE(record0.type, QtInfoMsg);
        QCOMPARE(record0.category, QString("default"));
        QVERIFY(!record0.hasContext);
        // The line number is matched as any digits, so edits above the trace in queuerunner.cpp do
        // not break this.
        QVERIFY2(QRegularExpression(QStringLiteral(
                     "^queuerunner\\.cpp->void CurrentRun::clear\\(\\): \\d+ - clear\\(\\) => clear object 'downloading'$"))
                     .match(record0.message)
                     .hasMatch(),
                 qPrintable(record0.message));
    }

    void warningBox_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "No save folder was chosen";
    }
    // The queued answer inspects the box while it is shown and clicks Ok, which lets warning()
    // return; inspected proves the box really appeared.
    void warningBox()
    {
        QFETCH(QString, message);
        DialogAnswerer answerer;
        bool inspected = false;
        answerer.queue([&](QWidget* dialog) {
            auto box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            inspected = true;
            QCOMPARE(box->windowTitle(), QString("Brevoli"));
            QCOMPARE(box->text(), message);
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->parentWidget(), nullptr);
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
            box->button(QMessageBox::Ok)->click();
        });
        TraceCapture capture;
        warning(message);
        QVERIFY(inspected);
        QVERIFY(answerer.unexpected().isEmpty());
        // The box traces nothing (the platform may log notes of its own).
        QVERIFY2(capture.lines().filter(QStringLiteral(".cpp->")).isEmpty(), qPrintable(capture.lines().join('|')));
    }

    // Where a translation file sits relative to the base folder, and whether the
    // lookup for de_DE finds it.
    void translationLookup_data()
    {
        // Only the four rows under de_DE/LC_MESSAGES naming this program with the language, the
        // full locale, no locale or no .qm suffix are found; a bare language folder or a file
        // outside LC_MESSAGES is not.
        QTest::addColumn<QString>("placement");
        QTest::addColumn<bool>("found");
        QTest::newRow("language only") << "de_DE/LC_MESSAGES/Brevoli_de.qm" << true;
        QTest::newRow("full locale") << "de_DE/LC_MESSAGES/Brevoli_de_DE.qm" << true;
        QTest::newRow("application name only") << "de_DE/LC_MESSAGES/Brevoli.qm" << true;
        QTest::newRow("without suffix") << "de_DE/LC_MESSAGES/Brevoli_de" << true;
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("other language") << "de_DE/LC_MESSAGES/Brevoli_fr.qm" << false;
        QTest::newRow("other program") << "de_DE/LC_MESSAGES/Other_de.qm" << false;
        QTest::newRow("language folder") << "de/LC_MESSAGES/Brevoli_de.qm" << false;
        QTest::newRow("outside LC_MESSAGES") << "de_DE/Brevoli_de.qm" << false;
    }
    void translationLookup()
    {
        QFETCH(QString, placement);
        QFETCH(bool, found);
        QTemporaryDir base;
        if (!placement.isEmpty()) {
            const QString target = base.filePath(placement);
            QVERIFY(QDir().mkpath(QFileInfo(target).path()));
            QVERIFY(QFile::copy(translationFile(), target));
        }
        QTranslator translator;
        // The base is passed with a trailing slash; the result must match the row, and "Download"
        // translates only when a catalogue loaded.
        QCOMPARE(loadTranslation(translator, QStringLiteral("de_DE"), base.path() + '/'), found);
        QCOMPARE(translator.translate("MainWindow", "Download"), found ? QString("Herunterladen") : QString());
    }

    // The installed catalogue wins; without one, the catalogue built into the program
    // answers. The fixture leaves "Exit" untranslated, the built-in catalogues do not.
    void programTranslationLookup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("exitText");
        // With the fixture installed "Exit" stays untranslated, while the built-in German would
        // give "Beenden", so an empty text proves the installed catalogue won.
        QTest::newRow("installed German first") << "de_DE" << true << true << QString();
        QTest::newRow("built-in German") << "de_DE" << false << true << "Beenden";
        // de_AT has no catalogue of its own and still gets the built-in German.
        QTest::newRow("built-in German, other territory") << "de_AT" << false << true << "Beenden";
        QTest::newRow("built-in French") << "fr_FR" << false << true << "Quitter";
        // English and C find nothing, so the lookup reports false and "Exit" has no translation.
        QTest::newRow("English: none") << "en_US" << false << false << QString();
        QTest::newRow("C locale: none") << "C" << false << false << QString();
    }
    void programTranslationLookup()
    {
        QFETCH(QString, locale);
        QFETCH(bool, installed);
        QFETCH(bool, found);
        QFETCH(QString, exitText);
        QTemporaryDir base;
        if (installed) {
            QVERIFY(QDir().mkpath(base.filePath(locale + "/LC_MESSAGES")));
            // The file is named for German whatever the locale; only the de_DE row installs it.
            QVERIFY(QFile::copy(translationFile(), base.filePath(locale + "/LC_MESSAGES/Brevoli_de.qm")));
        }
        QTranslator translator;
        QCOMPARE(loadProgramTranslation(translator, locale, base.path() + '/'), found);
        QCOMPARE(translator.translate("MainWindow", "Exit"), exitText);
    }

    void installedTranslationReachesTheWindow()
    {
        QTemporaryDir base;
        QVERIFY(QDir().mkpath(base.filePath("de_DE/LC_MESSAGES")));
        QVERIFY(QFile::copy(translationFile(), base.filePath("de_DE/LC_MESSAGES/Brevoli_de.qm")));
        QTranslator translator;
        QVERIFY(loadTranslation(translator, QStringLiteral("de_DE"), base.path() + '/'));
        // Installed before the window is built, so the form picks up the German texts; removed
        // only after the window's block ends, since the translator is a local.
        QCoreApplication::installTranslator(&translator);
        DialogAnswerer answerer;
        {
            MainWindow window;
            QCOMPARE(formOf(window).actionDownload->text(), QString("Herunterladen"));
            QVERIFY(formOf(window).treeWidget->actions().contains(formOf(window).actionDownload));
            QCOMPARE(formOf(window).actionExit->text(), QString("Exit")); // untranslated texts stay English
        }
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The program itself, on an empty store: its start-up trace comes once the window
    // is built and the first listing is done.
    void programTracesItsStart()
    {
        QTemporaryDir world;
        QProcessEnvironment environment = programWorld(world);
        // The C locale loads no catalogue, as the C row above shows, so the trace lines compare as
        // plain English.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));

        const QString startLine = QStringLiteral("main.cpp->int main(int, char**): 30 - Brevoli begining");
        bool running = false;
        const QByteArray errors = runProgramUntil(environment, startLine.toUtf8(), &running);
        // False means the program exited before the start line appeared or the minute ran out.
        QVERIFY2(running, "the program ended by itself");

        const QStringList lines = QString::fromUtf8(errors).split('\n');
        const int start = lines.indexOf(startLine);
        QVERIFY2(start >= 0, errors.constData());
        // Any line holding "Brevoli begining" counts, so the start is traced exactly once.
        QCOMPARE(lines.filter(QStringLiteral("Brevoli begining")).size(), 1);
        // Index of the first line ending with the text, or -1; endsWith is used because each line
        // begins with its file, function and line header.
        auto lineOf = [&lines](const QString& text) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].endsWith(text))
                    return i;
            return -1;
        };
        const int constructed = lineOf(QStringLiteral(" - No previous server, so setting only default port"));
        const int listed = lineOf(QStringLiteral(" - listServices finished"));
        // Both the constructor's note about a missing previous server and the end of the first
        // listing must come before the start line.
        QVERIFY2(constructed >= 0 && constructed < start, errors.constData());
        QVERIFY2(listed >= 0 && listed < start, errors.constData());
    }

    // Run where it was built, with nothing installed, the program speaks the desktop's
    // language: the box of a server that does not answer, from the settings of a last run.
    void programFromTheBuildTreeSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "fr_FR" << "fr";
        QTest::newRow("German") << "de_DE" << "de";
    }
    void programFromTheBuildTreeSpeaksTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        // A catalogue under /usr/share/locale would be found before the built-in one, so the test
        // fails early if one exists.
        QVERIFY2(!QFileInfo::exists("/usr/share/locale/" + locale + "/LC_MESSAGES/Brevoli_" + language + ".qm"),
                 "an installed catalogue would answer instead");
        QTranslator shipped;
        // The label must really differ from English in the build-tree catalogue, or a match below
        // would prove nothing.
        QVERIFY(shipped.load(QStringLiteral(BREVOLI_QM_DIR "/Brevoli_") + language));
        const QString label = shipped.translate("QTranslator", "Rsync error:\n");
        QVERIFY(!label.isEmpty() && label != "Rsync error:\n");

        quint16 closedPort = 0;
        {
            // The listener takes a free local port and closes it when the block ends, leaving a
            // port nobody is listening on for the stored server.
            QTcpServer listener;
            QVERIFY(listener.listen(QHostAddress::LocalHost));
            closedPort = listener.serverPort();
        }
        QTemporaryDir world;
        QProcessEnvironment environment = programWorld(world);
        {
            // Written into the config file under the world's XDG_CONFIG_HOME; the block ends
            // before the program starts so the settings reach the disk first.
            QSettings stored(world.filePath("XDG_CONFIG_HOME/Brevoli/Brevoli.conf"), QSettings::IniFormat);
            stored.setValue("connexion/lastServer", "127.0.0.1");
            stored.setValue("connexion/lastPort", QString::number(closedPort));
        }
        // Host locale variables are dropped so LANG and LANGUAGE alone choose the language.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANG"), locale + QStringLiteral(".UTF-8"));
        environment.insert(QStringLiteral("LANGUAGE"), locale);

        // The program traces the box text with newlines turned into spaces, so the translated
        // "Rsync error:\n" is awaited as its text followed by a space.
        const QByteArray box = (QStringLiteral("Message box => ") + QString(label).replace('\n', ' ')).toUtf8();
        bool running = false;
        const QByteArray errors = runProgramUntil(environment, box, &running);
        QVERIFY2(running, "the program ended by itself");
        QVERIFY2(errors.contains(box), errors.constData());
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
