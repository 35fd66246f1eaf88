#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt (or in the list file given as the
# first argument) that are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/debian-packages.txt}
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$list")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locales the tests run the program under (number formats, measurement systems); generated
# once, when the system lacks them.
[ "$list" = "$here/debian-packages.txt" ] || exit 0
want_locales=("en_US.UTF-8" "de_DE.UTF-8" "en_GB.UTF-8")
generate=0
for l in "${want_locales[@]}"; do
  norm=$(echo "${l%.*}.utf8")
  locale -a 2>/dev/null | grep -qx "$norm" && continue
  grep -qx "$l UTF-8" /etc/locale.gen 2>/dev/null || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  generate=1
done
[ $generate -eq 0 ] || $sudo locale-gen >/dev/null
