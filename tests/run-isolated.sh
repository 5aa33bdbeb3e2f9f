#!/bin/sh
# Runs one test program in a world of its own: a throw-away HOME and XDG folders,
# a private D-Bus session with an empty, unlocked keyring, the offscreen platform,
# and the fixture programs first on PATH. The real user's settings and keychain
# are never reached.
set -u
here=$(cd "$(dirname "$0")" && pwd)
world=$(mktemp -d "${TMPDIR:-/tmp}/brevoli-test.XXXXXX")
trap 'rm -rf "$world"' EXIT INT TERM
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
       XDG_CACHE_HOME="$world/cache" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
export PATH="$here/fixtures/bin:$PATH"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export BREVOLI_TEST_WORLD="$world"
dbus-run-session -- sh -c '
    printf "brevoli-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' run-isolated "$@"
