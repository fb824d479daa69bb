#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test headless, with HOME, XDG_* and
# TMPDIR pointed at a scratch folder so that no test touches the real ones.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
velmora_setup Release
scratch="$(pwd)/build/test-scratch"
rm -rf "$scratch"
mkdir -p "$scratch"/{home,data,config,cache,state,tmp,runtime}
chmod 700 "$scratch/runtime"
export VELMORA_TEST_SCRATCH="$scratch"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime"
export TMPDIR="$scratch/tmp"
# No program started by a test reaches the machine's print server: a socket where none listens (the
# printing tests bring their own server, tests/cups).
export CUPS_SERVER="$scratch/runtime/no-print-server.sock"
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
cd build
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
# A full run (no ctest arguments) also runs the suite under the sanitizers and the fuzz targets.
if [ $# -eq 0 ] && [ "${VELMORA_SANITIZE_RUN:-1}" != 0 ]; then ../scripts/sanitize-and-fuzz.sh; fi
