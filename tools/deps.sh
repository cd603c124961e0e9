#!/usr/bin/env bash
# Installs the Debian packages that Norvel! needs to build, test and run,
# when any of them is missing.
set -euo pipefail

packages=(
    build-essential clang cmake ninja-build pkg-config lld
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6
    libmariadb-dev mariadb-server mariadb-client libssl-dev
    fonts-dejavu-core fonts-liberation2 fontconfig qt6-translations-l10n
    zbar-tools poppler-utils iproute2
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
