#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. As root it runs apt-get;
# otherwise it prints the exact command and fails, so nothing is half set up.
# `scripts/setup.sh fuzz` also installs clang with libFuzzer for the fuzz preset.
set -euo pipefail
mode="${1:-}"

packages=(
  build-essential cmake ninja-build pkg-config
  libssl-dev duktape-dev nlohmann-json3-dev libzip-dev libpugixml-dev
  libcurl4-openssl-dev libcpp-httplib-dev libplist-dev libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev locales node-typescript
)
if [ "$mode" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

# Tests of behaviour under a comma-decimal locale need de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
  else
    echo "The locale de_DE.UTF-8 is missing. Generate it with:"
    echo "  sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8"
    exit 1
  fi
fi
