#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack, checked by lintian, unpacked into a scratch
# folder whose file list must be the expected layout; its desktop entries, file types and metadata
# validated; its launcher and Ledgerly started offscreen from there (the window probe reports what
# they show and quits them).
#   check-package.sh BUILD_DIR SOURCE_DIR PROBE_LIBRARY CPACK
# Exits 77 (skipped) where dpkg-deb is missing.
set -euo pipefail
build="$1"
source="$2"
probe="$3"
cpack="$4"
here="$source/packaging/tests"

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb absent : paquet non construit / dpkg-deb missing: package not built"
  exit 77
fi

failures=0
fail() {
  echo "ÉCHEC / FAILED: $*"
  failures=$((failures + 1))
}

work="$build/package-check"
rm -rf "$work"
mkdir -p "$work"

# 1. The package.
(cd "$build" && "$cpack" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  fail "cpack"
  exit 1
}
deb="$(ls "$work"/cpack/velmora-kestrel_*.deb)"
echo "Paquet / package: $(basename "$deb")"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

# 2. Lintian: no error. Its warnings are printed for whoever reads the log.
if command -v lintian >/dev/null 2>&1; then
  lintian --allow-root --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors"
  fi
else
  echo "lintian absent / missing: skipped"
fi

# 3. The layout.
root="$work/root"
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . -mindepth 1 \( -type l -printf '%p -> %l\n' \) -o \( -type d -printf '%p/\n' \) -o -printf '%p\n' | LC_ALL=C sort) \
  >"$work/layout.txt"
if ! diff -u "$here/expected-layout.txt" "$work/layout.txt"; then
  fail "the package's files differ from packaging/tests/expected-layout.txt"
fi
# Nothing in the package names the build folder.
if grep -rlF -- "$build" "$root" >"$work/build-paths.txt"; then
  cat "$work/build-paths.txt"
  fail "files name the build folder"
fi

# 4. Desktop entries, file types, metadata.
for entry in "$root"/usr/share/applications/*.desktop; do
  if ! out="$(desktop-file-validate "$entry" 2>&1)" || grep -qE '(error|warning):' <<<"$out"; then
    echo "$out"
    fail "desktop-file-validate $(basename "$entry")"
  fi
done
mime="$work/mime"
mkdir -p "$mime/packages"
cp "$root"/usr/share/mime/packages/*.xml "$mime/packages/"
if ! out="$(XDG_DATA_DIRS="$work:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$mime" 2>&1)" || [ -n "$out" ]; then
  echo "$out"
  fail "update-mime-database"
fi
for glob in '*.ccp' '*.cfd' '*.film'; do
  grep -qF ":$glob" "$mime/globs2" || fail "no glob $glob in the MIME database"
done
grep -qaF '"Carnet de comptes Velmora"' "$mime/magic" || fail "no magic rule for account books"
if ! appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml; then
  fail "appstreamcli validate"
fi

# 5. The programs, started from the unpacked package.
suite="$root/usr/lib/velmora-kestrel"
run() { # run LOG PROGRAM [ARGS...]: the program with the probe, offscreen, at most 60 s
  local log="$1"
  shift
  # LD_PRELOAD splits at blanks: the probe goes by its name, found through LD_LIBRARY_PATH.
  if ! (cd "$work" && LD_LIBRARY_PATH="$(dirname "$probe")" LD_PRELOAD="$(basename "$probe")" \
    QT_QPA_PLATFORM=offscreen timeout 60 "$@") >"$log" 2>&1; then
    cat "$log"
    fail "$* did not end cleanly"
  fi
}
expect() { # expect LOG LINE: the probe wrote that line
  grep -qxF -- "$2" "$1" || {
    cat "$1"
    fail "expected in $(basename "$1"): $2"
  }
}
run "$work/launcher.log" "$root/usr/bin/velmora-kestrel"
expect "$work/launcher.log" "probe: folder $suite"
expect "$work/launcher.log" "probe: translated &Oui"
expect "$work/launcher.log" "probe: window Velmora Kestrel"
grep -q '^probe: list ListView[A-Za-z]*: .*Ledgerly.*WinverRun' "$work/launcher.log" || {
  cat "$work/launcher.log"
  fail "the launcher does not list the package's modules"
}

printf '"Carnet de comptes Velmora"\r\n1\r\n"15/01/2005"\r\n"Salaire"\r\n"+ 1500"\r\n"1500"\r\n' >"$work/Compte épargne.ccp"
run "$work/ledgerly.log" "$suite/Modules/Ledgerly.exe" "Compte épargne.ccp"
expect "$work/ledgerly.log" "probe: folder $suite/Modules"
grep -q '^probe: list .*: 15/01/2005$' "$work/ledgerly.log" || {
  cat "$work/ledgerly.log"
  fail "Ledgerly does not show the book given as its argument"
}
# A file that is no book: the message of "&Ouvrir...", then the empty window.
printf 'pas un carnet\r\n' >"$work/Notes.ccp"
run "$work/ledgerly-bad.log" "$suite/Modules/Ledgerly.exe" "Notes.ccp"
expect "$work/ledgerly-bad.log" "probe: message Ledgerly: Impossible d'ouvrir le fichier : $work/Notes.ccp.\\n\\nCe n'est pas un carnet de comptes Velmora ou celui-ci est endommagé."
expect "$work/ledgerly-bad.log" "probe: window Ledgerly"

# CipherPad takes a .cfd file as its source file.
printf '\x01\x02\x03' >"$work/Lettre.cfd"
run "$work/cipherpad.log" "$suite/Modules/CipherPad.exe" "Lettre.cfd"
expect "$work/cipherpad.log" "probe: folder $suite/Modules"
expect "$work/cipherpad.log" "probe: window CipherPad"
expect "$work/cipherpad.log" "probe: description lSourceFileName: $work/Lettre.cfd"

# CoverSmith opens a jacket given as its argument.
mkdir -p "$work/Mes jaquettes/Les Enfants du paradis"
printf 'Les Enfants du paradis\r\nMarcel Carn\xe9\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n' \
  >"$work/Mes jaquettes/Les Enfants du paradis/Les Enfants du paradis.film"
run "$work/coversmith.log" "$suite/Modules/CoverSmith.exe" "Mes jaquettes/Les Enfants du paradis/Les Enfants du paradis.film"
expect "$work/coversmith.log" "probe: window CoverSmith"
expect "$work/coversmith.log" "probe: field tbTitle: Les Enfants du paradis"

if [ "$failures" -ne 0 ]; then
  echo "$failures échec(s) / failure(s)"
  exit 1
fi
echo "Paquet vérifié / package checked: $(dpkg-deb --field "$deb" Installed-Size) KiB installés / installed"
