// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testsupport.h"

#include "tray.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

namespace testsupport {

void clearQuitRequest()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    // A window closed during that turn may have posted one more request, which would end the
    // next dialog at once.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
}

QSystemTrayIcon* trayIconOf(const QWidget* window)
{
    const auto* tray = window->findChild<Tray*>(QStringLiteral("tray"));
    return tray ? tray->icon() : nullptr;
}

// ---------------------------------------------------------------- DialogAnswerer

DialogAnswers::DialogAnswers(int pollMs, QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start(pollMs);
}

void DialogAnswers::answer(QWidget* dialog, const Answer& close)
{
    m_seen << describeDialog(dialog);
    if (m_answers.isEmpty()) {
        m_unexpected << describeDialog(dialog);
        close(dialog);
    } else {
        m_answers.takeFirst()(dialog);
    }
}

DialogAnswerer::DialogAnswerer(QObject* parent)
    : DialogAnswers(30, parent)
{
}

void DialogAnswerer::clickButton(QMessageBox::StandardButton button)
{
    queue([button](QWidget* dialog) {
        if (QAbstractButton* target = standardButton(dialog, button))
            target->click();
        else if (auto box = qobject_cast<QMessageBox*>(dialog))
            box->reject();
    });
}

void DialogAnswerer::clickButtonText(const QString& text)
{
    queue([text](QWidget* dialog) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == text) {
                button->click();
                return;
            }
        if (auto box = qobject_cast<QDialog*>(dialog))
            box->reject();
    });
}

void DialogAnswerer::enterText(const QString& text)
{
    queue([text](QWidget* dialog) {
        if (auto input = qobject_cast<QInputDialog*>(dialog)) {
            input->setTextValue(text);
            input->done(QDialog::Accepted);
        }
    });
}

void DialogAnswerer::cancel()
{
    queue([](QWidget* dialog) {
        if (auto box = qobject_cast<QDialog*>(dialog))
            box->reject();
    });
}

void DialogAnswerer::chooseFolder(const QString& path, QString* opened)
{
    queue([path, opened](QWidget* dialog) {
        if (auto chooser = qobject_cast<QFileDialog*>(dialog)) {
            if (opened)
                *opened = chooser->directory().absolutePath();
            // A folder chooser returns the folder it shows when nothing is typed. (selectFile
            // would not fill the focused name field, and the parent folder came back.)
            chooser->setDirectory(path);
            if (auto name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->clear();
            QMetaObject::invokeMethod(chooser, "accept");
        }
    });
}

void DialogAnswerer::chooseFiles(const QString& folder, const QStringList& names)
{
    queue([folder, names](QWidget* dialog) {
        if (auto chooser = qobject_cast<QFileDialog*>(dialog)) {
            chooser->setDirectory(folder);
            // Several names are typed quoted, as a user of the chooser types them.
            if (auto name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText('"' + names.join(QStringLiteral("\" \"")) + '"');
            QMetaObject::invokeMethod(chooser, "accept");
        }
    });
}

QWidget* openModalDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* popup = QApplication::activePopupWidget())
        if (qobject_cast<QDialog*>(popup))
            return popup;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isModal() && qobject_cast<QDialog*>(widget))
            return widget;
    return nullptr;
}

QAbstractButton* standardButton(QWidget* dialog, QMessageBox::StandardButton button)
{
    if (auto box = qobject_cast<QMessageBox*>(dialog))
        return box->button(button);
    if (auto buttons = dialog->findChild<QDialogButtonBox*>())
        return buttons->button(QDialogButtonBox::StandardButton(int(button)));
    return nullptr;
}

QString describeDialog(QWidget* dialog)
{
    if (auto box = qobject_cast<QMessageBox*>(dialog))
        return box->windowTitle() + '\n' + box->text() + '\n' + box->informativeText();
    if (auto input = qobject_cast<QInputDialog*>(dialog))
        return input->windowTitle() + '\n' + input->labelText();
    return dialog->windowTitle();
}

void DialogAnswerer::poll()
{
    QWidget* dialog = openModalDialog();
    if (!dialog || m_handling.contains(dialog))
        return;
    m_handling << dialog;
    // Qt fires no timer again while its own timeout is being handled: a question the
    // answer opens (a click on the queue, say) is answered from a timer of its own.
    QTimer nested;
    connect(&nested, &QTimer::timeout, this, &DialogAnswerer::poll);
    nested.start(m_timer.interval());
    answer(dialog, [](QWidget* unexpected) {
        if (auto box = qobject_cast<QDialog*>(unexpected))
            box->reject();
        else
            unexpected->close();
    });
    m_handling.removeOne(dialog);
}

} // namespace testsupport
