#!/usr/bin/env bash
# Builds prelvan-cli.exe for 64-bit Windows (static, one file) with Debian's MinGW-w64 into
# build-windows/, and its installer, then runs the Windows checks under Wine against the Linux
# build of prelvan-cli (build/, Release). Installs what is missing first, as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-mingw-w64-x86-64-posix wine64 wine nsis)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== Linux build (the reference)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPRELVAN_WERROR=ON >/dev/null
cmake --build build -j"$jobs" --target prelvan-cli prelvan-generate

echo "== Windows build"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DPRELVAN_BUILD_GUI=OFF -DPRELVAN_BUILD_TESTS=OFF -DPRELVAN_BUILD_BENCH=OFF -DPRELVAN_WERROR=ON >/dev/null
cmake --build build-windows -j"$jobs" --target prelvan-cli send-stop stop-cleanup
x86_64-w64-mingw32-strip build-windows/src/cli/prelvan-cli.exe

echo "== Installer"
makensis -V2 -DEXE="$PWD/build-windows/src/cli/prelvan-cli.exe" -DVERSION=1.6 \
  -DOUTFILE="$PWD/build-windows/prelvan-cli-setup.exe" packaging/windows/prelvan-cli.nsi

echo "== Windows checks under Wine"
bash scripts/windows-checks.sh build/src/cli/prelvan-cli build-windows build/bench/prelvan-generate \
  build-windows/prelvan-cli-setup.exe
