# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the demo scripts: a HOME and XDG folders of the demo's own whose settings point
# at a local demo rsync daemon. Needs $root; takes $world (made if missing; a kept world keeps
# its settings, keychain and downloads); sets $port; ends the daemon on exit, and removes the
# world too when $demo_throwaway is 1.
mkdir -p "$world"
demo_cleanup() {
    [ -f "$world/daemon/rsyncd.pid" ] && kill "$(cat "$world/daemon/rsyncd.pid")" 2>/dev/null
    [ "${demo_throwaway:-0}" != 1 ] || rm -rf "$world"
}
trap demo_cleanup EXIT INT TERM
port=$(sh "$root/scripts/demo-daemon.sh" "$world/daemon")
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
       XDG_CACHE_HOME="$world/cache"
mkdir -p "$HOME/Downloads" "$XDG_CONFIG_HOME/Brevoli" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
settings="$XDG_CONFIG_HOME/Brevoli/Brevoli.conf"
if [ -f "$settings" ]; then
    # The daemon may listen on another port than last time.
    sed -i -e "s/^lastPort=.*/lastPort=$port/" -e "s/^server\\\\127\\.0\\.0\\.1=.*/server\\\\127.0.0.1=$port/" "$settings"
else
    cat > "$settings" <<CONF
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
fi
unset DBUS_SESSION_BUS_ADDRESS
# Brevoli in a private D-Bus session with the demo's own keyring.
run_in_demo_session() {
    dbus-run-session -- sh -c '
        printf "brevoli-demo" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
        exec "$@"' demo "$@"
}
