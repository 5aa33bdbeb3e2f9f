#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs one test program in a world of its own: a throw-away HOME and XDG folders,
# a private D-Bus session with an empty, unlocked keyring, the offscreen platform,
# and the fixture programs first on PATH. The real user's settings and keychain
# are never reached.
# With BREVOLI_TEST_X11=1 the test runs on a real X server of its own instead:
# Xvfb on a free display, with the xcb platform (the test starts a tray if it needs one).
set -u
here=$(cd "$(dirname "$0")" && pwd)
world=$(mktemp -d "${TMPDIR:-/tmp}/brevoli-test.XXXXXX")
xserver=""
trap '[ -z "$xserver" ] || { kill "$xserver"; wait "$xserver"; } 2>/dev/null; rm -rf "$world"' EXIT INT TERM
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
       XDG_CACHE_HOME="$world/cache" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
export PATH="$here/fixtures/bin:$PATH"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
if [ "${BREVOLI_TEST_X11:-}" = 1 ]; then
    # Xvfb picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$world/display" 2>"$world/xvfb.log" &
    xserver=$!
    tries=0
    until [ -s "$world/display" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$xserver" 2>/dev/null; then
            echo "run-isolated: Xvfb did not start" >&2
            cat "$world/xvfb.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(cat "$world/display")" QT_QPA_PLATFORM=xcb
fi
if [ "${BREVOLI_SANITIZED:-0}" = 1 ]; then
    # Sanitizer build: leaks inside Qt's own code are listed in lsan.supp; any other
    # report ends the test with an error.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:check_initialization_order=1" \
           LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp" \
           UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
    # On X, Qt picks a window's visual through GLX, which loads Mesa's software renderer;
    # unloaded at exit, it leaves an allocation of its own that the leak check can neither
    # trace nor name. Brevoli draws nothing with OpenGL, so GLX stays out here.
    export QT_XCB_GL_INTEGRATION=none
fi
if [ -n "${BREVOLI_TEST_SHARE:-}" ]; then
    # BREVOLI_TEST_SHARE=i/n runs the i-th of n shares of the program's test functions (every
    # n-th, from the i-th), so that the shares of a long program run side by side.
    share=${BREVOLI_TEST_SHARE%/*} shares=${BREVOLI_TEST_SHARE#*/}
    listed=$(QT_QPA_PLATFORM=offscreen "$1" -functions) || { echo "run-isolated: $1 -functions failed" >&2; exit 1; }
    functions=$(printf '%s\n' "$listed" | sed -n 's/()$//p' | awk -v i="$share" -v n="$shares" '(NR - 1) % n == i - 1')
    if [ -z "$functions" ]; then
        echo "run-isolated: share $BREVOLI_TEST_SHARE of $1 holds no test function" >&2
        exit 1
    fi
    set -- "$@" $functions
fi
export BREVOLI_TEST_WORLD="$world"
dbus-run-session -- sh -c '
    printf "brevoli-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' run-isolated "$@"
