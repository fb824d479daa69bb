#!/usr/bin/env bash
# Builds the suite (Release) and its Debian package: build/package/velmora-kestrel_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
velmora_setup Release
(cd build && cpack -G DEB -B "$(pwd)/package" >/dev/null)
ls "$(pwd)"/build/package/velmora-kestrel_*.deb
