#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the local run need.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev libqt6printsupport6 libgl-dev
  libmariadb-dev mariadb-server mariadb-client
  libxlsxwriter-dev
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
  # The server package must not start a system-wide server: the project runs its own.
  echo exit 101 | $sudo tee /usr/sbin/policy-rc.d >/dev/null 2>&1 || true
  $sudo chmod +x /usr/sbin/policy-rc.d 2>/dev/null || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
