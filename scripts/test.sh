#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the direction of the includes, makes the
# Debian package and starts prelvan-cli from it, runs the tests whose threads are the program's
# own under ThreadSanitizer, then builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, so the output ends with CTest's summary of all
# tests. Every build treats warnings as errors; ccache is used when present.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
debug_flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DPRELVAN_BUILD_BENCH=OFF -DPRELVAN_WERROR=ON)

echo "== Formatting and includes"
bash .ci/check-format.sh
bash .ci/check-includes.sh

# The package is made in build/, the Release build that scripts/run.sh and scripts/windows-cli.sh
# make too, so whichever came first leaves its objects to the others.
echo "== Package"
package=$(bash scripts/package.sh build -DPRELVAN_WERROR=ON | tail -n 1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$package" "$scratch"
"$scratch/usr/bin/prelvan-cli" --version
test -s "$scratch/usr/share/man/man1/prelvan-cli.1.gz"

# These tests start threads of the program's own (the clean-up made ahead, the result written
# while a run goes on, the thread that removes temporary files on a stop, a transfer cancelled
# from another thread, the window's background work and long actions). The window's work runs on
# std::thread and hands its result over behind a std::mutex, which ThreadSanitizer sees, never
# through Qt's event queue, whose locks it cannot see in Debian's Qt build.
echo "== Tests that start threads, under ThreadSanitizer"
threaded=(tst_ProcessingRun tst_ConversionRuns tst_Cli tst_CliSplit tst_CliStop tst_SerialTransfer
  tst_BackgroundTask tst_LongAction)
# The window's workers, in tests that paint whole windows: Qt's raster engine fills large areas on
# Qt's own thread pool, whose copies ThreadSanitizer would pair with the GUI thread's although Qt
# orders them with locks it cannot see. Only the accesses made inside Qt's uninstrumented
# libraries are left out (ignore_noninstrumented_modules); every access of our code is checked.
windowed=(tst_LongActions tst_Backplot tst_ConversionCheck)
cmake -S . -B build-tsan "${debug_flags[@]}" -DPRELVAN_SANITIZE=thread >/dev/null
cmake --build build-tsan -j"$jobs" --target "${threaded[@]}" "${windowed[@]}"
tsan_options="suppressions=$PWD/scripts/tsan.supp"
(cd build-tsan && TSAN_OPTIONS="$tsan_options" \
  ctest --output-on-failure -j"$jobs" -R "^($(IFS='|'; echo "${threaded[*]}"))\$")
(cd build-tsan && TSAN_OPTIONS="$tsan_options ignore_noninstrumented_modules=1" \
  ctest --output-on-failure -j"$jobs" -R "^($(IFS='|'; echo "${windowed[*]}"))\$")

echo "== All tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan "${debug_flags[@]}" -DPRELVAN_SANITIZE=address >/dev/null
cmake --build build-asan -j"$jobs"
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs"
