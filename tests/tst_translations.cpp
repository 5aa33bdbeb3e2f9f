// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The shipped French and German catalogues: each compiled file answers for every
// translation context, every entry keeps the shape of its English source, and with a
// catalogue installed the window, its dialogs and rsync's error boxes speak its language.

#include "mainwindow.h"
#include "testsupport.h"
#include "tools.h"
#include "translationsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QDateTime>
#include <QFile>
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

// Builds the path of a language's XML source catalogue under the directory given at build time.
// For example, "de" gives <dir>/Brevoli_de.ts.
QString sourceCatalogue(const QString& language)
{
    return QStringLiteral(BREVOLI_TS_DIR "/Brevoli_") + language + QStringLiteral(".ts");
}

// One message of a source catalogue, together with the context it sits in, as
// everyEntryKeepsItsShape_data turns it into a row.
struct Entry {
    QString context;
    QString source;
    QString translation;
    // Starts true and is set from the translation's type attribute by readSourceCatalogue.
    bool finished = true;
};

// Walks the XML start elements in order. A name element sets the current context, each message
// element opens a new entry, and the source and translation elements that follow fill that last
// entry. A file that cannot be opened gives an empty list, which the caller's size check then
// catches.
QList<Entry> readSourceCatalogue(const QString& path)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Any name element resets the context for the messages that follow it.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.append({context, QString(), QString(), true});
        } else if (xml.name() == QLatin1String("source")) {
            entries.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Any type attribute marks the entry unfinished; only an entry without one counts as
            // finished.
            entries.last().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            entries.last().translation = xml.readElementText();
        }
    }
    return entries;
}

QList<Shown> shownTextsOf(MainWindow& window)
{
    // These three are the window and the two dialogs whose texts are compared between English and
    // the catalogue's language.
    return shownTexts({&window, &window.Configuration, &window.aboutDialog});
}

// Returns every match of the pattern, sorted, so the comparison ignores order but keeps counts.
// For example, "%2 of %1" and "%1 of %2" both give ["%1", "%2"], while a dropped %1 makes the
// lists differ.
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
    // The answerer closes any dialog the new window raises, so that showing it cannot block.
    DialogAnswerer answerer;
    MainWindow window;
    window.show();
    QStringList hidden;
    // The visibility of tool-bar widgets only settles once the window is exposed. Otherwise the
    // result is a single marker entry, not a list of actions.
    if (!QTest::qWaitForWindowExposed(&window))
        return {QStringLiteral("window never shown")};
    for (QAction* action : window.ui->toolBar->actions())
        if (!window.ui->toolBar->widgetForAction(action)->isVisible())
            hidden << action->iconText();
    return hidden;
}

// Lists a module of the local daemon into the window, as choosing it does.
void showModule(MainWindow& window, quint16 port, const QString& module)
{
    window.connexion.server = localhost();
    window.connexion.port = port;
    window.connexion.service = module;
    // The fields above must be set first; preparePopulateTree then lists that module from the
    // local daemon into the tree.
    window.preparePopulateTree();
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test function.
    void initTestCase() { nameApplication(); }
    // Runs after each test function. The same call is also made between an English window and a
    // translated one built within one test.
    void cleanup() { clearQuitRequest(); }

    // Each sample holds one source with its French and German texts and yields one row per
    // language, named by language, context and the first 30 characters of the source. The samples
    // cover the contexts MainWindow, Configuration, windowAbout and QTranslator.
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
        };
        // The French texts put a narrow no-break space before a question mark and a no-break space
        // before a colon or inside quotation marks. The expected strings must keep these exactly.
        for (const auto& sample : samples) {
            const QString source = QString::fromUtf8(sample.source);
            QTest::addRow("fr %s: %s", sample.context, qPrintable(source.left(30).simplified()))
                << "fr" << sample.context << source << QString::fromUtf8(sample.fr);
            QTest::addRow("de %s: %s", sample.context, qPrintable(source.left(30).simplified()))
                << "de" << sample.context << source << QString::fromUtf8(sample.de);
        }
    }
    void sampleOfEveryContext()
    {
        QFETCH(QString, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QTranslator translator;
        // The failure message names the compiled file, so a missing or unreadable catalogue shows
        // where it was looked for.
        QVERIFY2(translator.load(compiledCatalogue(language)), qPrintable(compiledCatalogue(language)));
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
    }

    // Every entry: finished, compiled into the catalogue as written, and of the same shape
    // as its source: placeholders, line feeds, edge blanks, markup and mnemonics.
    void everyEntryKeepsItsShape_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("finished");
        // Every entry of both source catalogues becomes a row. The running index keeps the row
        // names apart even when two sources start alike.
        for (const QString language : {"fr", "de"}) {
            const QList<Entry> entries = readSourceCatalogue(sourceCatalogue(language));
            // Guards against a missing or cut-short file that would give few or no rows and so let
            // the test pass.
            QVERIFY2(entries.size() > 50, qPrintable(sourceCatalogue(language)));
            int index = 0;
            for (const Entry& entry : entries)
                QTest::addRow("%s %d: %s", qPrintable(language), index++, qPrintable(entry.source.left(30).simplified()))
                    << language << entry.context << entry.source << entry.translation << entry.finished;
        }
    }
    // The compiled catalogue must return exactly the translation written in the source catalogue,
    // so a stale compiled file fails here before the shape checks run.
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

        // Placeholders %1, %2 and so on, and %p, must appear in the translation as often as in the
        // source.
        QCOMPARE(matches(QStringLiteral("%(\\d+|p)"), translation), matches(QStringLiteral("%(\\d+|p)"), source));
        QCOMPARE(translation.count('\n'), source.count('\n'));
        QCOMPARE(translation.startsWith('\n'), source.startsWith('\n'));
        QCOMPARE(translation.endsWith('\n'), source.endsWith('\n'));
        QCOMPARE(translation.startsWith(' '), source.startsWith(' '));
        QCOMPARE(translation.endsWith(' '), source.endsWith(' '));
        // The pattern matches only tags without attributes, such as <b> or </p>, compared as
        // sorted lists.
        QCOMPARE(matches(QStringLiteral("</?[a-z0-9]+>"), translation), matches(QStringLiteral("</?[a-z0-9]+>"), source));
        // The ampersand count covers mnemonics, and any entity the text holds counts alongside
        // them.
        QCOMPARE(translation.count('&'), source.count('&'));
    }

    // The window and its two dialogs, built once in English and once with the catalogue:
    // a text that is the same in both is either kept on purpose or escapes translation.
    void windowAndDialogsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("settingsAction");
        QTest::addColumn<QString>("pathHeader");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<QStringList>("aboutLines");
        // The French lines have a no-break space before each colon, which is why the test reads
        // the raw text further down.
        QTest::newRow("fr") << "fr" << QString::fromUtf8("Paramètres") << "Chemin" << QString::fromUtf8("À propos de Brevoli")
                            << QStringList{QString::fromUtf8("Auteur\u00a0: L'équipe Brevoli"),
                                           QString::fromUtf8("Code source\u00a0: le suivi des tickets du projet Brevoli")};
        QTest::newRow("de") << "de" << "Einstellungen" << "Pfad" << QString::fromUtf8("Über Brevoli")
                            << QStringList{"Autor: Das Brevoli-Team",
                                           "Quellcode: der Issue-Tracker des Brevoli-Projekts"};
    }
    void windowAndDialogsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, settingsAction);
        QFETCH(QString, pathHeader);
        QFETCH(QString, aboutTitle);
        QFETCH(QStringList, aboutLines);
        // A single answerer outlives both windows, so a dialog from either of them is answered or
        // recorded.
        DialogAnswerer answerer;
        QList<Shown> english;
        {
            // The English texts are read in a scope of their own, with no catalogue installed yet,
            // and this window is destroyed before the next one is built.
            MainWindow window;
            english = shownTextsOf(window);
        }
        clearQuitRequest();

        // The catalogue is installed before the second window is built, so that window takes its
        // texts from it at construction.
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());
        MainWindow window;
        const QStringList escaped = escapedTexts(english, shownTextsOf(window), catalogue.translator());
        // On failure, each text that stayed English is printed on its own line.
        QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join('\n')));

        QCOMPARE(window.ui->action_Settings->text(), settingsAction);
        QCOMPARE(window.ui->treeWidget->headerItem()->text(0), pathHeader);
        QCOMPARE(window.aboutDialog.windowTitle(), aboutTitle);
        // Raw: the plain text would turn no-break spaces into ordinary ones.
        const QString about = window.AboutW.TextAbout->document()->toRawText();
        for (const QString& line : aboutLines)
            QVERIFY2(about.contains(line), qPrintable(about));
        // Only the address and the names of the program and its licence stay as they are.
        for (const char* english : {"The Brevoli team", "issue tracker", "Author", "Source code"})
            QVERIFY2(!about.contains(QLatin1String(english)), qPrintable(about));
        // No dialog came up without a queued answer.
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // rsync's failures reach the user in the language: an exit code's text, the process
    // text when rsync cannot even start, and the label of what the daemon said.
    void rsyncErrorBoxSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("expected");
        // A shell that exits with code 10, whose text the box must show in the language.
        const QStringList exitTen{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exit 10")};
        // A program path that does not exist, so the process fails to start and the box shows the
        // failed-start text.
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
            << QString::fromUtf8("Erreur rsync\u00a0:\nLe processus n'a pas pu démarrer. Soit le programme appelé est "
                                 "absent, soit vous n'avez pas les droits ou les ressources nécessaires pour le lancer.");
        QTest::newRow("de, rsync missing")
            << "de" << missing
            << QString::fromUtf8("rsync-Fehler:\nDer Prozess konnte nicht gestartet werden. Entweder fehlt das "
                                 "aufgerufene Programm, oder Ihnen fehlen die Berechtigungen oder Ressourcen, um es "
                                 "aufzurufen.");
        // The daemon's words stay as they came, after a label in the language.
        const QStringList busy{QStringLiteral("sh"), QStringLiteral("-c"),
                               QStringLiteral("echo '@ERROR: max connections (1) reached -- try again later' >&2; exit 5")};
        QTest::newRow("fr, the daemon's words")
            << "fr" << busy
            << QString::fromUtf8("Erreur rsync\u00a0:\nErreur au démarrage du protocole client-serveur. Une erreur s'est "
                                 "produite au démarrage du protocole client-serveur.\nLe serveur a répondu\u00a0: max "
                                 "connections (1) reached -- try again later");
        QTest::newRow("de, the daemon's words")
            << "de" << busy
            << QString::fromUtf8("rsync-Fehler:\nFehler beim Starten des Client-Server-Protokolls. Beim Starten des "
                                 "Client-Server-Protokolls ist ein Fehler aufgetreten.\nDer Server meldet: max "
                                 "connections (1) reached -- try again later");
    }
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
        process.start(command.first(), command.mid(1));
        // Waits for the process to finish, so that its exit state and its error output are
        // complete before they are read.
        process.waitForFinished();
        // The answer is queued before the call that shows the modal box, so the answerer can click
        // OK once the box appears.
        answerer.clickButton(QMessageBox::Ok);
        QVERIFY(testRsyncReturn(&window, &process, rsyncComplaint(process.readAllStandardError())));
        // The answerer records the box as its title, a line feed, then its text ending in a line
        // feed.
        QCOMPARE(answerer.seen(), QStringList{QStringLiteral("Brevoli\n") + expected + '\n'});
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The percentage follows the language's typography, around the toolkit's %p.
    void progressBarSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // Both languages put a no-break space between the toolkit's %p and the percent sign.
        QTest::newRow("fr") << "fr" << QString::fromUtf8("b.iso   %p\u00a0%\t 10.00MB/s");
        QTest::newRow("de") << "de" << QString::fromUtf8("b.iso   %p\u00a0%\t 10.00MB/s");
    }
    void progressBarSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());
        // The text is built after the catalogue is installed, so it takes the translated form.
        QCOMPARE(progressBarText("b.iso", "10.00MB/s"), expected);
    }

    // The Type column names the kinds of files in the language, and a folder is still
    // taken for one: a click on it lists it.
    void typeColumnSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("types");
        // The folder's name in each language matches the MainWindow "Dir" sample above.
        QTest::newRow("fr") << "fr" << QStringList{"image", "texte", "police", "Dossier"};
        QTest::newRow("de") << "de" << QStringList{"Bild", "Text", "Schrift", "Ordner"};
    }
    void typeColumnSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, types);
        RsyncDaemon daemon;
        // The module holds three files of different kinds and a folder "docs" with one file
        // inside.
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
        // The folder is still opened on a click even though its Type text is now translated, and
        // it lists its one file.
        QVERIFY(clickRow(window, rowNamed(window, "docs")));
        QCOMPARE(rowNames(window, rowNamed(window, "docs")), QStringList{"inner.txt"});
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // Sizes and dates in the user's language and locale: the unit from the catalogue, the
    // decimal mark and the short date from the locale.
    void sizesAndDatesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QString>("date");
        // The rows show a decimal unit: 8000000 / 1000000 gives 8.00 MB, 1500 / 1000 gives 1.50
        // KB, and 999 stays in whole bytes. Each size ends in a blank.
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
            // Fixes the modification time at noon on one day, so every row shows the same short
            // date.
            QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        QVERIFY(daemon.start());
        // The English row installs no catalogue. The others keep theirs installed until the test
        // ends.
        std::optional<InstalledCatalogue> catalogue;
        if (language != "en") {
            catalogue.emplace(language);
            QVERIFY(catalogue->loaded());
        }
        const QLocale saved;
        // The default locale is set before the window is built, so its sizes and dates are
        // formatted with it.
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
            // The saved locale is restored before the comparisons, so a failing check that returns
            // early cannot leave the changed default in place for later tests.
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
        // The rows, each with a language column, come from addLanguageRows.
        addLanguageRows();
    }
    void toolBarKeepsItsButtons()
    {
        QFETCH(QString, language);
        // The font size is held for the whole test, so both windows are laid out with it.
        const ApplicationFontSize desktopFont(10);
        // The English window is measured first, while no catalogue is installed.
        const QStringList english = overflowingToolBarButtons();
        clearQuitRequest();
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());

        const QStringList translated = overflowingToolBarButtons();

        // Only counts are compared, so a translation that overflows fewer buttons passes; on
        // failure both lists are printed.
        QVERIFY2(translated.size() <= english.size(),
                 qPrintable(english.join(", ") + QStringLiteral(" against ") + translated.join(", ")));
    }
};

// Builds an application object, which the windows and dialogs shown in these tests need.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
