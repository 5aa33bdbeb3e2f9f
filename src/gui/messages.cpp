// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include "complaint.h"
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

void showRsyncError(QWidget* parent, const QString& text, const RsyncComplaint& said)
{
    QMessageBox::warning(parent, QCoreApplication::applicationName(),
                         withComplaint(QCoreApplication::translate("QTranslator", "Rsync error:\n") + text, said),
                         QMessageBox::Ok, QMessageBox::Ok);
}
