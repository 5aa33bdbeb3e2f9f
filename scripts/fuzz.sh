#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the parsers' fuzz targets with clang and libFuzzer (in build-fuzz) and runs each
# for a bounded time on a copy of its seed corpus (fuzz/corpus/<name>/).
#   scripts/fuzz.sh [seconds per target, default 60] [target names, default all]
# A crash, a failed check or a slow input leaves the input and the log in
# build-fuzz/findings/<name>/, and the script ends with an error. Add such an input to
# the corpus as a regression seed once it is fixed. BREVOLI_FUZZ_BUILD sets another
# build folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BREVOLI_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
[ $# -eq 0 ] || shift
targets=${*:-$(ls "$root/fuzz/corpus")}

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DBREVOLI_FUZZ=ON -DBREVOLI_TESTS=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
executables=""
for target in $targets; do
    executables="$executables fuzz_$target"
done
# shellcheck disable=SC2086 # one word per target
if ! cmake --build "$build" -j"$(nproc)" --target $executables >"$build/build.log" 2>&1; then
    tail -40 "$build/build.log" >&2
    exit 1
fi

failed=""
for target in $targets; do
    work="$build/findings/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    cp "$root/fuzz/corpus/$target/"* "$work/corpus/"
    set -- -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/"
    [ ! -f "$root/fuzz/dict/$target.dict" ] || set -- "$@" -dict="$root/fuzz/dict/$target.dict"
    if "$build/fuzz/fuzz_$target" "$@" "$work/corpus" >"$work/log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        echo "fuzz_$target: ${runs:-?} inputs in ${seconds} s, nothing found"
    else
        failed="$failed $target"
        echo "fuzz_$target: FOUND a failing input, see $work/ (log: $work/log)"
        grep -E 'property does not hold|ERROR: |runtime error|ASSERT' "$work/log" | head -3
    fi
done
[ -z "$failed" ] || { echo "fuzz: failing inputs for:$failed" >&2; exit 1; }
