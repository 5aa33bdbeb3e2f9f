#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the benchmarks in Release and runs every one of them: Brevoli's own code path
# (the window's real methods, offscreen) against the rsync client alone on the same work,
# on a local rsync daemon, in a throw-away HOME and keychain. Prints a table at the end.
#
#   sh scripts/bench.sh                      # everything, median of 5 runs (2 to 10 minutes, by machine load)
#   sh scripts/bench.sh --runs 9             # more runs on a busy machine
#   sh scripts/bench.sh --only listing,queue # names: modules listing small-listing file folder tree names upload
#                                            #        startup queue responsiveness
#   BREVOLI_TEST_X11=1 sh scripts/bench.sh --only file,folder,tree,names,upload
#                                            # the window on an X server of its own (Xvfb), transfers
#                                            # queued through it with the keyboard, pings measured
#
# The data sets (1 GiB file, 100,000-entry folder, ...) are generated under TMPDIR (about
# 2.2 GB free needed: the uploads write a copy) and removed afterwards. Build folder: build-bench, or BREVOLI_BENCH_BUILD.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BREVOLI_BENCH_BUILD:-$root/build-bench}
sh "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBREVOLI_TESTS=ON -DBREVOLI_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target brevoli_bench >/dev/null
exec sh "$root/tests/run-isolated.sh" "$build/bench/brevoli_bench" "$@"
