// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "datasets.h"

#include "report.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names of many kinds, so that the type column does real work.
const QStringList endings{".txt", ".tar.gz", ".iso", ".png", ".c", ".h", ".pdf", ".mp3", "", ".deb",
                          ".svg.gz", ".jpg", ".html", ".json", ".tar.xz", ".md"};

int smallFileSize(int number)
{
    return 512 + (number * 997) % 7680;
}

} // namespace

// A folder of the given number of entries, one in fifty a folder, the files empty but of
// varied sizes (sparse), so that the size column has thousands separators.
void makeListing(const QString& folder, int entries)
{
    QDir().mkpath(folder);
    for (int i = 0; i < entries; ++i) {
        const QByteArray path = (folder + QStringLiteral("/entry-%1").arg(i, 6, 10, QChar('0'))
                                 + endings[i % endings.size()]).toLocal8Bit();
        if (i % 50 == 0) {
            mkdir(path.constData(), 0755);
            continue;
        }
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (ftruncate(fd, off_t(i) * 7919 % 50000000) != 0)
                note(QStringLiteral("cannot size ") + QString::fromLocal8Bit(path));
            ::close(fd);
        }
    }
}

// Small files with content: the transfer prints a progress line for each.
void makeSmallFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QByteArray content(8192, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 31 + 7) % 253);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/small-%1.dat").arg(i, 5, 10, QChar('0')));
        file.open(QIODevice::WriteOnly);
        file.write(content.constData(), smallFileSize(i));
    }
}

qint64 smallFilesBytes(int count)
{
    qint64 total = 0;
    for (int i = 0; i < count; ++i)
        total += smallFileSize(i);
    return total;
}

// Files of 0 to 4 KB with content, spread over subfolders.
void makeTree(const QString& folder, int folders, int filesEach)
{
    QByteArray content(4096, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 131 + 17) % 251);
    for (int d = 0; d < folders; ++d) {
        const QString subfolder = folder + QStringLiteral("/folder-%1").arg(d, 3, 10, QChar('0'));
        QDir().mkpath(subfolder);
        for (int f = 0; f < filesEach; ++f) {
            QFile file(subfolder + QStringLiteral("/file-%1.dat").arg(f, 3, 10, QChar('0')));
            file.open(QIODevice::WriteOnly);
            file.write(content.constData(), (d * filesEach + f) * 409 % 4097);
        }
    }
}

qint64 treeBytes(int folders, int filesEach)
{
    qint64 total = 0;
    for (int i = 0; i < folders * filesEach; ++i)
        total += qint64(i) * 409 % 4097;
    return total;
}

// Empty files: only names to transfer.
void makeEmptyFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = (folder + QStringLiteral("/name-%1").arg(i, 6, 10, QChar('0'))).toLocal8Bit();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}
