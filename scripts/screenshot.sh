#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes a screenshot of the real window under Xvfb: the demo daemon's modules listed,
# the first module's tree shown. Usage: scripts/screenshot.sh [OUT.png]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/data/screenshot.png}")
sh "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target Brevoli
world=$(mktemp -d "${TMPDIR:-/tmp}/brevoli-demo.XXXXXX")
demo_throwaway=1
. "$root/scripts/demo-world.sh"
display=:$((90 + $$ % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; demo_cleanup' EXIT INT TERM
export DISPLAY=$display
sleep 1
run_in_demo_session "$root/build/Brevoli" >"$world/trace.log" 2>&1 &
window=$(xdotool search --sync --onlyvisible --name '^Brevoli$' | head -n 1)
xdotool windowmove "$window" 0 0 windowsize "$window" 900 640
sleep 1
# the first module row, then the first folder of its tree (below README.txt)
xdotool mousemove --window "$window" 60 95 click 1
sleep 2
xdotool mousemove --window "$window" 480 133 click 1
sleep 2
import -window root -crop 900x640+0+0 "$out"
echo "$out"
