#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and runs every test through CTest, headless: first in
# the normal build, which builds the benchmarks too so that they keep compiling, then the
# whole suite again in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan). BREVOLI_BUILD and BREVOLI_ASAN_BUILD set other build folders.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
type=RelWithDebInfo
# Ninja keeps both builds' compilers busy across targets; a build folder made earlier keeps
# the generator it was made with.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
sh "$root/scripts/install-deps.sh"

suite() { # build folder, extra configure options
    dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=$type "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    # The tests mostly wait (on daemons, time-outs, X), so twice as many run as there are cores.
    (cd "$dir" && ctest --output-on-failure -j"$((2 * jobs))")
}

suite "${BREVOLI_BUILD:-$root/build}" -DBREVOLI_BENCH=ON
suite "${BREVOLI_ASAN_BUILD:-$root/build-asan}" -DBREVOLI_SANITIZE=ON
