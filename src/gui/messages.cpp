// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include "complaint.h"
#include "mainwindow.h"
#include "trace.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

void warning(QString message)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), message, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

namespace {
class MessageBoxTrace : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                QString text = box->text();
                if (!box->informativeText().isEmpty())
                    text += '\n' + box->informativeText();
                // One trace line: the box's line breaks become blanks.
                text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace('\n', ' ').replace('\r', ' ');
                TRACE("Message box => " + text);
            }
        return false;
    }
};
} // namespace

// One filter of the kind on the application, however often asked for.
template <class Filter>
static void installApplicationFilter()
{
    static QPointer<Filter> filter;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

void traceMessageBoxes()
{
    installApplicationFilter<MessageBoxTrace>();
}

namespace {
// With the window hidden in the tray, a dialog is the program's last window: the toolkit
// would end the program as soon as it closes, whatever was answered.
class DialogsKeepRunning : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                dialog->setAttribute(Qt::WA_QuitOnClose, false);
        return false;
    }
};
} // namespace

void keepRunningWhenDialogsClose()
{
    installApplicationFilter<DialogsKeepRunning>();
}

static void showRsyncError(QWidget* parent, const QString& text, const RsyncComplaint& said)
{
    QMessageBox::warning(parent, QCoreApplication::applicationName(),
                         withComplaint(QCoreApplication::translate("QTranslator", "Rsync error:\n") + text, said),
                         QMessageBox::Ok, QMessageBox::Ok);
}

bool MainWindow::testRsyncReturn(QProcess* myProcess, const RsyncComplaint& said)
{
    TRACE("testRsyncReturn()");
    TRACE("Exit status: " + QString::number(myProcess->exitStatus()));
    TRACE("Exit code: " + QString::number(myProcess->exitCode()));
    // A process that never ran, or that its caller gave up on, has no exit code to trust.
    QProcess::ProcessError unfinished = QProcess::UnknownError;
    if (myProcess->error() == QProcess::FailedToStart)
        unfinished = QProcess::FailedToStart;
    else if (myProcess->state() != QProcess::NotRunning)
        unfinished = QProcess::Timedout;
    if (unfinished != QProcess::UnknownError) {
        TRACE("rsync error " + myProcess->errorString());
        showRsyncError(this, unfinished == QProcess::Timedout ? silentServerText()
                                                               : downloadProcessErrorString.value(unfinished),
                       said);
        return true;
    }
    if (myProcess->exitStatus() == QProcess::NormalExit) {
        if (myProcess->exitCode() == 0)
            return false;
        TRACE("rsync error " + myProcess->errorString());
        showRsyncError(this, rsyncFailureText(myProcess->exitCode(), said, connexion.place.server, connexion.place.port), said);
        return true;
    }
    TRACE("rsync error " + myProcess->errorString());
    showRsyncError(this, downloadProcessErrorString.value(myProcess->error()), said);
    return true;
}
