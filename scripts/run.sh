#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and launches Brevoli.
#   scripts/run.sh          against a local demo rsync daemon, in a HOME and keychain of the
#                           demo's own (build/demo): your own settings and keychain are never
#                           touched. The demo keeps its settings, keychain and downloads from
#                           one run to the next, so an unfinished queue is offered again.
#   scripts/run.sh --fresh  the same, from a new demo world
#   scripts/run.sh --own    on your own settings and keychain, without the demo
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target Brevoli
if [ "${1:-}" = "--own" ]; then
    exec "$root/build/Brevoli"
fi
world="$root/build/demo"
[ "${1:-}" != "--fresh" ] || rm -rf "$world"
. "$root/scripts/demo-world.sh"
echo "Demo daemon on 127.0.0.1 port $port (modules pub, private: user demo / password demo, hidden)."
echo "Downloads go to $HOME/Downloads; the demo world is kept in $world (--fresh starts anew)."
run_in_demo_session "$root/build/Brevoli"
