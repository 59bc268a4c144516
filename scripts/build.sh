#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> [cmake options...]
# BUILD_TARGET=<target> builds only that target (and what it needs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
mkdir -p "$dir"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j2 ${BUILD_TARGET:+--target "$BUILD_TARGET"}
