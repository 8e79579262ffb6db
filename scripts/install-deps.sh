#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the local run need.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  ccache dpkg-dev
  xdg-utils
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libmariadb-dev mariadb-server mariadb-client
  galera-4 mariadb-backup socat iproute2 haproxy
  libxlsxwriter-dev
  libzint-dev libzxing-dev
  libssl-dev openssl
  libgtest-dev libgmock-dev
  xvfb xauth poppler-utils python3-openpyxl
  fonts-dejavu-core
  cups printer-driver-cups-pdf
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  # The packages must not start system-wide servers (the project runs its own), so
  # service starts are refused for the length of the install only.
  placed_policy=""
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null
    $sudo chmod +x /usr/sbin/policy-rc.d
    placed_policy=yes
  fi
  status=0
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
  [ -n "$placed_policy" ] && $sudo rm -f /usr/sbin/policy-rc.d
  exit $status
fi
