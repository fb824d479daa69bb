#!/bin/sh
# Builds the picture generator and rewrites the suite's pictures under artwork/.
#   tools/artwork/regenerate.sh [--sheet FILE.png]
# --sheet also renders a contact sheet of every picture (for looking, not for committing).
# The build directory is build-art at the top of the tree, or $VELMORA_ARTWORK_BUILD.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${VELMORA_ARTWORK_BUILD:-$root/build-art}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
flock /tmp/velmora-build.lock cmake --build "$build" -j2
QT_QPA_PLATFORM=offscreen "$build/velmora-artwork" "$root/artwork" "$@"
