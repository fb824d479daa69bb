# Shared by run.sh, test.sh and bench/run: installs the Debian packages the suite needs when some
# are missing, then configures and builds the suite into build/ (suite folder: build/suite).
# Source it, then call velmora_setup <build type>.

VELMORA_PACKAGES=(
  g++ cmake ninja-build binutils pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  googletest libgtest-dev libbenchmark-dev
  qt6-base-private-dev fonts-liberation2 poppler-utils
  dpkg-dev file xz-utils lintian desktop-file-utils appstream shared-mime-info
  xdg-utils libfile-mimeinfo-perl libglib2.0-bin man-db python3
  clang libclang-rt-14-dev
  # The Wayland check (tests/wayland): the compositor, Qt's Wayland plugin, the clipboard reader, and
  # the virtual display with its key presses for the run with a seat. The desktop font check: Qt's
  # GTK theme, which hands programs the desktop's font (packaging/tests/check-desktop-fonts.sh, and
  # the launcher's start at 16 points in bench/).
  weston qt6-wayland wl-clipboard xvfb xdotool qt6-gtk-platformtheme
  # Ledgerly's bank statements (OFX and QFX through libofx), its balance chart (Qt Charts), and the
  # spreadsheet that its CSV export is checked against (converted headless). Qt Charts' CMake files
  # ask for Qt's OpenGL ones, which qt6-charts-dev does not bring.
  libofx-dev qt6-charts-dev libqt6opengl6-dev libreoffice-calc-nogui
  # Printing to real queues: the print server (cupsd, with lpadmin, cupsdisable and cupsreject from
  # cups-client, and the pdftopdf filter from cups-filters) that tests/cups starts privately, and
  # the client library the printing layer asks about queues and jobs.
  cups cups-client cups-filters libcups2-dev
  # CipherPad's strong format (scrypt, ChaCha20-Poly1305, HMAC-SHA-256) and its passphrase-strength
  # estimate.
  libsodium-dev libzxcvbn-dev
  # Test only: the reference command-line tool of the strong format, which CipherPad's files must
  # open in and whose files CipherPad must open.
  age
)

# What the benchmarks alone run: a virtual X display, and a D-Bus session with the accessibility bus
# for the figures taken with assistive technology on (bench/AccessibilityBus.h).
VELMORA_BENCH_PACKAGES=(xvfb dbus at-spi2-core)

# Installs the packages named (the suite's own when none is named) that are missing.
velmora_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${VELMORA_PACKAGES[@]}")
  local missing=()
  local package
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installation des paquets manquants / installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "Paquets manquants et ni root ni sudo / missing packages and neither root nor sudo: ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

velmora_setup() {
  local build_type="${1:-Release}"
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  velmora_install_packages
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DVELMORA_ARTWORK_DIR="$root/artwork" >/dev/null
  cmake --build "$root/build" -j "$jobs"
}
