#!/usr/bin/env bash
# clang-tidy with the repository's .clang-tidy over the suite's sources (or the files named).
# The compile commands come from the fuzz build (clang, engine libraries only: run fuzz/run
# --build-only first) unless VELMORA_TIDY_BUILD names another build folder configured with
# -DCMAKE_EXPORT_COMPILE_COMMANDS=ON and built once (so that the moc headers exist), which then
# covers the windows, the launcher and the programs too. VELMORA_TIDY_JOBS runs that many
# clang-tidy processes side by side (1 by default).
#   scripts/tidy.sh [file.cpp...]
#   VELMORA_TIDY_BUILD=build-tidy VELMORA_TIDY_JOBS=2 scripts/tidy.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
database="${VELMORA_TIDY_BUILD:-build-fuzz}"
[[ "$database" = /* ]] || database="$root/$database"
jobs="${VELMORA_TIDY_JOBS:-1}"
[ -d "$database" ] && database="$(cd "$database" && pwd)"
[ -f "$database/compile_commands.json" ] || {
  echo "no $database/compile_commands.json: run fuzz/run --build-only, or name a build folder configured" \
    "with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON in VELMORA_TIDY_BUILD" >&2
  exit 1
}
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  # Every source compiled there, less what the build itself generated (moc, rcc).
  mapfile -t files < <(python3 -c '
import json, sys
entries = json.load(open(sys.argv[1] + "/compile_commands.json"))
inside = sys.argv[1] + "/"
print("\n".join(sorted({e["file"] for e in entries if "_autogen" not in e["file"] and not e["file"].startswith(inside)})))
' "$database")
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$jobs" clang-tidy -p "$database" --quiet
