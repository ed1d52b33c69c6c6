#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the direction of the includes, builds, and
# runs every test. The core tests run first once more under AddressSanitizer and
# UndefinedBehaviorSanitizer; the full suite runs last, so the output ends with CTest's summary of
# all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

echo "== Formatting and includes"
bash .ci/check-format.sh
bash .ci/check-includes.sh

echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPRELVAN_SANITIZE=ON -DPRELVAN_BUILD_GUI=OFF
(cd build-sanitize && ctest --output-on-failure -j"$(nproc)")

echo "== All tests"
bash scripts/build.sh build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
