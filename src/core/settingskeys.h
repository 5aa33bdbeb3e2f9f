// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SETTINGSKEYS_H
#define SETTINGSKEYS_H

#include <QString>

// Every key of the settings store (~/.config/Brevoli/Brevoli.conf), as the README's table of
// settings lists them: nothing else names or builds a key.
namespace settingskey {

// The window's layout, saved when quitting.
inline const QString windowGeometry = QStringLiteral("window/geometry");
inline const QString windowState = QStringLiteral("window/state");
inline const QString treeColumns = QStringLiteral("treeWidget/state");
inline const QString splitter = QStringLiteral("splitter/state");
inline const QString splitter2 = QStringLiteral("splitter2/state");
inline const QString toolButtonStyle = QStringLiteral("toolbar/state");

inline const QString autosave = QStringLiteral("Autosave");
inline const QString serverHistory = QStringLiteral("kHistoryComboBox");
inline const QString bandwidthLimit = QStringLiteral("bandwidthlimit");
inline const QString bandwidthLimitUnit = QStringLiteral("bandwidthlimitunit");
// The close-to-tray note is turned off.
inline const QString closeNoteOff = QStringLiteral("CloseCheckbox");
inline const QString defaultSaveFolder = QStringLiteral("Folder");
// The login that browses a module anonymously.
inline const QString anonymousUser = QStringLiteral("anonymous/user");
inline const QString anonymousPassword = QStringLiteral("anonymous/password");

inline const QString lastServer = QStringLiteral("connexion/lastServer");
inline const QString lastPort = QStringLiteral("connexion/lastPort");
inline const QString lastIpVersion = QStringLiteral("connexion/lastIpversion");
// The port saved for a server.
QString serverPort(const QString& server);
// The IP version a server was last listed with.
QString serverIpVersion(const QString& server);
// That of the last server saved, which servers saved before each had a key of its own share.
inline const QString lastSavedIpVersion = QStringLiteral("connexion/server/ipversion");

// The group of the modules a daemon does not list, added by name; a key of it each.
QString hiddenModules(const QString& server);
QString hiddenModule(const QString& server, const QString& module);
// The group of the user names that have worked for a module (no password); a key of it each.
QString storedUsers(const QString& server, const QString& module);
QString storedUser(const QString& server, const QString& module, const QString& user);
QString saveFolder(const QString& server, const QString& module);

// The stored queue: an array of entries, and whether it is paused.
inline const QString queue = QStringLiteral("Queue");
inline const QString queuePaused = QStringLiteral("QueuePaused");
// The keys of an entry of the queue's array.
namespace entry {
inline const QString path = QStringLiteral("path");
inline const QString server = QStringLiteral("server");
inline const QString port = QStringLiteral("port");
inline const QString module = QStringLiteral("module");
inline const QString ipVersion = QStringLiteral("ipversion");
inline const QString user = QStringLiteral("user");
inline const QString loginKnown = QStringLiteral("loginKnown");
inline const QString direction = QStringLiteral("direction");
inline const QString local = QStringLiteral("local");
inline const QString state = QStringLiteral("state");
inline const QString size = QStringLiteral("size");
inline const QString failure = QStringLiteral("failure");
} // namespace entry
// A queue stored by an earlier version, as the texts of its rows: the group, and its key of
// their count beside a key per row.
inline const QString oldQueue = QStringLiteral("Downloads");
inline const QString oldQueueRows = QStringLiteral("rows");
QString oldQueueRow(int row);

} // namespace settingskey

// A user name as one component of a settings or keychain key: "/", "\\" and "@" (and the
// escape "%") are written as %XX, since those keys are "group/.../user" and "user@server/module".
QString userNameKey(QString user);
QString userNameFromKey(QString key);

#endif // SETTINGSKEYS_H
