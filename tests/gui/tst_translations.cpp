// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The shipped French and German catalogues: each compiled file answers for every
// translation context, every entry keeps the shape of its English source, and with a
// catalogue installed the window, its dialogs and rsync's error boxes speak its language.

#include "complaint.h"
#include "mainwindow.h"
#include "progresstext.h"
#include "testsupport.h"
#include "translationsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QDateTime>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTranslator>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>

using namespace testsupport;
using namespace windowdriver;

namespace {

// Puts the language code between the build-time directory prefix and the .ts suffix, so "de" gives
// the German source catalogue that sits next to the compiled one.
QString sourceCatalogue(const QString& language)
{
    return QStringLiteral(BREVOLI_TS_DIR "/Brevoli_") + language + QStringLiteral(".ts");
}

// One message of a source catalogue, together with the context it sits under. finished stays true
// unless the translation element carries a type attribute.
struct Entry {
    QString context;
    QString source;
    QString translation;
    bool finished = true;
};

// Streams the XML instead of building a tree. It relies on the catalogue's order: a context's name
// comes before its messages, and each message's source and translation come after the message
// element that holds them. A file that cannot be opened yields an empty list, which the caller's
// size check then rejects.
QList<Entry> readSourceCatalogue(const QString& path)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    // The current context is carried over from one message to the next until the next name element
    // replaces it.
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Each message element starts a fresh entry, so the source and translation read after
            // it fill in the last entry.
            entries.append({context, QString(), QString(), true});
        } else if (xml.name() == QLatin1String("source")) {
            entries.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Qt Linguist marks unfinished or dropped entries with a type attribute, and any
            // non-empty type counts as not finished. The attributes are read before
            // readElementText because that call moves the reader past the start element.
            entries.last().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            entries.last().translation = xml.readElementText();
        }
    }
    return entries;
}

// Gathers what the window, its settings dialog and the about box display. It is called once for an
// English window and once for a translated one, so the two lists can be compared.
QList<Shown> shownTextsOf(MainWindow& window)
{
    return shownTexts({&window, settingsOf(window).dialog, aboutBox()});
}

// Returns every full match of the pattern, sorted so that a reordering by a language does not
// matter. Duplicates are kept. For example, "%1 of %2" and "%2 sur %1" both give {"%1", "%2"}, but
// a source that uses %1 twice needs a translation that also uses it twice.
QStringList matches(const QString& pattern, const QString& text)
{
    QStringList found;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    std::sort(found.begin(), found.end());
    return found;
}

// The buttons of the tool bar that do not fit a new window of the default size.
QStringList overflowingToolBarButtons()
{
    // Created before the window, so that any dialog the window raises while it is built and shown
    // is answered.
    DialogAnswerer answerer;
    MainWindow window;
    window.show();
    QStringList hidden;
    // A window that never appears returns a one-item list naming the failure, so the failure text
    // shows up in the caller's message.
    if (!QTest::qWaitForWindowExposed(&window))
        return {QStringLiteral("window never shown")};
    // A tool bar action whose widget is hidden is one the tool bar has pushed into its extension
    // menu. Its icon text is what names it in the result.
    for (QAction* action : formOf(window).toolBar->actions())
        if (!formOf(window).toolBar->widgetForAction(action)->isVisible())
            hidden << action->iconText();
    return hidden;
}

// Lists a module of the local daemon into the window, as choosing it does.
void showModule(MainWindow& window, quint16 port, const QString& module)
{
    // Points the window at the module on the local daemon, then lists it directly instead of going
    // through a click.
    setBrowsedModule(window, localhost(), port, module);
    remoteTreeOf(window)->listModule();
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test function.
    void initTestCase() { nameApplication(); }
    // Runs after every test row, so that a quit asked for by one row cannot end the next row's
    // window.
    void cleanup() { clearQuitRequest(); }

    // Each sample becomes two rows, one French and one German. A row is named by its context and
    // the first 30 characters of its source, simplified so that line feeds do not break the row
    // name.
    void sampleOfEveryContext_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        const struct {
            const char* context;
            const char* source;
            const char* fr;
            const char* de;
        } samples[] = {
            {"MainWindow", "Download", "Télécharger", "Herunterladen"},
            {"MainWindow", "Settings", "Paramètres", "Einstellungen"},
            {"MainWindow", "Dir", "Dossier", "Ordner"},
            {"MainWindow", "\nDo you want to retry?", "\nVoulez-vous réessayer\u202f?", "\nMöchten Sie es erneut versuchen?"},
            // Only No deletes the partial file: Cancel, the default, keeps it.
            {"MainWindow",
             "File is partially downloaded. Do you want to resume download ? if no, the file will be deleted from "
             "destination directory",
             "Le fichier est partiellement téléchargé. Voulez-vous reprendre le téléchargement\u202f? Si vous "
             "répondez «\u00a0Non\u00a0», le fichier sera supprimé du dossier de destination.",
             "Die Datei wurde teilweise heruntergeladen. Möchten Sie den Download fortsetzen? Wenn Sie „Nein“ "
             "wählen, wird die Datei aus dem Zielordner gelöscht."},
            {"MainWindow", "KB", "ko", "kB"},
            {"MainWindow",
             "No save folder was chosen for %1, so the interrupted downloads were not restored. They will be offered "
             "again at the next start.",
             "Aucun dossier d'enregistrement n'a été choisi pour %1, les téléchargements interrompus n'ont donc pas "
             "été restaurés. Ils vous seront proposés de nouveau au prochain démarrage.",
             "Für %1 wurde kein Speicherordner gewählt, daher wurden die unterbrochenen Downloads nicht "
             "wiederhergestellt. Sie werden beim nächsten Start erneut angeboten."},
            {"Configuration", "Configuration", "Paramètres", "Einstellungen"},
            {"Configuration", "Bandwidth limit", "Limite de bande passante", "Bandbreitenbegrenzung"},
            {"Configuration", "Auto save download queue", "Enregistrer automatiquement la file de téléchargement",
             "Download-Warteschlange automatisch speichern"},
            {"windowAbout", "About Brevoli", "À propos de Brevoli", "Über Brevoli"},
            {"QTranslator", "Rsync error:\n", "Erreur rsync\u00a0:\n", "rsync-Fehler:\n"},
            {"QTranslator", "Received SIGUSR1 or SIGINT. The rsync process was interrupted by a signal.",
             "SIGUSR1 ou SIGINT reçu. Le processus rsync a été interrompu par un signal.",
             "SIGUSR1 oder SIGINT empfangen. Der rsync-Prozess wurde durch ein Signal unterbrochen."},
            {"QTranslator", "The server ended the transfer or the connection to it was lost.",
             "Le serveur a mis fin au transfert ou la connexion avec lui a été perdue.",
             "Der Server hat die Übertragung beendet, oder die Verbindung zu ihm ging verloren."},
            {"QueueItem", "Failed: %1", "Échec\u00a0: %1", "Fehlgeschlagen: %1"},
        };
        // The sources and translations are written as UTF-8 literals and decoded here, so accented
        // letters and the no-break spaces reach the comparison intact.
        for (const auto& sample : samples) {
            const QString source = QString::fromUtf8(sample.source);
            QTest::addRow("fr %s: %s", sample.context, qPrintable(source.left(30).simplified()))
                << "fr" << sample.context << source << QString::fromUtf8(sample.fr);
            QTest::addRow("de %s: %s", sample.context, qPrintable(source.left(30).simplified()))
                << "de" << sample.context << source << QString::fromUtf8(sample.de);
        }
    }
    // Loads the compiled catalogue into a local translator without installing it, and asks for one
    // context and source. QTranslator::translate returns an empty string for an entry it does not
    // hold, so a missing entry fails the comparison instead of falling back to the English text.
    void sampleOfEveryContext()
    {
        QFETCH(QString, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QTranslator translator;
        // On failure, the message names the path that could not be loaded.
        QVERIFY2(translator.load(compiledCatalogue(language)), qPrintable(compiledCatalogue(language)));
        // translate takes bytes, so the context and source go in as UTF-8, which keeps non-ASCII
        // sources findable.
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
    }

    // Every entry: finished, compiled into the catalogue as written, and of the same shape
    // as its source: placeholders, line feeds, edge blanks, markup and mnemonics.
    void everyEntryKeepsItsShape_data()
    {
        // The rows come from the XML source catalogues, not from the compiled files. This lets the
        // test check that both agree.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("finished");
        // The braced list holds C strings, and each one is turned into a QString as the loop takes
        // it.
        for (const QString language : {"fr", "de"}) {
            const QList<Entry> entries = readSourceCatalogue(sourceCatalogue(language));
            // The guard catches a source catalogue that is missing or unreadable;
            // readSourceCatalogue returns an empty list in that case, and the loop would then add
            // no rows at all.
            QVERIFY2(entries.size() > 50, qPrintable(sourceCatalogue(language)));
            // The running index keeps row names unique when two sources share their first 30
            // characters.
            int index = 0;
            for (const Entry& entry : entries)
                QTest::addRow("%s %d: %s", qPrintable(language), index++, qPrintable(entry.source.left(30).simplified()))
                    << language << entry.context << entry.source << entry.translation << entry.finished;
        }
    }
    // Each row checks, in order: the entry is finished and not empty; the compiled file gives back
    // exactly the text of the source catalogue, which catches a stale compiled file; and the
    // translation matches the source in shape.
    void everyEntryKeepsItsShape()
    {
        QFETCH(QString, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(bool, finished);
        QVERIFY(finished);
        QVERIFY(!translation.isEmpty());
        QTranslator translator;
        QVERIFY(translator.load(compiledCatalogue(language)));
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), translation);

        // Placeholders %1, %2 … and %p are compared as sorted lists. So "%1 of %2" may become "%2
        // de %1", but a translation that drops %2 fails.
        QCOMPARE(matches(QStringLiteral("%(\\d+|p)"), translation), matches(QStringLiteral("%(\\d+|p)"), source));
        // Together with the edge checks below, this keeps the same number of line feeds, and any
        // leading or trailing line feed or blank, that the code building the message may rely on.
        QCOMPARE(translation.count('\n'), source.count('\n'));
        QCOMPARE(translation.startsWith('\n'), source.startsWith('\n'));
        QCOMPARE(translation.endsWith('\n'), source.endsWith('\n'));
        QCOMPARE(translation.startsWith(' '), source.startsWith(' '));
        QCOMPARE(translation.endsWith(' '), source.endsWith(' '));
        // Only lowercase tags without attributes are matched, such as <b> or </p>. Each opening
        // and closing tag of the source must appear in the translation.
        QCOMPARE(matches(QStringLiteral("</?[a-z0-9]+>"), translation), matches(QStringLiteral("</?[a-z0-9]+>"), source));
        // Every ampersand counts, so a translation must keep as many mnemonic markers as its
        // source, as "&File" does when it becomes "&Fichier".
        QCOMPARE(translation.count('&'), source.count('&'));
    }

    // The window and its two dialogs, built once in English and once with the catalogue:
    // a text that is the same in both is either kept on purpose or escapes translation.
    void windowAndDialogsSpeakTheLanguage_data()
    {
        // Each row carries the texts expected from the translated window: the settings action, the
        // first header of the tree, and the about box's title and lines.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("settingsAction");
        QTest::addColumn<QString>("pathHeader");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<QStringList>("aboutLines");
        QTest::newRow("fr") << "fr" << QString::fromUtf8("Paramètres") << "Chemin" << QString::fromUtf8("À propos de Brevoli")
                            << QStringList{QString::fromUtf8("Auteur\u00a0: L'équipe Brevoli"),
                                           QString::fromUtf8("Code source\u00a0: le suivi des tickets du projet Brevoli")};
        QTest::newRow("de") << "de" << "Einstellungen" << "Pfad" << QString::fromUtf8("Über Brevoli")
                            << QStringList{"Autor: Das Brevoli-Team",
                                           "Quellcode: der Issue-Tracker des Brevoli-Projekts"};
    }
    // The English window is built in its own block, so it is gone before the catalogue is
    // installed and the translated window is built.
    void windowAndDialogsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, settingsAction);
        QFETCH(QString, pathHeader);
        QFETCH(QString, aboutTitle);
        QFETCH(QStringList, aboutLines);
        DialogAnswerer answerer;
        QList<Shown> english;
        {
            MainWindow window;
            english = shownTextsOf(window);
        }
        // Clears any quit request left by the English window before the second window is built.
        clearQuitRequest();

        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());
        MainWindow window;
        // The failure message lists every escaped text, one per line.
        const QStringList escaped = escapedTexts(english, shownTextsOf(window), catalogue.translator());
        QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join('\n')));

        QCOMPARE(formOf(window).action_Settings->text(), settingsAction);
        QCOMPARE(formOf(window).treeWidget->headerItem()->text(0), pathHeader);
        QCOMPARE(aboutBox()->windowTitle(), aboutTitle);
        // Raw: the plain text would turn no-break spaces into ordinary ones.
        const QString about = aboutBox()->findChild<QTextEdit*>("TextAbout")->document()->toRawText();
        for (const QString& line : aboutLines)
            QVERIFY2(about.contains(line), qPrintable(about));
        // Only the address and the names of the program and its licence stay as they are.
        for (const char* english : {"The Brevoli team", "issue tracker", "Author", "Source code"})
            QVERIFY2(!about.contains(QLatin1String(english)), qPrintable(about));
        // No dialog appeared that the answerer had not been told to expect.
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // rsync's failures reach the user in the language: an exit code's text, the process
    // text when rsync cannot even start, and the label of what the daemon said.
    void rsyncErrorBoxSpeaksTheLanguage_data()
    {
        // Each command is run for real, and its exit code and standard error are handed to the
        // window as rsync's would be.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("expected");
        const QStringList exitTen{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exit 10")};
        // A program path that does not exist, so QProcess fails to start it at all. The expected
        // text is the one for rsync that cannot be started.
        const QStringList missing{QStringLiteral("/nonexistent/rsync")};
        QTest::newRow("fr, exit code 10")
            << "fr" << exitTen
            << QString::fromUtf8("Erreur rsync\u00a0:\nErreur d'E/S sur le socket. Une erreur s'est produite lors des "
                                 "entrées/sorties sur le socket.");
        QTest::newRow("de, exit code 10")
            << "de" << exitTen
            << QString::fromUtf8("rsync-Fehler:\nFehler bei der Socket-Ein-/Ausgabe. Bei der Ein-/Ausgabe über den "
                                 "Socket ist ein Fehler aufgetreten.");
        QTest::newRow("fr, rsync missing")
            << "fr" << missing
            << QString::fromUtf8("Erreur rsync\u00a0:\nrsync n'a pas pu être lancé\u00a0: il est absent ou ne peut pas "
                                 "être exécuté.");
        QTest::newRow("de, rsync missing")
            << "de" << missing
            << QString::fromUtf8("rsync-Fehler:\nrsync konnte nicht gestartet werden: Es fehlt oder kann nicht "
                                 "ausgeführt werden.");
        // The daemon's words stay as they came, after a label in the language.
        const QStringList busy{QStringLiteral("sh"), QStringLiteral("-c"),
                               QStringLiteral("echo '@ERROR: max connections (1) reached -- try again later' >&2; exit 5")};
        QTest::newRow("fr, the daemon's words")
            << "fr" << busy
            << QString::fromUtf8("Erreur rsync\u00a0:\nErreur au démarrage du protocole client-serveur.\nLe serveur a "
                                 "répondu\u00a0: max connections (1) reached -- try again later");
        QTest::newRow("de, the daemon's words")
            << "de" << busy
            << QString::fromUtf8("rsync-Fehler:\nFehler beim Starten des Client-Server-Protokolls.\nDer Server meldet: "
                                 "max connections (1) reached -- try again later");
    }
    // The catalogue is installed before the window is built, so the window's own texts are
    // translated too.
    void rsyncErrorBoxSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, command);
        QFETCH(QString, expected);
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());
        DialogAnswerer answerer;
        MainWindow window;
        QProcess process;
        // The first element is the program and the rest are its arguments. The process runs to its
        // end before the window sees it.
        process.start(command.first(), command.mid(1));
        process.waitForFinished();
        // The answer is queued before the call, because the message box is modal and would
        // otherwise block inside testRsyncReturn.
        answerer.clickButton(QMessageBox::Ok);
        // The complaint is parsed from the process's standard error before the call, and the call
        // must report true.
        QVERIFY(window.testRsyncReturn(&process, rsyncComplaint(process.readAllStandardError())));
        // As the comparison shows, the answerer records each box as its title, a line feed, the
        // message and a final line feed. Exactly one box is expected.
        QCOMPARE(answerer.seen(), QStringList{QStringLiteral("Brevoli\n") + expected + '\n'});
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // What rsync printed (captured from rsync 3.5 on a machine of this kind), told in the
    // user's terms first; rsync's words follow in the box as they came.
    void failureCauseSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("saveFolder");
        QTest::addColumn<QString>("expected");
        // The summary line rsync ends with. Most of the outputs below put a line naming the cause
        // in front of it.
        const QByteArray socket10 = "rsync error: error in socket IO (code 10) at clientserver.c(165) [Receiver=3.5.0]\n";
        const QByteArray closedPort =
            "rsync: [Receiver] failed to connect to 127.0.0.1 (127.0.0.1): Connection refused (111)\n" + socket10;
        const QByteArray unknownName = "rsync: getaddrinfo: nosuch.invalid 873: Name or service not known\n" + socket10;
        const QByteArray readOnly = "rsync: [receiver] mkstemp \"/srv/dl/.big.iso.Vuf7Ze\" failed: Permission denied "
                                    "(13)\nrsync error: some files/attrs were not transferred (see previous errors) "
                                    "(code 23) at main.c(1956) [generator=3.5.0]\n";
        const QByteArray refusedFolder = "rsync: [Receiver] mkdir \"/srv/dl\" failed: Permission denied (13)\n"
                                         "rsync error: error in file IO (code 11) at main.c(808) [Receiver=3.5.0]\n";
        const QByteArray vanishedFolder = "rsync: [Receiver] mkdir \"/srv/dl\" failed: No such file or directory (2)\n"
                                          "rsync error: error in file IO (code 11) at main.c(808) [Receiver=3.5.0]\n";
        const QByteArray notAFolder = "rsync: [Receiver] ERROR: cannot stat destination \"/srv/dl/\": Not a directory "
                                      "(20)\nrsync error: errors selecting input/output files, dirs (code 3) at "
                                      "main.c(789) [Receiver=3.5.0]\n";
        const QByteArray sentOff = "rsync: [sender] send_files failed to open \"/big.iso\" (in pub): Permission denied "
                                   "(13)\nrsync error: some files/attrs were not transferred (see previous errors) "
                                   "(code 23) at main.c(1956) [generator=3.5.0]\n";
        const QByteArray authFailed = "@ERROR: auth failed on module priv\nrsync error: error starting client-server "
                                      "protocol (code 5) at main.c(1954) [Receiver=3.5.0]\n";
        const QString host = QStringLiteral("127.0.0.1");
        const QString folder = QStringLiteral("/srv/dl");
        // Each case gives rsync's output, its exit code, the server typed and the save folder,
        // followed by the expected text in English, French and German.
        const struct {
            const char* name;
            QByteArray output;
            int exitCode;
            QString server;
            QString saveFolder;
            const char* en;
            const char* fr;
            const char* de;
        } cases[] = {
            {"closed port", closedPort, 10, host, QString(), "Nothing listens on port 38799 of 127.0.0.1.",
             "Aucun service n'écoute sur le port 38799 de 127.0.0.1.", "Auf Port 38799 von 127.0.0.1 lauscht kein Dienst."},
            {"closed default port", closedPort, 10, "localhost", QString(), "Nothing listens on port 873 of localhost.",
             "Aucun service n'écoute sur le port 873 de localhost.", "Auf Port 873 von localhost lauscht kein Dienst."},
            {"unknown name", unknownName, 10, "nosuch.invalid", QString(), "No server is known by the name nosuch.invalid.",
             "Aucun serveur n'est connu sous le nom nosuch.invalid.", "Unter dem Namen nosuch.invalid ist kein Server bekannt."},
            {"read-only save folder", readOnly, 23, host, folder, "Brevoli cannot write into the save folder /srv/dl.",
             "Brevoli ne peut pas écrire dans le dossier d'enregistrement /srv/dl.",
             "Brevoli kann nicht in den Speicherordner /srv/dl schreiben."},
            {"save folder refused", refusedFolder, 11, host, folder, "Brevoli cannot write into the save folder /srv/dl.",
             "Brevoli ne peut pas écrire dans le dossier d'enregistrement /srv/dl.",
             "Brevoli kann nicht in den Speicherordner /srv/dl schreiben."},
            {"save folder gone", vanishedFolder, 11, host, folder, "Brevoli cannot write into the save folder /srv/dl.",
             "Brevoli ne peut pas écrire dans le dossier d'enregistrement /srv/dl.",
             "Brevoli kann nicht in den Speicherordner /srv/dl schreiben."},
            {"save folder is a file", notAFolder, 3, host, folder, "Brevoli cannot write into the save folder /srv/dl.",
             "Brevoli ne peut pas écrire dans le dossier d'enregistrement /srv/dl.",
             "Brevoli kann nicht in den Speicherordner /srv/dl schreiben."},
            // The server's side failing is not the save folder.
            {"sender cannot read", sentOff, 23, host, folder,
             "Partial transfer due to error. The rsync command completed with an error, but some files may have been "
             "transferred successfully.",
             "Transfert partiel dû à une erreur. La commande rsync s'est terminée avec une erreur, mais certains "
             "fichiers ont peut-être été transférés.",
             "Teilweise Übertragung wegen eines Fehlers. Der rsync-Befehl wurde mit einem Fehler beendet, einige "
             "Dateien wurden jedoch möglicherweise erfolgreich übertragen."},
            {"socket error without words", socket10, 10, host, QString(),
             "Error in socket I/O. There was an error with the socket input/output.",
             "Erreur d'E/S sur le socket. Une erreur s'est produite lors des entrées/sorties sur le socket.",
             "Fehler bei der Socket-Ein-/Ausgabe. Bei der Ein-/Ausgabe über den Socket ist ein Fehler aufgetreten."},
            {"refused login, said once", authFailed, 5, host, QString(), "Error starting client-server protocol.",
             "Erreur au démarrage du protocole client-serveur.", "Fehler beim Starten des Client-Server-Protokolls."},
        };
        // Each case becomes three rows, English first, named by language and case.
        for (const auto& entry : cases) {
            const char* texts[] = {entry.en, entry.fr, entry.de};
            const char* languages[] = {"en", "fr", "de"};
            for (int i = 0; i < 3; ++i)
                QTest::addRow("%s, %s", languages[i], entry.name)
                    << languages[i] << entry.output << entry.exitCode << entry.server << entry.saveFolder
                    << QString::fromUtf8(texts[i]);
        }
    }
    void failureCauseSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(QString, server);
        QFETCH(QString, saveFolder);
        QFETCH(QString, expected);
        // English rows install no catalogue. The optional holds one only for French and German,
        // and drops it when the row ends.
        std::optional<InstalledCatalogue> catalogue;
        if (language != QLatin1String("en"))
            QVERIFY(catalogue.emplace(language).loaded());
        // The port of the address typed; 0 for an empty port field, which rsync reads as 873.
        const quint16 port = server == QLatin1String("127.0.0.1") ? 38799 : server == QLatin1String("localhost") ? 0 : 873;

        // Cases that share an exit code still differ by output. For example, 23 with a receiver's
        // mkstemp failure names the save folder, while 23 with a sender's open failure falls back
        // to the general text for that exit code.
        QCOMPARE(rsyncFailureText(exitCode, rsyncComplaint(output), server, port, saveFolder), expected);
    }

    void silentServerSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << "en" << "The server did not answer within 10 s.";
        QTest::newRow("fr") << "fr" << QString::fromUtf8("Le serveur n'a pas répondu en 10\u00a0s.");
        QTest::newRow("de") << "de" << "Der Server hat nicht innerhalb von 10 s geantwortet.";
    }
    void silentServerSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // As in the test above, English runs with no catalogue installed.
        std::optional<InstalledCatalogue> catalogue;
        if (language != QLatin1String("en"))
            QVERIFY(catalogue.emplace(language).loaded());
        QCOMPARE(silentServerText(), expected);
    }

    // Each question names every one of its buttons, as the button shows it, and says what it does.
    void questionsSayWhatTheirButtonsDo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("expected");
        const struct {
            const char* question;
            const char* en;
            const char* fr;
            const char* de;
        } questions[] = {
            {"start-up",
             "Downloads were interrupted when Brevoli last ended.\n\nYes: resume them now.\nNo: keep them for the next "
             "start, without downloading now.\nDelete: clear the list of interrupted downloads.",
             "Des téléchargements ont été interrompus lors de la dernière fermeture de Brevoli.\n\nOui\u00a0: les "
             "reprendre maintenant.\nNon\u00a0: les garder pour le prochain démarrage, sans rien télécharger "
             "maintenant.\nSupprimer\u00a0: effacer la liste des téléchargements interrompus.",
             "Beim letzten Beenden von Brevoli wurden Downloads unterbrochen.\n\nJa: sie jetzt fortsetzen.\nNein: sie "
             "für den nächsten Start behalten, ohne jetzt herunterzuladen.\nLöschen: die Liste der unterbrochenen "
             "Downloads leeren."},
            {"quit, auto-save on",
             "Quit Brevoli?\n\nYes: stop downloading and quit. The download queue is kept and offered again at the "
             "next start.\nNo: go on downloading.",
             "Quitter Brevoli\u202f?\n\nOui\u00a0: arrêter le téléchargement et quitter. La file de téléchargement "
             "est gardée et proposée de nouveau au prochain démarrage.\nNon\u00a0: continuer le téléchargement.",
             "Brevoli beenden?\n\nJa: den Download abbrechen und beenden. Die Download-Warteschlange bleibt erhalten "
             "und wird beim nächsten Start wieder angeboten.\nNein: weiter herunterladen."},
            {"quit, auto-save off",
             "Quit Brevoli?\n\nYes: stop downloading and quit, without saving the download queue.\nSave: save the "
             "download queue for the next start, stop downloading and quit.\nNo: go on downloading.",
             "Quitter Brevoli\u202f?\n\nOui\u00a0: arrêter le téléchargement et quitter, sans enregistrer la file "
             "de téléchargement.\nEnregistrer\u00a0: enregistrer la file de téléchargement pour le prochain "
             "démarrage, arrêter le téléchargement et quitter.\nNon\u00a0: continuer le téléchargement.",
             "Brevoli beenden?\n\nJa: den Download abbrechen und beenden, ohne die Download-Warteschlange zu "
             "speichern.\nSpeichern: die Download-Warteschlange für den nächsten Start speichern, den Download "
             "abbrechen und beenden.\nNein: weiter herunterladen."},
        };
        for (const auto& entry : questions) {
            QTest::addRow("en, %s", entry.question) << "en" << entry.question << QString::fromUtf8(entry.en);
            QTest::addRow("fr, %s", entry.question) << "fr" << entry.question << QString::fromUtf8(entry.fr);
            QTest::addRow("de, %s", entry.question) << "de" << entry.question << QString::fromUtf8(entry.de);
        }
    }
    // Each row drives the real window until it asks its question, records the question's text and
    // buttons, and answers No.
    void questionsSayWhatTheirButtonsDo()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        QFETCH(QString, expected);
        std::optional<InstalledCatalogue> catalogue;
        QTranslator toolkit;
        if (language != QLatin1String("en")) {
            QVERIFY(catalogue.emplace(language).loaded());
            // The standard buttons in the language, as the program loads them.
            QVERIFY(toolkit.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
            QCoreApplication::installTranslator(&toolkit);
        }
        // Cleared first, so a queue or setting left by an earlier row cannot change which question
        // is asked.
        clearSettings();
        QString asked;
        QStringList buttons;
        DialogAnswerer answerer;
        answerer.queue([&](QWidget* dialog) {
            auto box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return;
            // Some boxes carry their question in the informative text and leave the main text
            // empty, so that is used instead.
            asked = box->text().isEmpty() ? box->informativeText() : box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove('&');
            // No keeps the queue at start-up and goes on downloading at quit, according to the
            // expected texts, so the row ends without deleting or quitting.
            box->button(QMessageBox::No)->click();
        });
        if (question == QLatin1String("start-up")) {
            // One interrupted entry is stored before the window exists, so building the window
            // raises the start-up question. The window is destroyed when the block ends.
            windowdriver::storeQueue({queueEntry("a.iso")}, 1);
            MainWindow window;
        } else {
            MainWindow window;
            // "quit, auto-save on" ends with "on" and ticks the box. "quit, auto-save off" does
            // not, so it leaves the box clear.
            settingsOf(window).autosaveCheckbox->setChecked(question.endsWith(QLatin1String("on")));
            windowdriver::addQueueRows(window, {queueEntry("a.iso")});
            // According to the expected texts, the first action of the tray menu raises the quit
            // question.
            trayIconOf(&window)->contextMenu()->actions().first()->trigger();
        }
        // Done before any comparison, because a failing QCOMPARE returns at once and would
        // otherwise leave the translator installed and the settings behind. Removing a translator
        // that was never installed, as in English rows, just returns false.
        QCoreApplication::removeTranslator(&toolkit);
        clearSettings();

        QCOMPARE(asked, expected);
        // After the blank line, one line per button.
        QCOMPARE(asked.section(QStringLiteral("\n\n"), 1).split('\n').size(), buttons.size());
        for (const QString& button : buttons)
            QVERIFY2(asked.contains('\n' + button + (language == QLatin1String("fr") ? "\u00a0:" : ":")),
                     qPrintable(button));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The percentage follows the language's typography, around the toolkit's %p.
    void progressBarSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // %p stays in place for the progress bar to fill in. Both languages want a no-break space
        // between the number and the percent sign.
        QTest::newRow("fr") << "fr" << QString::fromUtf8("b.iso   %p\u00a0%\t 10.00MB/s");
        QTest::newRow("de") << "de" << QString::fromUtf8("b.iso   %p\u00a0%\t 10.00MB/s");
    }
    void progressBarSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());
        // Only the format string is checked. The file name and speed pass through unchanged.
        QCOMPARE(progressBarText("b.iso", "10.00MB/s"), expected);
    }

    // The Type column names the kinds of files in the language, and a folder is still
    // taken for one: a click on it lists it.
    void typeColumnSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("fr") << "fr" << QStringList{"image", "texte", "police", "Dossier"};
        QTest::newRow("de") << "de" << QStringList{"Bild", "Text", "Schrift", "Ordner"};
    }
    void typeColumnSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, types);
        // Three files of different kinds and a folder holding one file. The folder is there to
        // check that a translated type is still recognised as a folder.
        RsyncDaemon daemon;
        daemon.addModule("pub");
        daemon.writeFile("pub", "album.png", "png");
        daemon.writeFile("pub", "report.txt", "text");
        daemon.writeFile("pub", "sans.ttf", "font");
        daemon.writeFile("pub", "docs/inner.txt", "inner");
        QVERIFY(daemon.start());
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());
        DialogAnswerer answerer;
        MainWindow window;
        showModule(window, daemon.port(), "pub");

        QStringList shown;
        for (const char* name : {"album.png", "report.txt", "sans.ttf", "docs"})
            shown << (rowNamed(window, name) ? rowNamed(window, name)->text(1) : QString());
        QCOMPARE(shown, types);
        // Clicking the folder must list it even though its type column now holds the translated
        // word.
        QVERIFY(clickRow(window, rowNamed(window, "docs")));
        // The folder's children are exactly the one file written into it.
        QCOMPARE(rowNames(window, rowNamed(window, "docs")), QStringList{"inner.txt"});
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // Sizes and dates in the user's language and locale: the unit from the catalogue, the
    // decimal mark and the short date from the locale.
    void sizesAndDatesFollowTheLocale_data()
    {
        // Worked through the expected sizes: 8000000 bytes divided by 1000² gives "8.00 MB", 1500
        // divided by 1000 gives "1.50 KB", and 999 stays whole in bytes. Each size ends with a
        // blank. The catalogue supplies the unit and the locale supplies the decimal mark.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QString>("date");
        QTest::newRow("en") << "en" << "en_US" << QStringList{"8.00 MB ", "1.50 KB ", "999 B "} << "12/17/26";
        QTest::newRow("fr") << "fr" << "fr_FR" << QStringList{"8,00 Mo ", "1,50 ko ", "999 o "} << "17/12/2026";
        QTest::newRow("de") << "de" << "de_DE" << QStringList{"8,00 MB ", "1,50 kB ", "999 B "} << "17.12.26";
    }
    void sizesAndDatesFollowTheLocale()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QStringList, sizes);
        QFETCH(QString, date);
        RsyncDaemon daemon;
        daemon.addModule("pub");
        const QStringList names{"eight.bin", "half.bin", "tiny.bin"};
        const QList<qint64> bytes{8000000, 1500, 999};
        for (int i = 0; i < names.size(); ++i) {
            QFile file(daemon.writeSizedFile("pub", names[i], bytes[i]));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Every file gets the same fixed modification time, so the date column has one known
            // value per locale.
            QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        QVERIFY(daemon.start());
        std::optional<InstalledCatalogue> catalogue;
        if (language != "en") {
            catalogue.emplace(language);
            QVERIFY(catalogue->loaded());
        }
        // The previous default locale is kept so it can be restored. Every later QLocale built
        // without arguments would follow the one set here.
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        DialogAnswerer answerer;
        {
            MainWindow window;
            showModule(window, daemon.port(), "pub");
            QStringList shownSizes, shownDates;
            for (const QString& name : names) {
                QTreeWidgetItem* row = rowNamed(window, name);
                shownSizes << (row ? row->text(2) : QString());
                shownDates << (row ? row->text(3) : QString());
            }
            // Restored before the comparisons, because a failing QCOMPARE returns at once and
            // would leave the changed default for the tests that follow.
            QLocale::setDefault(saved);
            QCOMPARE(shownSizes, sizes);
            QCOMPARE(shownDates, QStringList({date, date, date}));
            // The hidden column keeps the bytes as rsync counted them.
            QCOMPARE(rowNamed(window, "eight.bin")->text(4), QString("8000000"));
        }
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The tool bar of a window of the default size, at a desktop's usual 10 pt, pushes no
    // more buttons into its overflow menu in the language than in English.
    void toolBarKeepsItsButtons_data()
    {
        // The rows come from a shared helper, and the test reads one language column from each.
        addLanguageRows();
    }
    void toolBarKeepsItsButtons()
    {
        QFETCH(QString, language);
        // Held for the whole test, so both windows are laid out at the same font size.
        const ApplicationFontSize desktopFont(10);
        // English is measured before any catalogue is installed. Each call builds, measures and
        // destroys its own window.
        const QStringList english = overflowingToolBarButtons();
        clearQuitRequest();
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());

        const QStringList translated = overflowingToolBarButtons();

        // Only the counts are compared, not which buttons overflow. If English overflows none and
        // the translation pushes one button into the menu, the row fails, and the message lists
        // both sets.
        QVERIFY2(translated.size() <= english.size(),
                 qPrintable(english.join(", ") + QStringLiteral(" against ") + translated.join(", ")));
    }
};

// Creates the application object and runs every slot of the class in order, each data function
// before its test.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
