#!/bin/sh
# The package's documents, compressed as Debian wants them (gzip -9n: no name, no time stamp):
#   make-documents.sh SOURCE_DIR OUTPUT_DIR COMMAND...
# OUTPUT_DIR/changelog.Debian.gz, and under OUTPUT_DIR/man/ the suite's manual page in English
# (man1/) and in French (fr/man1/), with a link to it under each COMMAND's name.
set -eu
source="$1"
out="$2"
shift 2
mkdir -p "$out"
gzip -9nc <"$source/debian/changelog" >"$out/changelog.Debian.gz"
rm -rf "$out/man"
for pair in "man1:velmora-kestrel.1" "fr/man1:velmora-kestrel.fr.1"; do
  dir="$out/man/${pair%%:*}"
  mkdir -p "$dir"
  gzip -9nc <"$source/${pair#*:}" >"$dir/velmora-kestrel.1.gz"
  for command in "$@"; do
    [ "$command" = velmora-kestrel ] || ln -s velmora-kestrel.1.gz "$dir/$command.1.gz"
  done
done
