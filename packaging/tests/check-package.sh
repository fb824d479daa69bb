#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack, checked by lintian, unpacked into a scratch
# folder whose file list must be the expected layout; its programs hardened; its desktop entries,
# file types, manual pages and metadata validated; its launcher and modules started offscreen from
# there (the window probe reports what they show and quits them), through their commands too; and
# its .ccp, .film and .cfd files opened by the real xdg-open through the package's own desktop
# entries and file types, once as on a bare window manager and once through GNOME's route (gio).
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
  if grep -E 'hardening-no-(bindnow|fortify-functions|relro|pie)' "$work/lintian.log"; then
    fail "lintian reports programs without hardening"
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

# 4. Hardening, on every ELF file of the package: position-independent, relocations read-only
# and resolved at start (RELRO, BIND_NOW), no compiler notes (.comment), built with glibc's
# fortified functions. A program that imports a checked function (__*_chk) shows the fortification
# itself. One that imports none may have had every bounded call proved safe by the compiler: its
# section .velmora.hardening, written by its compiler's preprocessor, must then say "fortify".
libc="$(gcc -print-file-name=libc.so.6 2>/dev/null || true)"
[ -f "$libc" ] || libc=/lib/x86_64-linux-gnu/libc.so.6
# The functions glibc fortifies: those that have a checked variant.
readelf --dyn-syms -W "$libc" | awk '{ sub(/@.*/, "", $8); print $8 }' | sed -n 's/^__\(.*\)_chk$/\1/p' |
  grep -vx 'stack' | LC_ALL=C sort -u >"$work/fortifiable.txt"
binaries=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q 'ELF' || continue
  binaries=$((binaries + 1))
  name="${file#"$root"/}"
  readelf -h "$file" | grep -q 'Type:[[:space:]]*DYN' || fail "$name is not position-independent (PIE)"
  readelf -l -W "$file" | grep -q 'GNU_RELRO' || fail "$name has no RELRO segment"
  readelf -d -W "$file" | grep -qE '\(BIND_NOW\)|\(FLAGS\).*\bNOW\b|\(FLAGS_1\).*\bNOW\b' || fail "$name is not linked with -z now"
  if readelf -S -W "$file" | grep -qF ' .comment '; then fail "$name keeps a .comment section"; fi
  imports="$(readelf --dyn-syms -W "$file" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | LC_ALL=C sort -u)"
  checked="$(sed -n 's/^__\(.*\)_chk$/\1/p' <<<"$imports" | grep -vx 'stack' | tr '\n' ' ' || true)"
  plain="$(grep -Fx -f "$work/fortifiable.txt" <<<"$imports" | tr '\n' ' ' || true)"
  note="$(readelf -p .velmora.hardening "$file" 2>/dev/null | sed -n 's/^ *\[ *[0-9a-f]*\] *//p' | xargs || true)"
  if [ -n "$checked" ]; then
    echo "fortifié / fortified: $name (checked: $checked)"
  elif [[ " $note " == *" fortify "* ]]; then
    echo "fortifié / fortified: $name (no checked call left; compiled with: $note; unchecked: ${plain:-none})"
  else
    fail "$name shows no fortification (no __*_chk import, hardening note: '${note}'; fortifiable imports: ${plain:-none})"
  fi
done < <(find "$root" -type f -print0)
[ "$binaries" -gt 0 ] || fail "no program in the package"

# The manual pages: English and French, without warnings, found by man under each command's name.
for page in "$root"/usr/share/man/man1/velmora-kestrel.1.gz "$root"/usr/share/man/fr/man1/velmora-kestrel.1.gz; do
  if [ ! -f "$page" ]; then
    fail "no manual page ${page#"$root"}"
    continue
  fi
  if warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" && [ -n "$warnings" ]; then
    echo "$warnings"
    fail "man --warnings ${page#"$root"}"
  fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES 'SEE ALSO' BUGS AUTHOR; do
    case "$page" in
    */fr/*) heading="$(sed 's/^NAME$/NOM/; s/^FILES$/FICHIERS/; s/^SEE ALSO$/"VOIR AUSSI"/; s/^BUGS$/BOGUES/; s/^AUTHOR$/AUTEUR/' <<<"$section")" ;;
    *) heading="$section" ;;
    esac
    zcat "$page" | grep -qxF ".SH $heading" || fail "${page#"$root"} has no section $heading"
  done
  for option in '\-h' '\-\-help' '\-\-version' '\-\-'; do
    zcat "$page" | grep -qF "$option" || fail "${page#"$root"} does not describe $option"
  done
done
for command in "$root"/usr/bin/*; do
  name="$(basename "$command")"
  for dir in man1 fr/man1; do
    [ -e "$root/usr/share/man/$dir/$name.1.gz" ] || fail "no manual page for $name in $dir"
  done
done
if command -v man >/dev/null 2>&1; then
  found="$(MANPATH="$root/usr/share/man" man -L fr -w velmora-kestrel 2>/dev/null || true)"
  [ "$found" = "$root/usr/share/man/fr/man1/velmora-kestrel.1.gz" ] || fail "man -L fr velmora-kestrel finds '$found'"
  # A command's page is a link to the suite's page, which man names in its stead.
  found="$(MANPATH="$root/usr/share/man" LANGUAGE= LC_ALL=C man -w ledgerly 2>/dev/null || true)"
  [ "$found" = "$root/usr/share/man/man1/velmora-kestrel.1.gz" ] || fail "man -w ledgerly finds '$found'"
fi

# 5. Desktop entries, file types, metadata.
for entry in "$root"/usr/share/applications/*.desktop; do
  if ! out="$(desktop-file-validate "$entry" 2>&1)" || grep -qE '(error|warning):' <<<"$out"; then
    echo "$out"
    fail "desktop-file-validate $(basename "$entry")"
  fi
  # Every launcher reads an entry that names a command on PATH, without quotes.
  exec_line="$(sed -n 's/^Exec=//p' "$entry")"
  try_exec="$(sed -n 's/^TryExec=//p' "$entry")"
  command="${exec_line%% *}"
  if [[ "$exec_line" == *'"'* || "$command" == */* || "$command" =~ [A-Z] ]]; then
    fail "$(basename "$entry"): Exec=$exec_line does not name a lower-case command alone"
  fi
  [ "$try_exec" = "$command" ] || fail "$(basename "$entry"): TryExec=$try_exec differs from its command $command"
  [ -L "$root/usr/bin/$command" ] && [ -x "$root/usr/bin/$command" ] ||
    fail "$(basename "$entry"): no command /usr/bin/$command in the package"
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
# Each file type's icon, in every size of the theme and scalable.
for type in application/x-velmora-account-book application/x-velmora-jacket application/x-velmora-ciphered; do
  icon="$(awk -F: -v type="$type" '$1 == type { print $2 }' "$mime/icons")"
  [ "$icon" = "${type/\//-}" ] || fail "the icon of $type is '$icon'"
  for size in 16 22 24 32 48 64 128 256 512; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/mimetypes/$icon.png" ] || fail "no ${size}x${size} icon for $type"
  done
  [ -f "$root/usr/share/icons/hicolor/scalable/mimetypes/$icon.svg" ] || fail "no scalable icon for $type"
done
# Each entry's icon likewise; every picture the size its folder says, every SVG well-formed.
for entry in "$root"/usr/share/applications/*.desktop; do
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  for size in 16 22 24 32 48 64 128 256 512; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}x${size} icon $icon"
  done
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
done
while IFS= read -r -d '' png; do
  size="$(basename "$(dirname "$(dirname "$png")")")"
  [ "$(file -b "$png" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')" = "$size" ] ||
    fail "${png#"$root"/} is not $size: $(file -b "$png")"
done < <(find "$root/usr/share/icons" -name '*.png' -print0)
while IFS= read -r -d '' svg; do
  python3 -c 'import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); sys.exit(d.documentElement.tagName != "svg")' "$svg" ||
    fail "${svg#"$root"/} is no SVG document"
done < <(find "$root/usr/share/icons" -name '*.svg' -print0)
grep -qaF '"Carnet de comptes Velmora"' "$mime/magic" || fail "no magic rule for account books"
if ! appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml; then
  fail "appstreamcli validate"
fi

# 6. The programs, started from the unpacked package.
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

# Every module with an entry, through its command (a link in /usr/bin): the program itself runs,
# and finds its suite folder.
for item in ledgerly:Ledgerly cipherpad:CipherPad coversmith:CoverSmith folderlens:FolderLens sweepsys:SweepSys \
  memgauge:MemGauge driveopen:DriveOpen keyfeeder:KeyFeeder; do
  command="${item%%:*}"
  program="${item#*:}"
  run "$work/command-$command.log" "$root/usr/bin/$command"
  expect "$work/command-$command.log" "probe: program $suite/Modules/$program.exe"
  expect "$work/command-$command.log" "probe: folder $suite/Modules"
done

# 7. Opening files from the desktop: the real xdg-open, with the package's entries and file types
# installed as a desktop installs them (update-mime-database, update-desktop-database) in a scratch
# data folder, and the package's commands on PATH. Each program, started by its entry, writes what
# it runs and shows through the probe into a log of its own (a program started by gio does not
# share xdg-open's standard error) and ends; the check waits for that end.
if ! command -v xdg-open >/dev/null 2>&1; then
  fail "xdg-open is missing (package xdg-utils)"
elif ! command -v mimetype >/dev/null 2>&1; then
  # Without it, xdg-open on a bare desktop asks file(1), which knows none of the suite's types.
  fail "mimetype is missing (package libfile-mimeinfo-perl, which xdg-utils recommends)"
else
  xdg="$work/xdg"
  mkdir -p "$xdg/share/mime" "$xdg/home" "$xdg/config" "$xdg/config-dirs" "$xdg/cache" "$xdg/runtime"
  chmod 700 "$xdg/runtime"
  cp -R "$root/usr/share/applications" "$xdg/share/applications"
  cp -R "$root/usr/share/mime/packages" "$xdg/share/mime/packages"
  XDG_DATA_DIRS="$xdg/share:/usr/share" update-mime-database "$xdg/share/mime" || fail "update-mime-database (scratch data folder)"
  update-desktop-database "$xdg/share/applications" || fail "update-desktop-database"
  # Folders and names with blanks, accents and an apostrophe.
  docs="$work/Documents d'été/À ouvrir"
  mkdir -p "$docs"
  book="$docs/Relevé de l'année 2026.ccp"
  printf '"Carnet de comptes Velmora"\r\n1\r\n"03/02/2026"\r\n"Prime"\r\n"+ 640"\r\n"640"\r\n' >"$book"
  jacket="$docs/L'Atalante (1934).film"
  printf "L'Atalante\r\nJean Vigo\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" >"$jacket"
  ciphered="$docs/Lettre à l'étude.cfd"
  printf '\x05\x06\x07\x08' >"$ciphered"

  open_with() { # open_with ROUTE LOG FILE: xdg-open FILE by that route; waits for the program's end
    local route="$1" log="$2" file="$3"
    local desktop=()
    rm -f "$log"
    case "$route" in
    bare) desktop=(-u XDG_CURRENT_DESKTOP) ;;
    gnome) desktop=(XDG_CURRENT_DESKTOP=GNOME) ;;
    esac
    # xdg-open looks for an application only when a display is announced; the programs
    # themselves draw offscreen. No session bus: xdg-open and gio start the program directly.
    local status=0
    (cd "$work" && env -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
      -u MATE_DESKTOP_SESSION_ID -u LXQT_SESSION_CONFIG -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY \
      "${desktop[@]}" DISPLAY=:velmora-none HOME="$xdg/home" XDG_CONFIG_HOME="$xdg/config" \
      XDG_CONFIG_DIRS="$xdg/config-dirs" XDG_DATA_HOME="$xdg/home/.local/share" \
      XDG_DATA_DIRS="$xdg/share:/usr/local/share:/usr/share" XDG_CACHE_HOME="$xdg/cache" \
      XDG_RUNTIME_DIR="$xdg/runtime" PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen \
      LD_LIBRARY_PATH="$(dirname "$probe")" LD_PRELOAD="$(basename "$probe")" VELMORA_PROBE_LOG="$log" \
      timeout 60 xdg-open "$file") >"$log.xdg-open" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      cat "$log.xdg-open"
      fail "xdg-open ($route) $file: exit $status"
      return
    fi
    local waited=0
    until grep -q '^probe: end ' "$log" 2>/dev/null; do
      if [ "$waited" -ge 600 ]; then
        cat "$log.xdg-open" "$log" 2>/dev/null || true
        fail "xdg-open ($route) $file: no program ended within 60 s"
        return
      fi
      sleep 0.1
      waited=$((waited + 1))
    done
  }
  for route in bare gnome; do
    if [ "$route" = gnome ] && ! command -v gio >/dev/null 2>&1; then
      fail "gio is missing (package libglib2.0-bin)"
      continue
    fi
    open_with "$route" "$work/open-$route-ccp.log" "$book"
    expect "$work/open-$route-ccp.log" "probe: program $suite/Modules/Ledgerly.exe"
    expect "$work/open-$route-ccp.log" "probe: argument $book"
    grep -q '^probe: list .*: 03/02/2026$' "$work/open-$route-ccp.log" || {
      cat "$work/open-$route-ccp.log"
      fail "Ledgerly opened by xdg-open ($route) does not show the book"
    }
    open_with "$route" "$work/open-$route-film.log" "$jacket"
    expect "$work/open-$route-film.log" "probe: program $suite/Modules/CoverSmith.exe"
    expect "$work/open-$route-film.log" "probe: argument $jacket"
    expect "$work/open-$route-film.log" "probe: field tbTitle: L'Atalante"
    open_with "$route" "$work/open-$route-cfd.log" "$ciphered"
    expect "$work/open-$route-cfd.log" "probe: program $suite/Modules/CipherPad.exe"
    expect "$work/open-$route-cfd.log" "probe: argument $ciphered"
    expect "$work/open-$route-cfd.log" "probe: description lSourceFileName: $ciphered"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures échec(s) / failure(s)"
  exit 1
fi
echo "Paquet vérifié / package checked: $(dpkg-deb --field "$deb" Installed-Size) KiB installés / installed"
