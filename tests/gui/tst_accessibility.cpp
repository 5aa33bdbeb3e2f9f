// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says of the window's controls and views: each one's accessible name
// and description, as the toolkit's accessibility interface reports them, in English and
// with the French catalogue.

#include "mainwindow.h"
#include "testsupport.h"
#include "translationsupport.h"
#include "ui_mainwindow.h"

#include <QAccessible>
#include <QtTest>

#include <optional>

using namespace testsupport;

// For each named widget of the main window, compares the name and description that the toolkit's
// accessibility interface reports with the expected English and French texts.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    // Runs before every data row, so each window is built after clearSettings() and no earlier
    // row's stored values reach it.
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    void namesAndDescriptions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // Each entry holds one widget's object name followed by its English and French texts. The
        // French literals are UTF-8, so fromUtf8 reads them below, and they put a narrow no-break
        // space before each semicolon, as French typography writes it.
        const struct {
            const char* object;
            const char* name;
            const char* description;
            const char* frenchName;
            const char* frenchDescription;
        } widgets[] = {
            {"khistorycombobox", "Server", "Name or address of the rsync server", "Serveur",
             "Nom ou adresse du serveur rsync"},
            {"portEdit", "Port", "Port of the rsync server", "Port", "Port du serveur rsync"},
            {"listWidget", "Modules", "Modules the server offers. Return lists the files of the chosen module.",
             "Modules", "Modules proposés par le serveur. Entrée affiche les fichiers du module choisi."},
            {"treeWidget", "Files and folders",
             "Files and folders of the module. Return opens a folder or queues a file; Ctrl+D queues a whole folder.",
             "Fichiers et dossiers",
             "Fichiers et dossiers du module. Entrée ouvre un dossier ou met un fichier en file d'attente\u202f; "
             "Ctrl+D met un dossier entier en file d'attente."},
            {"ktreewidgetsearchline", "Filter",
             "Shows only the rows whose names contain this text, in the folders opened so far", "Filtre",
             "N'affiche que les lignes dont le nom contient ce texte, dans les dossiers ouverts jusqu'ici"},
            {"filterHint", "Filter result", "Says when no name in the folders opened so far matches the filter",
             "Résultat du filtre",
             "Indique quand aucun nom des dossiers ouverts jusqu'ici ne correspond au filtre"},
            {"listDownload", "Download queue",
             "Files waiting to be downloaded, the first one downloading. Return asks whether to remove a file, Delete "
             "whether to remove the selected ones; Ctrl+Home, Ctrl+Up, Ctrl+Down and Ctrl+End move them.",
             "File de téléchargement",
             "Fichiers en attente de téléchargement, le premier en cours. Entrée demande s'il faut retirer un fichier, "
             "Suppr s'il faut retirer ceux qui sont sélectionnés\u202f; Ctrl+Début, Ctrl+Haut, Ctrl+Bas et Ctrl+Fin "
             "les déplacent."},
            {"progressBar", "Download progress", "Progress of the file being downloaded",
             "Progression du téléchargement", "Progression du fichier en cours de téléchargement"},
        };
        // Each widget yields two rows, "en <object>" and "fr <object>", so the eight entries give
        // sixteen rows. English rows pass the source literals unchanged.
        for (const auto& widget : widgets) {
            QTest::addRow("en %s", widget.object) << "en" << widget.object << widget.name << widget.description;
            QTest::addRow("fr %s", widget.object) << "fr" << widget.object << QString::fromUtf8(widget.frenchName)
                                                  << QString::fromUtf8(widget.frenchDescription);
        }
    }
    void namesAndDescriptions()
    {
        QFETCH(QString, language);
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // Declared before the window, so the French catalogue is destroyed only after the window
        // is. English rows install nothing and read the untranslated texts.
        std::optional<InstalledCatalogue> catalogue;
        if (language != "en") {
            catalogue.emplace(language);
            QVERIFY(catalogue->loaded());
        }
        // Built before the window, so any dialog the constructor opens is answered and recorded.
        // The last check needs no unexpected dialog.
        DialogAnswerer answerer;
        MainWindow window;
        // findChild searches the whole widget tree by objectName. A null result fails the row
        // before any interface is asked for.
        QWidget* widget = window.findChild<QWidget*>(object);
        QVERIFY(widget);

        // The comparison goes through the accessibility interface rather than the widget's own
        // properties, because that interface is what assistive technologies read.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);

        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), description);
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

// Builds the application object and runs every private slot, each data row in turn. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
