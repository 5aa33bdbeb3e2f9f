// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Names that rsync does not print as they are (control characters, a backslash before
// "#", and, under a locale that is not UTF-8, every byte above 127): listed, marked,
// queued, stored and fetched under their real names, against a real rsync daemon.
#include "mainwindow.h"
#include "printedtext.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QStyledItemDelegate>
#include <QtTest>

using namespace testsupport;
using namespace windowdriver;

namespace {

// Module names above 127 are printed as escapes too under a locale that is not UTF-8.
const QString module = QStringLiteral("names-\u00e9t\u00e9");
const QString lineFeedName = QStringLiteral("new\nline.txt");

// Each name with its content; the last one is clicked last.
const QList<QPair<QString, QByteArray>>& remoteFiles()
{
    static const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("\u00e9t\u00e9.txt"), "summer\n"},
        {QStringLiteral("tab\there.txt"), "a tab\n"},
        {QStringLiteral("back\\#012slash.txt"), "not a line feed\n"},
        {lineFeedName, "0123456789abcdef\n"},
    };
    return files;
}

QString shownText(const QAbstractItemView* view, const QVariant& text)
{
    return qobject_cast<QStyledItemDelegate*>(view->itemDelegate())->displayText(text, QLocale());
}

} // namespace

class NamesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // The toolkit reads and writes file names as UTF-8 under the C locale too; what the
    // program's locale changes is what its rsync children print. It is set here for them.
    void realNamesListedAndFetched_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArray("C");
        QTest::newRow("UTF-8") << QByteArray("C.UTF-8");
    }
    void realNamesListedAndFetched()
    {
        QFETCH(QByteArray, locale);
        EnvOverride programLocale("LC_ALL", locale);
        RsyncDaemon daemon;
        daemon.addModule(module);
        for (const auto& file : remoteFiles())
            daemon.writeFile(module, file.first, file.second);
        QVERIFY(daemon.start());
        QTemporaryDir save;
        QVariantMap settings = daemonSettings(daemon.port(), save.path(), {module});
        settings.insert(QStringLiteral("Autosave"), int(Qt::Checked));
        storeSettings(settings);
        // A part of the last name, kept from a stopped transfer: asked about.
        QVERIFY(writeLocalFile(save.filePath(".brevoli-partial/" + lineFeedName), "0123"));
        DialogAnswerer answerer;
        Window w;
        QVERIFY(chooseModule(w, module));

        QStringList names;
        for (const auto& file : remoteFiles())
            names << file.first;
        names.sort();
        QCOMPARE(rowNames(w), names);
        QTreeWidgetItem* lineFeedRow = rowNamed(w, lineFeedName);
        QCOMPARE(shownText(formOf(w).treeWidget, lineFeedRow->text(0)), QStringLiteral("new\u240aline.txt"));
        // Only part of it is here: not green, and it is offered for resuming below.
        QCOMPARE(lineFeedRow->foreground(0).style(), Qt::NoBrush);
        QCOMPARE(rowNamed(w, remoteFiles().first().first)->foreground(0).style(), Qt::NoBrush);

        answerer.clickButton(QMessageBox::Yes);
        for (const auto& file : remoteFiles())
            QVERIFY(clickRow(w, rowNamed(w, file.first)));
        QCOMPARE(answerer.seen(),
                 QStringList{messageBox(QStringLiteral("File is partially downloaded. Do you want to resume download "
                                                       "? if no, the file will be deleted from destination directory"))});
        // Clicked last, the entry is still queued: stored as it is, shown on one line.
        const QString lineFeedEntry = queueEntry(lineFeedName, module, daemon.port());
        QCOMPARE(queueTexts(w).last(), lineFeedEntry);
        QCOMPARE(storedQueue(), queueTexts(w));
        const QString lastKey = QStringLiteral("Queue/") + QString::number(queueTexts(w).size()) + "/path";
        QCOMPARE(storedSetting(lastKey).toString(), lineFeedName);
        QCOMPARE(shownText(formOf(w).listDownload, lineFeedEntry), visibleText(lineFeedEntry));
        QVERIFY(waitIdle(w));
        // rsync's progress output names the file with its escapes: the bar shows the name.
        QVERIFY2(formOf(w).progressBar->format().startsWith(QStringLiteral("new\u240aline.txt   %p%")),
                 qPrintable(formOf(w).progressBar->format()));

        for (const auto& file : remoteFiles())
            QCOMPARE(fileContents(save.filePath(file.first)), file.second);
        QCOMPARE(treeOf(save.path()).size(), remoteFiles().size());
        QCOMPARE(answerer.seen().size(), 1);
    }
};

QTEST_MAIN(NamesTest)
#include "tst_names.moc"
