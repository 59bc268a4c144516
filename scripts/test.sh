#!/usr/bin/env bash
# Builds Ondrel and runs every test under Xvfb: the normal build, then the sanitizer build
# (AddressSanitizer + UBSan, with clang also the fuzz targets, each run briefly).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
mkdir -p build
bash scripts/build.sh build/release
cc=(); command -v clang++ >/dev/null && cc=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
bash scripts/build.sh build/sanitize -DONDREL_SANITIZE=ON -DONDREL_BENCH=OFF "${cc[@]}"

export LANG=C.UTF-8
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for dir in build/release build/sanitize; do
  echo "== tests in $dir"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure || status=1
done
exit $status
