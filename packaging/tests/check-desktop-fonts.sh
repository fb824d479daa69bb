#!/usr/bin/env bash
# The built suite's nine windowed programs on a real X display (a private Xvfb, no window manager)
# under Qt's GTK platform theme, with the desktop font a user picks in GTK's settings: 11, 14 and
# 16 points on a 1920x1080 screen, 16 points on a 1366x768 screen, and once with no desktop theme at
# all (no platform theme, no recognised desktop). The font probe, loaded into each program, reports
# the application font, each window and its frame, the screen's free area and every caption cut off,
# then quits the program. Checked for each run:
#   - the font is the suite's family at the desktop's size: the designed 8.25 points with no desktop
#     theme, and capped so that the largest window fits on the small screen (the interface scale's
#     rule, with its constants read from the sources);
#   - no caption is cut, and no name in a list (the launcher's modules) either;
#   - every window, frame included, lies inside the screen's free area;
#   - each window grew with the font: its width at the desktop's size is its width with no desktop
#     theme times the font's growth.
#   check-desktop-fonts.sh SUITE_DIR SOURCE_DIR PROBE_LIBRARY BUILD_DIR
# The windows as the display showed them are kept as PNG files beside the logs.
set -euo pipefail
suite="$1"
source="$2"
probe="$3"
build="$4"

failures=0
fail() {
  echo "ÉCHEC / FAILED: $*"
  failures=$((failures + 1))
}

work="${VELMORA_TEST_SCRATCH:-$build/test-scratch}/desktop-fonts"
rm -rf "$work"
mkdir -p "$work/home" "$work/data" "$work/cache" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"

for tool in Xvfb timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "ÉCHEC / FAILED: $tool is missing (package xvfb)"; exit 1; }
done
if ! compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null; then
  echo "ÉCHEC / FAILED: Qt's GTK platform theme is missing (package qt6-gtk-platformtheme)"
  exit 1
fi

# The interface scale's constants, from the sources that define them.
constant() { # constant FILE NAME
  local value
  value="$(sed -n "s/.*constexpr [a-z]* $2 = \([0-9.]*\);.*/\1/p" "$source/common/ui/$1")"
  [ -n "$value" ] || { echo "ÉCHEC / FAILED: no $2 in common/ui/$1" >&2; exit 1; }
  echo "$value"
}
designed="$(constant SuiteFont.h DesignedFontPoints)"
twips_per_pixel="$(constant Twips.h TwipsPerPixel)"
largest_width="$(constant InterfaceScale.h LargestWindowWidthTwips)"
largest_height="$(constant InterfaceScale.h LargestWindowHeightTwips)"
frame_width="$(constant InterfaceScale.h WindowFrameWidth)"
frame_height="$(constant InterfaceScale.h WindowFrameHeight)"

# The font a desktop font of that many points gives on a screen whose free area is that large: the
# desktop's size over the designed one, capped so that the largest window and its frame fit, never
# below 1, times the designed size.
expected_points() { # expected_points POINTS AREA_WIDTH AREA_HEIGHT
  awk -v p="$1" -v w="$2" -v h="$3" -v d="$designed" -v t="$twips_per_pixel" -v lw="$largest_width" \
    -v lh="$largest_height" -v fw="$frame_width" -v fh="$frame_height" 'BEGIN {
      s = p / d; a = (w - fw) * t / lw; b = (h - fh) * t / lh
      if (a < s) s = a
      if (b < s) s = b
      if (s < 1) s = 1
      printf "%.4f\n", s * d }'
}

# The X displays: a private Xvfb for each screen size, on a display number it picks itself, stopped
# whatever happens.
xvfb_pids=()
stop_displays() {
  local pid
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${xvfb_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_displays EXIT
trap 'exit 143' TERM INT
declare -A displays
start_display() { # start_display NAME WIDTHxHEIGHT
  local number_file="$work/xvfb-$1.display"
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$number_file" >"$work/xvfb-$1.log" 2>&1 &
  xvfb_pids+=("$!")
  local tries=0
  until [ -s "$number_file" ] && grep -q '^[0-9]' "$number_file"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "${xvfb_pids[-1]}" 2>/dev/null; then
      cat "$work/xvfb-$1.log"
      echo "ÉCHEC / FAILED: Xvfb $2 did not start"
      exit 1
    fi
    sleep 0.1
  done
  displays[$1]=":$(head -n 1 "$number_file" | tr -d '[:space:]')"
}
start_display large 1920x1080
start_display small 1366x768

programs=("$suite/Velmora Kestrel")
for module in Ledgerly CoverSmith FolderLens CipherPad SweepSys MemGauge DriveOpen KeyFeeder; do
  programs+=("$suite/Modules/$module.exe")
done
for program in "${programs[@]}"; do
  [ -x "$program" ] || fail "no program $program"
done

# The desktops: name, screen, desktop font in points ("none": no desktop theme).
desktops=(
  "11pt large 11"
  "14pt large 14"
  "16pt large 16"
  "16pt-1366x768 small 16"
  "no-theme large none"
)

run() { # run LOG DISPLAY FONT PROGRAM: the program with the probe on that display, at most 60 s; its
  # exit status goes to LOG's .status file
  local log="$1" display="$2" font="$3" program="$4"
  local config="$work/config-$font" status
  local desktop=()
  if [ "$font" = none ]; then
    desktop=(-u QT_QPA_PLATFORMTHEME)
  else
    # Another family than the suite's: the suite keeps its own and takes the size alone.
    mkdir -p "$config/gtk-3.0"
    printf '[Settings]\ngtk-font-name=DejaVu Sans %s\n' "$font" >"$config/gtk-3.0/settings.ini"
    desktop=(QT_QPA_PLATFORMTHEME=gtk3)
  fi
  mkdir -p "$config"
  # LD_PRELOAD splits at blanks: the probe goes by its name, found through LD_LIBRARY_PATH. GTK finds
  # no session bus (no accessibility bridge, settings kept in memory).
  (cd "$work" && env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR \
    -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI -u QT_ENABLE_HIGHDPI_SCALING -u QT_STYLE_OVERRIDE \
    "${desktop[@]}" DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$config" \
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    TMPDIR="$work/tmp" NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" VELMORA_PROBE_GRAB="${log%.log}" \
    LD_LIBRARY_PATH="$(dirname "$probe")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" LD_PRELOAD="$(basename "$probe")" \
    VELMORA_PROBE_SETTLE_MS=1500 timeout 60 "$program" >"$log" 2>&1) || status=$?
  echo "${status:-0}" >"${log%.log}.status"
}

# The widths of the windows with no desktop theme, for the growth check (filled by the last desktop
# first).
declare -A designed_widths
started=$SECONDS
for index in 4 0 1 2 3; do
  read -r name screen font <<<"${desktops[$index]}"
  # The nine programs side by side on the display, each waiting a moment for its first figures.
  runs=()
  for program in "${programs[@]}"; do
    short="$(basename "$program" .exe)"
    run "$work/$name-${short// /-}.log" "${displays[$screen]}" "$font" "$program" &
    runs+=("$!")
  done
  wait "${runs[@]}"
  for program in "${programs[@]}"; do
    short="$(basename "$program" .exe)"
    short="${short// /-}"
    log="$work/$name-$short.log"
    status="$(cat "$work/$name-$short.status")"
    what="$short at $name"
    if [ "$status" -ne 0 ]; then
      cat "$log"
      fail "$what: ended with code $status"
      continue
    fi
    if ! grep -q '^probe: end ' "$log"; then
      cat "$log"
      fail "$what: the probe saw no window"
      continue
    fi
    # The font.
    read -r points family < <(sed -n 's/^probe: font //p' "$log")
    read -r _ _ area_width area_height < <(sed -n 's/^probe: screen //p' "$log")
    if [ "$font" = none ]; then
      expected="$designed"
    else
      expected="$(expected_points "$font" "$area_width" "$area_height")"
    fi
    if [ "$family" != "Liberation Sans" ]; then
      fail "$what: the font is '$family', not Liberation Sans"
    fi
    if ! awk -v a="$points" -v b="$expected" 'BEGIN { exit !(a - b < 0.01 && b - a < 0.01) }'; then
      fail "$what: font of $points points, expected $expected"
    fi
    # The captions.
    while IFS= read -r cut; do
      fail "$what: caption cut off: $cut"
    done < <(sed -n 's/^probe: cut //p' "$log")
    # The windows: inside the free area, and grown with the font.
    read -r area_x area_y _ _ < <(sed -n 's/^probe: screen //p' "$log")
    while read -r window width height _ x y frame_w frame_h; do
      if [ "$x" -lt "$area_x" ] || [ "$y" -lt "$area_y" ] || [ $((x + frame_w)) -gt $((area_x + area_width)) ] ||
        [ $((y + frame_h)) -gt $((area_y + area_height)) ]; then
        fail "$what: window $window (frame ${frame_w}x$frame_h at $x,$y) leaves the screen's free area (${area_width}x$area_height at $area_x,$area_y)"
      fi
      key="$short/$window"
      if [ "$font" = none ]; then
        designed_widths[$key]="$width"
      elif [ -n "${designed_widths[$key]:-}" ]; then
        # Each twips measure is rounded to whole pixels on its own: a few pixels either way.
        if ! awk -v w="$width" -v d="${designed_widths[$key]}" -v p="$points" -v f="$designed" \
          'BEGIN { e = d * p / f; exit !(w - e <= 4 && e - w <= 4) }'; then
          fail "$what: window $window is $width pixels wide, ${designed_widths[$key]} with no desktop theme: it did not grow with the font ($points points)"
        fi
      else
        fail "$what: window $window was not shown with no desktop theme"
      fi
    done < <(sed -n 's/^probe: window //p' "$log")
    printf '%-16s %-14s font %-7s %s\n' "$name" "$short" "$points" \
      "$(sed -n 's/^probe: window \([^ ]*\) \([0-9]*\) \([0-9]*\) .*/\1 \2x\3/p' "$log" | tr '\n' ' ')"
  done
done
echo "Durée / time: $((SECONDS - started)) s for $((${#programs[@]} * ${#desktops[@]})) runs"

if [ "$failures" -ne 0 ]; then
  echo "$failures échec(s) / failure(s); logs and pictures in $work"
  exit 1
fi
echo "Polices du bureau : tout est bon / desktop fonts: all good"
