// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xinput.h"

#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QSystemTrayIcon>
#include <QWindow>

#include <algorithm>

namespace xinput {

// Runs xdotool; with `live`, the program's event loop runs meanwhile, else it waits.
static bool runXdotool(const QStringList& arguments, bool live, int timeoutMs = 10000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("xdotool"), arguments);
    const bool ended = live ? testsupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)
                            : process.waitForFinished(timeoutMs);
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool xdotool(const QStringList& arguments)
{
    return runXdotool(arguments, false);
}

bool drag(const QPoint& from, const QPoint& to)
{
    const auto moveTo = [](const QPoint& at) {
        return QStringList{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                           QStringLiteral("sleep"), QStringLiteral("0.05")};
    };
    QStringList arguments = moveTo(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    const int steps = 10;
    for (int step = 1; step <= steps; ++step)
        arguments += moveTo(from + (to - from) * step / steps);
    arguments += {QStringLiteral("mouseup"), QStringLiteral("1")};
    return runXdotool(arguments, true);
}

bool clickAt(const QPoint& global, int button)
{
    // No --sync: xdotool would wait for ever for a pointer that is already there.
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QString::number(button)});
}

bool click(QWidget* widget, const QRect& area, int button)
{
    if (!widget || !widget->isVisible())
        return false;
    const QRect target = area.isValid() ? area : widget->rect();
    return clickAt(widget->mapToGlobal(target.center()), button);
}

bool key(const QString& keys)
{
    return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool type(const QString& text, int delayMs)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}

bool typeWhileRunning(const QString& text, int delayMs)
{
    return runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text}, true,
                      10000 + text.size() * delayMs);
}

bool focus(QWidget* window)
{
    window = window->window();
    if (!testsupport::waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }))
        return false;
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())})
        && testsupport::waitUntil([&] { return window->isActiveWindow(); });
}

// The text a field shows: a line edit's, a combo box's or a spin box's.
static QString shownText(QWidget* field)
{
    if (auto combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    if (auto spin = qobject_cast<QAbstractSpinBox*>(field))
        return spin->text();
    if (auto line = qobject_cast<QLineEdit*>(field))
        return line->text();
    return QString();
}

bool retype(QWidget* field, const QString& text, int delayMs)
{
    if (!field->window()->isActiveWindow() && !focus(field))
        return false;
    return click(field) && testsupport::waitUntil([&] { return field->hasFocus(); }) && key(QStringLiteral("ctrl+a"))
        && key(QStringLiteral("BackSpace")) && type(text, delayMs)
        && testsupport::waitUntil([&] { return shownText(field) == text; });
}

bool retypeAll(const QVector<QPair<QWidget*, QString>>& fields, int delayMs)
{
    if (fields.isEmpty() || (!fields.first().first->window()->isActiveWindow() && !focus(fields.first().first)))
        return false;
    // All the input is sent before the program reads any of it: it sees the fields typed
    // one after the other, with no rest between them that a busy machine could stretch.
    for (const auto& field : fields)
        if (!click(field.first) || !key(QStringLiteral("ctrl+a")) || !key(QStringLiteral("BackSpace"))
            || !type(field.second, delayMs))
            return false;
    return testsupport::waitUntil([&] {
        return std::all_of(fields.begin(), fields.end(), [](const auto& field) { return shownText(field.first) == field.second; });
    });
}

// ------------------------------------------------------------------ the tray

SystemTray::~SystemTray()
{
    m_process.kill();
    m_process.waitForFinished();
}

bool SystemTray::setPresent(bool present)
{
    if (present && m_process.state() == QProcess::NotRunning) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral("trayer"),
                        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                         QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                         QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--tint"),
                         QStringLiteral("0x404040")});
        if (!m_process.waitForStarted())
            return false;
    } else if (!present && m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        m_process.waitForFinished();
    }
    return testsupport::waitUntil([present] { return QSystemTrayIcon::isSystemTrayAvailable() == present; }, 10000);
}

QRect dockedIcon(const QSystemTrayIcon& icon)
{
    QRect place;
    testsupport::waitUntil([&] {
        place = icon.geometry();
        return place.isValid() && place.topLeft() != QPoint(0, 0);
    });
    return place;
}

// ------------------------------------------------------------ the answerer

namespace {
// Counts the presses of Return that reach any widget of the program.
class ReturnCounter : public QObject
{
public:
    ReturnCounter() { qApp->installEventFilter(this); }
    ~ReturnCounter() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && object->isWidgetType()
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            ++presses;
        return false;
    }
};
} // namespace

DialogAnswerer::DialogAnswerer(QObject* parent)
    : DialogAnswers(50, parent)
{
}

void DialogAnswerer::clickButton(QMessageBox::StandardButton button)
{
    queue([button](QWidget* dialog) { click(testsupport::standardButton(dialog, button)); });
}

void DialogAnswerer::enterText(const QString& text)
{
    // The input dialog's field has the focus: its text is replaced, then confirmed.
    queue([text](QWidget*) {
        key(QStringLiteral("ctrl+a"));
        key(QStringLiteral("BackSpace"));
        type(text);
        key(QStringLiteral("Return"));
    });
}

void DialogAnswerer::chooseFolder(const QString& path)
{
    queue([path](QWidget* dialog) {
        if (auto name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            retype(name, path);
            key(QStringLiteral("Return"));
        }
    });
}

void DialogAnswerer::chooseFiles(const QStringList& paths)
{
    queue([paths](QWidget* dialog) {
        auto name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Several names go quoted, as the chooser reads them. A typo (a key that came without
        // its Shift) is typed again; a chooser that did not take them is closed, so that the
        // test fails on its result rather than waiting on it.
        const QString typed = '"' + paths.join(QStringLiteral("\" \"")) + '"';
        if (!name || !(retype(name, typed) || retype(name, typed))) {
            key(QStringLiteral("Escape"));
            return;
        }
        // A Return may only close the field's completion list, opened meanwhile: it is pressed
        // again only once the program has read it and the chooser is still there, so that no
        // Return reaches the window behind it.
        const QPointer<QWidget> chooser = dialog;
        for (int attempt = 0; attempt < 3 && chooser && chooser->isVisible(); ++attempt) {
            ReturnCounter counter;
            if (!key(QStringLiteral("Return")) || !testsupport::waitUntil([&] { return counter.presses > 0; }, 15000))
                return;
            testsupport::waitUntil([&] { return !chooser || !chooser->isVisible(); }, 1000);
        }
    });
}

void DialogAnswerer::pressEscape()
{
    queue([](QWidget*) { key(QStringLiteral("Escape")); });
}

void DialogAnswerer::poll()
{
    QWidget* dialog = testsupport::openModalDialog();
    // A dialog answered through the X server closes a moment later: it is not answered twice.
    if (m_handling || !dialog || dialog == m_answered)
        return;
    if (!dialog->windowHandle() || !dialog->windowHandle()->isExposed())
        return;
    // Without a window manager a new window may not get the input focus by itself.
    if (!dialog->isActiveWindow()) {
        xdotool({QStringLiteral("windowfocus"), QString::number(dialog->window()->winId())});
        return;
    }
    // A window just shown may still be placed or laid out: it is answered once it keeps its
    // place from one look to the next, so that a click lands where its button is.
    const QRect place(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    if (dialog != m_candidate || place != m_candidatePlace) {
        m_candidate = dialog;
        m_candidatePlace = place;
        return;
    }
    m_handling = true;
    m_answered = dialog;
    answer(dialog, [](QWidget*) { key(QStringLiteral("Escape")); });
    m_handling = false;
}

} // namespace xinput
