#!/usr/bin/env bash
# clang-tidy with the repository's .clang-tidy over the suite's sources (or the files named), from
# the compile commands of the fuzz build (clang): run fuzz/run --build-only first.
#   scripts/tidy.sh [file.cpp...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
database="$root/build-fuzz"
[ -f "$database/compile_commands.json" ] || { echo "no $database/compile_commands.json: run fuzz/run --build-only" >&2; exit 1; }
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(python3 -c 'import json,sys; print("\n".join(sorted({e["file"] for e in json.load(open(sys.argv[1])) if "_autogen" not in e["file"] and "/build-" not in e["file"]})))' "$database/compile_commands.json")
fi
clang-tidy -p "$database" --quiet "${files[@]}"
