// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CORESUPPORT_H
#define CORESUPPORT_H

#include <QByteArray>
#include <QString>

// The support of the core's tests, which link neither the window nor the toolkit's widgets;
// the window's tests have it through testsupport.h.
namespace testsupport {

// Names the application as main() does, so that settings land in the test's HOME.
void nameApplication();

// Sets an environment variable for the life of the object, then restores it (or unsets
// it again when it was not set).
class EnvOverride
{
public:
    EnvOverride(const char* name, const QByteArray& value);
    ~EnvOverride();
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    QByteArray m_name;
    bool m_had;
    QByteArray m_saved;
};

// Replaces PATH, e.g. with a folder holding only a fake rsync (or none).
class PathOverride : public EnvOverride
{
public:
    explicit PathOverride(const QString& path);
};

} // namespace testsupport

#endif // CORESUPPORT_H
