#!/bin/sh
# Installs what is missing, builds, and runs every test through CTest, headless.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
sh "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
cd "$root/build"
ctest --output-on-failure -j"$jobs"
