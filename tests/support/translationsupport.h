// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TRANSLATIONSUPPORT_H
#define TRANSLATIONSUPPORT_H

// Helpers shared by the tests that look at the window in another language: the shipped
// catalogues (the including test defines BREVOLI_QM_DIR, where the build compiles them),
// the texts a person can read on a window, and whether each of them fits its widget.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace testsupport {

inline const char* const catalogueContexts[] = {"MainWindow", "Configuration", "windowAbout", "QTranslator"};

inline QString compiledCatalogue(const QString& language)
{
    return QStringLiteral(BREVOLI_QM_DIR "/Brevoli_") + language + QStringLiteral(".qm");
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

// The rows of a test run once per shipped language, in the column "language".
inline void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("fr") << "fr";
    QTest::newRow("de") << "de";
}

// Gives the application's font a point size while it lives, as a desktop's settings do.
class ApplicationFontSize
{
public:
    explicit ApplicationFontSize(int points)
        : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~ApplicationFontSize() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

// One text the user can see, and where it stands.
struct Shown {
    QString where;
    QString text;
};

// Every text a person can read on these windows without opening a message box: titles,
// labels, buttons, actions, tool tips, combo box entries and column headers (and a message
// box's own texts when the box is one of the roots). Entered data (line edits) and the
// toolkit's own parts (named "qt_…", and the standard OK and Cancel buttons, which the
// toolkit's catalogue translates) are left out.
inline QList<Shown> shownTexts(const QList<QObject*>& roots)
{
    static const char* const properties[] = {"windowTitle", "toolTip", "statusTip", "whatsThis", "text", "iconText",
                                             "placeholderText", "title", "format", "informativeText"};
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

// Texts that stay as they are in every language: the program's name, the hidden size
// column, and texts without words (numbers, "%p%").
inline bool untranslatedByDesign(const QString& text)
{
    static const QStringList fixed{QStringLiteral("Brevoli"), QStringLiteral("fullSize")};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
    return fixed.contains(text) || !word.match(text).hasMatch();
}

// The catalogue keeps this text as it is on purpose ("Port" in German, "Ctrl+Q").
inline bool keptByCatalogue(const QTranslator& translator, const QString& text)
{
    for (const char* context : catalogueContexts)
        if (translator.translate(context, text.toUtf8().constData()) == text)
            return true;
    return false;
}

// The same windows read once in English and once with the catalogue: a text that is the
// same in both is either kept on purpose or escapes translation.
inline QStringList escapedTexts(const QList<Shown>& english, const QList<Shown>& translated,
                                const QTranslator& translator)
{
    if (translated.size() != english.size())
        return {QStringLiteral("%1 texts in English, %2 translated").arg(english.size()).arg(translated.size())};
    QStringList escaped;
    for (int i = 0; i < english.size(); ++i) {
        const QString& text = english[i].text;
        if (translated[i].where != english[i].where)
            escaped << english[i].where + QStringLiteral(" stands where ") + translated[i].where + QStringLiteral(" was");
        else if (translated[i].text == text && !untranslatedByDesign(text) && !keptByCatalogue(translator, text))
            escaped << english[i].where + QStringLiteral(": ") + text;
    }
    return escaped;
}

// Labels, buttons and combo boxes of a shown window whose text does not fit: narrower than
// their size hint, or, for a label that wraps, lower than its text needs at its width.
inline QStringList cutTexts(QWidget* window)
{
    QStringList cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        auto label = qobject_cast<QLabel*>(widget);
        if (!widget->isVisible() || (!label && !qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QComboBox*>(widget)))
            continue;
        const QSize hint = widget->sizeHint();
        const bool fits = label && label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                     : hint.width() <= widget->width();
        if (!fits)
            cut << QStringLiteral("%1 %2 (%3): %4×%5 shown, %6×%7 needed")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                            widget->property("text").toString() + widget->property("currentText").toString())
                       .arg(widget->width()).arg(widget->height()).arg(hint.width()).arg(hint.height());
    }
    return cut;
}

} // namespace testsupport

#endif // TRANSLATIONSUPPORT_H
