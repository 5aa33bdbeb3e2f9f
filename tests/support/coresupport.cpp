// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "coresupport.h"

#include <QCoreApplication>

namespace testsupport {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Brevoli"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevoli"));
}

// ------------------------------------------------------------------ environment

EnvOverride::EnvOverride(const char* name, const QByteArray& value)
    : m_name(name)
    , m_had(qEnvironmentVariableIsSet(name))
    , m_saved(qgetenv(name))
{
    qputenv(name, value);
}

EnvOverride::~EnvOverride()
{
    if (m_had)
        qputenv(m_name.constData(), m_saved);
    else
        qunsetenv(m_name.constData());
}

PathOverride::PathOverride(const QString& path)
    : EnvOverride("PATH", path.toLocal8Bit())
{
}

} // namespace testsupport
