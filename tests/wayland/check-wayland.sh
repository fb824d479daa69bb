#!/usr/bin/env bash
# The suite on a real Wayland compositor (weston), with Qt's Wayland platform plugin.
#   check-wayland.sh SUITE_DIR PROBE_LIBRARY
#
# 1. weston with its headless backend. Each of the 18 programs starts on it with
#    QT_QPA_PLATFORM=wayland and the Wayland probe (WaylandProbe.cpp) loaded: the launcher and the
#    eight windowed modules show their window, the compositor exposes it, the probe closes it as the
#    compositor's close button does, and the program ends with 0. The launcher's About box is shown
#    with the launcher's window as its parent on the compositor. The nine tool launchers start their
#    tool (a harmless stand-in on PATH, under LXQt's names, a desktop whose Qt theme is Qt's own) and
#    end at once; with no tool at all, their failure box is shown on the compositor and answered.
# 2. The clipboard: weston's headless backend has no seat, so weston runs with its X11 backend inside
#    a private Xvfb, with its kiosk shell (under its desktop shell, a box once lost the keyboard to
#    wl-paste for good). KeyFeeder's copy-and-paste run is started and each box answered with Enter pressed
#    through Xvfb and weston, as a user would; while each box is open, wl-paste must read that very
#    part from the Wayland clipboard.
# Any output of a program other than the probe's lines (a Qt warning, a Wayland protocol error), a
# crash or an exit code other than 0 fails the check. Every process started here is ended on exit.
set -euo pipefail
suite="$1"
probe="$2"

for command in weston wl-paste Xvfb xdotool timeout setsid; do
  if ! command -v "$command" >/dev/null 2>&1; then
    echo "$command est introuvable (scripts/setup.sh l'installe) / $command is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

timeout="$(command -v timeout)"
scratch="${VELMORA_TEST_SCRATCH:-$(dirname "$suite")/test-scratch}"
work="$scratch/wayland"
rm -rf "$work"
mkdir -p "$work"/{runtime,home,data,config,cache,state,tmp,tools,no-tools}
chmod 700 "$work/runtime"
runtime="$work/runtime"
# A socket's path holds at most 107 bytes: from a deep clone, the compositors' sockets go to a private
# folder of the system's temporary folder instead, removed at the end.
if [ "$(printf '%s/vk-headless' "$runtime" | wc -c)" -gt 107 ]; then
  runtime="$(mktemp -d /tmp/velmora-wayland.XXXXXX)"
fi
export XDG_RUNTIME_DIR="$runtime" HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" TMPDIR="$work/tmp"
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME XAUTHORITY

# Each server runs in a session of its own, so that ending its group ends its helpers too.
servers=()
programs=() # a program running in the background (ended through its timeout command)
cleanup() {
  local pid
  for pid in "${programs[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${servers[@]}"; do
    kill -TERM -- "-$pid" 2>/dev/null || true
  done
  for pid in "${servers[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
  done
  if [ "$runtime" != "$work/runtime" ]; then
    rm -rf "$runtime"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
fail() {
  echo "ÉCHEC / FAILED: $*" >&2
  failures=$((failures + 1))
}
started=$(date +%s)

# start_weston NAME LOG [ARGS...]: weston on the socket NAME; returns once the socket is there.
start_weston() {
  local socket="$1" log="$2"
  shift 2
  setsid weston --socket="$socket" --no-config --idle-time=0 --use-pixman "$@" >"$log" 2>&1 &
  local pid=$!
  servers+=("$pid")
  for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  cat "$log" >&2
  echo "weston n'a pas démarré / weston did not start: $*" >&2
  exit 1
}

# on_wayland SOCKET LOG [VAR=VALUE...] PROGRAM: the program on the compositor with the probe, at most
# 60 s; its exit code in $status.
on_wayland() {
  local socket="$1" log="$2"
  shift 2
  status=0
  # LD_PRELOAD splits at blanks: the probe goes by its name, found through LD_LIBRARY_PATH.
  (cd "$work" && env -u DISPLAY LD_LIBRARY_PATH="$(dirname "$probe")" LD_PRELOAD="$(basename "$probe")" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$@") >"$log" 2>&1 || status=$?
}

# Lines of the log that are not the probe's: what the program or Qt printed.
other_output() {
  grep -v '^wayland-probe: ' "$1" || true
}

# check_ended NAME LOG: exit code 0 and nothing printed besides the probe's lines.
check_ended() {
  local name="$1" log="$2"
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    fail "$name ended with $status"
  fi
  if [ -n "$(other_output "$log")" ]; then
    other_output "$log" >&2
    fail "$name printed warnings or errors on Wayland"
  fi
}

# 1. Every program on the headless compositor.
headless="vk-headless"
start_weston "$headless" "$work/weston-headless.log" --backend=headless-backend.so --width=1920 --height=1080

windowed=("$suite/Velmora Kestrel")
for module in Ledgerly CoverSmith FolderLens KeyFeeder SweepSys CipherPad DriveOpen MemGauge; do
  windowed+=("$suite/Modules/$module.exe")
done
for program in "${windowed[@]}"; do
  name="$(basename "$program" .exe)"
  log="$work/$name.log"
  on_wayland "$headless" "$log" "$timeout" 60 "$program"
  check_ended "$name" "$log"
  for line in "wayland-probe: platform wayland" "wayland-probe: exposed $name" "wayland-probe: closing $name"; do
    grep -qxF -- "$line" "$log" || {
      cat "$log" >&2
      fail "$name: expected \"$line\""
    }
  done
  if grep -q '^wayland-probe: message' "$log"; then
    fail "$name showed a message box: $(grep '^wayland-probe: message' "$log")"
  fi
done

# The launcher's About box on the compositor: shown over the launcher's window (its transient parent,
# sent to weston as the toplevel's parent), and closed as the compositor's close button closes it.
log="$work/Velmora Kestrel-about.log"
on_wayland "$headless" "$log" WAYLAND_DEBUG=client VELMORA_PROBE_ACTION=HelpAbout "$timeout" 60 "$suite/Velmora Kestrel"
grep -v '^\[ *[0-9.]*\] ' "$log" >"$work/about-output.log" || true
if [ "$status" -ne 0 ] || grep -qv '^wayland-probe: ' "$work/about-output.log"; then
  cat "$work/about-output.log" >&2
  fail "the launcher with its About box ended with $status or printed warnings"
fi
for line in "wayland-probe: dialog Aide à propos de... transient-parent Velmora Kestrel" \
  "wayland-probe: action-ended HelpAbout" "wayland-probe: closing Velmora Kestrel"; do
  grep -qxF -- "$line" "$log" || fail "the launcher's About box: expected \"$line\""
done
about="$(grep -o 'xdg_toplevel@[0-9]*\.set_title("Aide à propos de\.\.\.")' "$log" | head -n 1 | cut -d. -f1)"
if [ -z "$about" ] || ! grep -q "$about\.set_parent(xdg_toplevel@[0-9]*)" "$log"; then
  fail "the About box was not given the launcher's window as its parent on the compositor"
fi

# The tool launchers: stand-ins for LXQt's tools (and the tools of any desktop it falls back on),
# which note their command line.
for tool in pavucontrol-qt lxqt-config-monitor hardinfo2 time-admin lxqt-config lxqt-about pcmanfm-qt qps qdirstat; do
  printf '#!/bin/sh\necho "$(basename "$0") $*" >>"$VELMORA_TOOL_LOG"\n' >"$work/tools/$tool"
  chmod +x "$work/tools/$tool"
done
declare -A tools=(
  [SoundPanelRun]="pavucontrol-qt " [DisplayPanelRun]="lxqt-config-monitor " [DxDiagRun]="hardinfo2 "
  [ClockPanelRun]="time-admin " [ControlPanelRun]="lxqt-config " [WinverRun]="lxqt-about "
  [ExplorerRun]="pcmanfm-qt *" [SystemPanelRun]="qps " [CleanMgrRun]="qdirstat "
)
for name in SoundPanelRun DisplayPanelRun DxDiagRun ClockPanelRun ControlPanelRun WinverRun ExplorerRun \
  SystemPanelRun CleanMgrRun; do
  log="$work/$name.log"
  toollog="$work/$name.tool"
  on_wayland "$headless" "$log" XDG_CURRENT_DESKTOP=LXQt PATH="$work/tools:$PATH" VELMORA_TOOL_LOG="$toollog" \
    "$timeout" 60 "$suite/Modules/$name.exe"
  check_ended "$name" "$log"
  if grep -q '^wayland-probe: message' "$log"; then
    fail "$name showed a message box: $(grep '^wayland-probe: message' "$log")"
  fi
  # The tool runs on its own: it may note its line just after the launcher has ended.
  for _ in $(seq 50); do
    [ -s "$toollog" ] && break
    sleep 0.1
  done
  # The line noted exactly; "*" ends a pattern (the home folder's path).
  expected="${tools[$name]}"
  started_lines="$(cat "$toollog" 2>/dev/null || true)"
  if [ "$(printf '%s' "$started_lines" | grep -c '' || true)" -ne 1 ] || [[ "$started_lines" != $expected ]]; then
    fail "$name: expected one start of \"$expected\", got: $started_lines"
  fi
done

# A tool launcher whose tool is nowhere: its failure box on the compositor, then a clean end.
log="$work/WinverRun-no-tool.log"
on_wayland "$headless" "$log" XDG_CURRENT_DESKTOP=LXQt PATH="$work/no-tools" "$timeout" 60 "$suite/Modules/WinverRun.exe"
check_ended "WinverRun (no tool)" "$log"
grep -qxF "wayland-probe: message error WinverRun: Impossible d'exécuter le programme." "$log" || {
  cat "$log" >&2
  fail "WinverRun without its tool did not show its failure box"
}
echo "Programmes sur weston (headless) / programs on weston (headless): $(($(date +%s) - started)) s"

# 2. KeyFeeder's parts on the Wayland clipboard: weston's X11 backend in a private Xvfb.
exec 3>"$work/xvfb.display"
setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
servers+=("$!")
exec 3>&-
for _ in $(seq 200); do
  [ -s "$work/xvfb.display" ] && break
  sleep 0.1
done
if [ ! -s "$work/xvfb.display" ]; then
  cat "$work/xvfb.log" >&2
  echo "Xvfb n'a pas démarré / Xvfb did not start" >&2
  exit 1
fi
# weston, xdotool and the servers' helpers use the virtual display; the programs never see it.
export DISPLAY=":$(head -n 1 "$work/xvfb.display")"
seat="vk-seat"
start_weston "$seat" "$work/weston-x11.log" --backend=x11-backend.so --shell=kiosk-shell.so --width=1024 --height=768
# The keyboard of the virtual display goes to weston's window, under the pointer.
xdotool mousemove 512 384
press_enter() {
  xdotool key Return
}
# wait_for LOG PATTERN COUNT: until the log holds COUNT lines matching PATTERN (30 s at most).
wait_for() {
  for _ in $(seq 300); do
    [ "$(grep -c -- "$2" "$1" || true)" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_focus LOG CLASS AFTER: once a window took the keyboard after line AFTER of the log (3 s at
# most), until the keyboard is with a window of that class (10 s at most), so that Enter reaches it
# (wl-paste may take the keyboard for a moment).
wait_for_focus() {
  local log="$1" class="$2" after="$3"
  for _ in $(seq 30); do
    tail -n "+$((after + 1))" "$log" | grep -q '^wayland-probe: focus ' && break
    sleep 0.1
  done
  for _ in $(seq 300); do
    [ "$(grep '^wayland-probe: focus ' "$log" | tail -n 1)" = "wayland-probe: focus $class" ] && return 0
    sleep 0.1
  done
  return 1
}

key="K3Y-ÉTÉ-a b"
parts=("K3Y" "ÉTÉ" "a b")
log="$work/KeyFeeder-clipboard.log"
: >"$log"
(cd "$work" && exec env -u DISPLAY LD_LIBRARY_PATH="$(dirname "$probe")" LD_PRELOAD="$(basename "$probe")" \
  QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$seat" VELMORA_PROBE_KEY="$key" \
  "$timeout" 90 "$suite/Modules/KeyFeeder.exe") >>"$log" 2>&1 &
keyfeeder=$!
programs+=("$keyfeeder")
if wait_for "$log" '^wayland-probe: ready' 1 && wait_for_focus "$log" velmora::keyfeeder::MainWindow 0; then
  press_enter
  for i in "${!parts[@]}"; do
    part="${parts[$i]}"
    if ! wait_for "$log" '^wayland-probe: message' $((i + 1)); then
      fail "KeyFeeder: no box for the part \"$part\""
      break
    fi
    box="$(grep '^wayland-probe: message' "$log" | sed -n "$((i + 1))p")"
    expected="wayland-probe: message information KeyFeeder: La partie de la clé suivante a été placée dans le presse-papiers : \\n\\n$part\\n\\nVeuillez la coller dans le champ d'enregistrement adéquat de votre logiciel et cliquer sur \"Ok\" pour continuer."
    [ "$box" = "$expected" ] || fail "KeyFeeder: box $((i + 1)) reads: $box"
    shown_at="$(grep -n '^wayland-probe: message' "$log" | sed -n "$((i + 1))p" | cut -d: -f1)"
    pasted="$(WAYLAND_DISPLAY="$seat" timeout 10 wl-paste --no-newline 2>"$work/wl-paste.err")" || true
    if [ "$pasted" != "$part" ]; then
      cat "$work/wl-paste.err" >&2
      fail "KeyFeeder: the Wayland clipboard holds \"$pasted\" while the box for \"$part\" is open"
    fi
    wait_for_focus "$log" QMessageBox "$shown_at" || fail "KeyFeeder: the box for \"$part\" did not get the keyboard back"
    press_enter
  done
else
  fail "KeyFeeder: the window was not ready for the run"
fi
status=0
wait "$keyfeeder" || status=$?
programs=()
check_ended "KeyFeeder (clipboard)" "$log"
grep -qxF "wayland-probe: run-ended " "$log" || fail "KeyFeeder: the copy-and-paste run did not end"
[ "$(grep -c '^wayland-probe: message' "$log" || true)" -eq "${#parts[@]}" ] || {
  cat "$log" >&2
  fail "KeyFeeder: expected ${#parts[@]} boxes"
}

echo "Vérification Wayland / Wayland check: $(($(date +%s) - started)) s, $failures échec(s) / failure(s)"
[ "$failures" -eq 0 ]
