#!/usr/bin/env bash
# Installs what is missing, builds the suite, lays out its folder (build/suite) and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
velmora_setup Release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Aucun affichage graphique (DISPLAY/WAYLAND_DISPLAY) : impossible de démarrer Velmora Kestrel. / No display: cannot start Velmora Kestrel." >&2
  exit 1
fi
exec "build/suite/Velmora Kestrel"
