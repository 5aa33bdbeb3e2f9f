/*
 * Item delegate that runs string values through visibleText before the usual display formatting,
 * and shows every other type unchanged.
 */
#include "visibletextdelegate.h"

#include "tools.h"

QString VisibleTextDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.userType() != QMetaType::QString)
        return QStyledItemDelegate::displayText(value, locale);
    return QStyledItemDelegate::displayText(visibleText(value.toString()), locale);
}
