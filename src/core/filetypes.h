// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FILETYPES_H
#define FILETYPES_H

// The kind of a listed file, as the Type column shows it.

#include <QHash>
#include <QString>

// The top-level MIME type of a file, told from its name alone.
QString getFileType(QString filename);
// Top-level MIME type to the name the Type column shows; types not listed are shown as they are.
QHash<QString, QString> fileTypeTexts();

#endif // FILETYPES_H
