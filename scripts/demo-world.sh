# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the demo scripts: a throw-away HOME and XDG folders whose settings point
# at a local demo rsync daemon. Needs $root; sets $world and $port; ends the daemon and
# removes the world on exit.
world=$(mktemp -d "${TMPDIR:-/tmp}/brevoli-demo.XXXXXX")
demo_cleanup() {
    [ -f "$world/daemon/rsyncd.pid" ] && kill "$(cat "$world/daemon/rsyncd.pid")" 2>/dev/null
    rm -rf "$world"
}
trap demo_cleanup EXIT INT TERM
port=$(sh "$root/scripts/demo-daemon.sh" "$world/daemon")
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
       XDG_CACHE_HOME="$world/cache"
mkdir -p "$HOME/Downloads" "$XDG_CONFIG_HOME/Brevoli" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
cat > "$XDG_CONFIG_HOME/Brevoli/Brevoli.conf" <<CONF
[General]
Folder=$HOME/Downloads

[connexion]
lastServer=127.0.0.1
lastPort=$port

[Folder]
127.0.0.1\\pub=$HOME/Downloads
127.0.0.1\\private=$HOME/Downloads
127.0.0.1\\hidden=$HOME/Downloads
CONF
unset DBUS_SESSION_BUS_ADDRESS
# Brevoli in a private D-Bus session with an empty keyring of the demo's own.
run_in_demo_session() {
    dbus-run-session -- sh -c '
        printf "brevoli-demo" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
        exec "$@"' demo "$@"
}
