#!/usr/bin/env bash
# Installs the Debian 12 packages Прелван needs to build, run and test; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake clang-format
  qt6-base-dev libqscintilla2-qt6-dev libgl-dev
  qt6-qpa-plugins fonts-dejavu-core fonts-dejavu-extra
  # Qt's Russian texts for the common dialogs; the SVG plug-ins that draw the application icon
  qt6-translations-l10n libqt6svg6
  # standalone Asio (header-only): the serial port of the transfer
  libasio-dev
  # pdftotext: tests read the printed listing back out of a PDF
  poppler-utils
  # dpkg-shlibdeps for the package
  dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
