#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(cmake ninja-build g++ clang-format libgtest-dev libgmock-dev qpdf poppler-utils python3 python3-xlrd python3-dbfread locales
  libxlsxwriter-dev nlohmann-json3-dev python3-openpyxl python3-jsonschema libreoffice-calc-nogui
  qt6-base-dev qt6-pdf-dev qt6-qpa-plugins qt6-translations-l10n xvfb xauth python3-pyatspi at-spi2-core dbus xdotool "$@")
# Printing: libcups for the viewer, a CUPS daemon with a PDF queue for its test.
packages+=(libcups2-dev cups-daemon cups-filters printer-driver-cups-pdf ghostscript)
# QR codes: libqrencode; zbarimg reads them back in the tests.
packages+=(libqrencode-dev zbar-tools)
# Uploading: libcurl, and the servers its tests start on 127.0.0.1.
packages+=(libcurl4-openssl-dev python3-pyftpdlib python3-openssl nginx openssh-server openssh-client e2fsprogs)
# The web site checks run in Chromium on Node.js; a node and npm of another
# source count (Debian's npm conflicts with them, so it comes only where npm
# is missing).
packages+=(chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# Certificates: librsvg, cairo and Pango (loaded at first use), a font for them.
packages+=(librsvg2-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core)
# Packaging: the manual pages, the Debian package and its checks.
packages+=(help2man dpkg-dev lintian desktop-file-utils)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  # The tests start their own servers (nginx, sshd, cupsd) on private ports:
  # the packages must not start the system's services, which could fail on a
  # taken port 80 or 22 and fail the install with them.
  policy=/usr/sbin/policy-rc.d
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
    $sudo chmod 755 "$policy"
    trap '$sudo rm -f "$policy"' EXIT
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The web site checks' npm packages, exactly as the lock file holds them.
(cd "$(dirname "$0")/../tests/web" && npm ci --no-audit --no-fund --loglevel=error)
