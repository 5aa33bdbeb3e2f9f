// The shipped French and German catalogues: each compiled file answers for every
// translation context, every entry keeps the shape of its English source, and with a
// catalogue installed the window, its dialogs and rsync's error boxes speak its language.

#include "mainwindow.h"
#include "testsupport.h"
#include "tools.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTranslator>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

using namespace testsupport;

namespace {

const char* const contexts[] = {"MainWindow", "Configuration", "windowAbout", "QTranslator"};

QString compiledCatalogue(const QString& language)
{
    return QStringLiteral(BREVOLI_QM_DIR "/Brevoli_") + language + QStringLiteral(".qm");
}

QString sourceCatalogue(const QString& language)
{
    return QStringLiteral(BREVOLI_TS_DIR "/Brevoli_") + language + QStringLiteral(".ts");
}

struct Entry {
    QString context;
    QString source;
    QString translation;
    bool finished = true;
};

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
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.append({context, QString(), QString(), true});
        } else if (xml.name() == QLatin1String("source")) {
            entries.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entries.last().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            entries.last().translation = xml.readElementText();
        }
    }
    return entries;
}

// Loads a compiled catalogue and installs it on the application while it lives.
class InstalledCatalogue
{
public:
    explicit InstalledCatalogue(const QString& language)
    {
        m_loaded = m_translator.load(compiledCatalogue(language)) && QCoreApplication::installTranslator(&m_translator);
    }
    ~InstalledCatalogue() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded() const { return m_loaded; }
    const QTranslator& translator() const { return m_translator; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// One text the user can see, and where it stands.
struct Shown {
    QString where;
    QString text;
};

// Every text a person can read on these windows without opening a message box: titles,
// labels, buttons, actions, tool tips, combo box entries and column headers. Entered data
// (line edits) and the toolkit's own parts (named "qt_…", and the standard OK and Cancel
// buttons, which the toolkit's catalogue translates) are left out.
QList<Shown> shownTexts(const QList<QObject*>& roots)
{
    static const char* const properties[] = {"windowTitle", "toolTip", "statusTip", "whatsThis", "text",
                                             "iconText", "placeholderText", "title", "format"};
    QList<Shown> shown;
    for (QObject* root : roots) {
        QList<QObject*> objects{root};
        objects += root->findChildren<QObject*>();
        for (QObject* object : objects) {
            if (object->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QDialogButtonBox*>(object->parent()))
                continue;
            const QString where = QString::fromLatin1(object->metaObject()->className()) + ' ' + object->objectName();
            for (const char* property : properties) {
                if (qobject_cast<QLineEdit*>(object) && qstrcmp(property, "text") == 0)
                    continue;
                const QVariant value = object->property(property);
                if (value.userType() == QMetaType::QString && !value.toString().isEmpty())
                    shown.append({where + '.' + property, value.toString()});
            }
            if (auto combo = qobject_cast<QComboBox*>(object))
                for (int i = 0; i < combo->count(); ++i)
                    shown.append({where + QStringLiteral(" item %1").arg(i), combo->itemText(i)});
            if (auto tree = qobject_cast<QTreeWidget*>(object))
                for (int i = 0; i < tree->columnCount(); ++i)
                    shown.append({where + QStringLiteral(" header %1").arg(i), tree->headerItem()->text(i)});
        }
    }
    return shown;
}

QList<Shown> shownTextsOf(MainWindow& window)
{
    return shownTexts({&window, &window.Configuration, &window.aboutDialog});
}

// Texts that stay as they are in every language: the program's name, the hidden size
// column, the close note's check box, and texts without words (numbers, "%p%").
bool untranslatedByDesign(const QString& text)
{
    static const QStringList fixed{QStringLiteral("Brevoli"), QStringLiteral("fullSize"),
                                   QStringLiteral("Don't show this again ?")};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
    return fixed.contains(text) || !word.match(text).hasMatch();
}

// The catalogue keeps this text as it is on purpose ("Port" in German, "Ctrl+Q").
bool keptByCatalogue(const QTranslator& translator, const QString& text)
{
    for (const char* context : contexts)
        if (translator.translate(context, text.toUtf8().constData()) == text)
            return true;
    return false;
}

QStringList matches(const QString& pattern, const QString& text)
{
    QStringList found;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    void cleanup() { clearQuitRequest(); }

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
            {"MainWindow", "\nDo you want to retry?", "\nVoulez-vous réessayer ?", "\nMöchten Sie es erneut versuchen?"},
            {"MainWindow",
             "No save folder was chosen for %1, so the interrupted downloads were not restored. They will be offered "
             "again at the next start.",
             "Aucun dossier d'enregistrement n'a été choisi pour %1, les téléchargements interrompus n'ont donc pas "
             "été restaurés. Ils vous seront proposés de nouveau au prochain démarrage.",
             "Für %1 wurde kein Speicherordner gewählt, daher wurden die unterbrochenen Downloads nicht "
             "wiederhergestellt. Sie werden beim nächsten Start erneut angeboten."},
            {"Configuration", "Bandwidth limit", "Limite de bande passante", "Bandbreitenbegrenzung"},
            {"Configuration", "Auto save download queue", "Enregistrer automatiquement la file de téléchargement",
             "Download-Warteschlange automatisch speichern"},
            {"windowAbout", "About Brevoli", "À propos de Brevoli", "Über Brevoli"},
            {"QTranslator", "Rsync error:\n", "Erreur rsync :\n", "rsync-Fehler:\n"},
            {"QTranslator", "Received SIGUSR1 or SIGINT. The rsync process was interrupted by a signal.",
             "SIGUSR1 ou SIGINT reçu. Le processus rsync a été interrompu par un signal.",
             "SIGUSR1 oder SIGINT empfangen. Der rsync-Prozess wurde durch ein Signal unterbrochen."},
        };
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
        for (const QString language : {"fr", "de"}) {
            const QList<Entry> entries = readSourceCatalogue(sourceCatalogue(language));
            QVERIFY2(entries.size() > 50, qPrintable(sourceCatalogue(language)));
            int index = 0;
            for (const Entry& entry : entries)
                QTest::addRow("%s %d: %s", qPrintable(language), index++, qPrintable(entry.source.left(30).simplified()))
                    << language << entry.context << entry.source << entry.translation << entry.finished;
        }
    }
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

        QCOMPARE(matches(QStringLiteral("%(\\d+|p)"), translation), matches(QStringLiteral("%(\\d+|p)"), source));
        QCOMPARE(translation.count('\n'), source.count('\n'));
        QCOMPARE(translation.startsWith('\n'), source.startsWith('\n'));
        QCOMPARE(translation.endsWith('\n'), source.endsWith('\n'));
        QCOMPARE(translation.startsWith(' '), source.startsWith(' '));
        QCOMPARE(translation.endsWith(' '), source.endsWith(' '));
        QCOMPARE(matches(QStringLiteral("</?[a-z0-9]+>"), translation), matches(QStringLiteral("</?[a-z0-9]+>"), source));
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
        QTest::addColumn<QString>("aboutAuthor");
        QTest::newRow("fr") << "fr" << QString::fromUtf8("Paramètres") << "Chemin" << QString::fromUtf8("À propos de Brevoli")
                            << "Auteur: The Brevoli team";
        QTest::newRow("de") << "de" << "Einstellungen" << "Pfad" << QString::fromUtf8("Über Brevoli")
                            << "Autor: The Brevoli team";
    }
    void windowAndDialogsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, settingsAction);
        QFETCH(QString, pathHeader);
        QFETCH(QString, aboutTitle);
        QFETCH(QString, aboutAuthor);
        DialogAnswerer answerer;
        QList<Shown> english;
        {
            MainWindow window;
            english = shownTextsOf(window);
        }
        clearQuitRequest();

        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());
        MainWindow window;
        const QList<Shown> translated = shownTextsOf(window);
        QCOMPARE(translated.size(), english.size());
        QStringList escaped;
        for (int i = 0; i < english.size(); ++i) {
            QCOMPARE(translated[i].where, english[i].where);
            const QString& text = english[i].text;
            if (translated[i].text == text && !untranslatedByDesign(text) && !keptByCatalogue(catalogue.translator(), text))
                escaped << english[i].where + QStringLiteral(": ") + text;
        }
        QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join('\n')));

        QCOMPARE(window.ui->action_Settings->text(), settingsAction);
        QCOMPARE(window.ui->treeWidget->headerItem()->text(0), pathHeader);
        QCOMPARE(window.aboutDialog.windowTitle(), aboutTitle);
        const QString about = window.AboutW.TextAbout->toPlainText();
        QVERIFY2(about.contains(aboutAuthor), qPrintable(about));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // rsync's failures reach the user in the language: an exit code's text, the process
    // text when rsync cannot even start, and the label of what the daemon said.
    void rsyncErrorBoxSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("expected");
        const QStringList exitTen{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exit 10")};
        const QStringList missing{QStringLiteral("/nonexistent/rsync")};
        QTest::newRow("fr, exit code 10")
            << "fr" << exitTen
            << QString::fromUtf8("Erreur rsync :\nErreur d'E/S sur le socket. Une erreur s'est produite lors des "
                                 "entrées/sorties sur le socket.");
        QTest::newRow("de, exit code 10")
            << "de" << exitTen
            << QString::fromUtf8("rsync-Fehler:\nFehler bei der Socket-Ein-/Ausgabe. Bei der Ein-/Ausgabe über den "
                                 "Socket ist ein Fehler aufgetreten.");
        QTest::newRow("fr, rsync missing")
            << "fr" << missing
            << QString::fromUtf8("Erreur rsync :\nLe processus n'a pas pu démarrer. Soit le programme appelé est "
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
            << QString::fromUtf8("Erreur rsync :\nErreur au démarrage du protocole client-serveur. Une erreur s'est "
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
        process.waitForFinished();
        answerer.clickButton(QMessageBox::Ok);
        QVERIFY(testRsyncReturn(&window, &process, rsyncComplaint(process.readAllStandardError())));
        QCOMPARE(answerer.seen(), QStringList{QStringLiteral("Brevoli\n") + expected + '\n'});
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
