#!/usr/bin/env bash
# A private print server (CUPS) for the tests and benchmarks that print to real queues.
#
#   print-server.sh start <folder>   starts cupsd as an ordinary process of this user, everything under
#                                    <folder>: configuration, spool, logs, cache, state, the domain
#                                    socket <folder>/cups.sock (no network port), and the queues' output
#                                    files <folder>/out/<queue>.pdf
#   print-server.sh stop <folder> [<log folder>]
#                                    stops it and removes the folder, its logs kept in <log folder>
#
# Programs reach it with CUPS_SERVER=<folder>/cups.sock; the machine's own server is never used.
# cupsd reads a path with blanks in its configuration, but not in a file device's address (it does not
# decode %20) nor in a domain socket's name longer than 107 bytes: the folder is a plain, short one
# (the build files give /tmp/velmora-cups-<hash of the build folder>), never the checkout's.
#
# Queues, all of them writing the PDF they receive (through the server's pdftopdf filter):
#   Velmora_PDF          A4 by default; does copies itself (one job with copies=N)
#   Velmora_Letter       US Letter by default; does copies itself
#   Velmora_SansCopies   A4; says it cannot do copies (the program sends the pages N times)
#   Velmora_Arretee      stopped (cupsdisable)
#   Velmora_Refus        rejects jobs (cupsreject)
# and queues whose jobs never print:
#   Velmora_SansDossier  a file device in a folder that does not exist: the server stops each job
#   Velmora_Panne        a backend that fails (the error handler "beh", one try, around a backend
#                        that does not exist): the server aborts each job
#   Velmora_Debranchee   a parallel port that does not exist: the backend says the printer is not
#                        connected and tries again every 30 seconds, the job stays processing
# Run as root, cupsd runs its filters as the user "lp": the folder is then readable by all.
set -euo pipefail
# lpadmin, cupsdisable and cupsreject live in /usr/sbin, which an ordinary user's PATH may lack.
export PATH="$PATH:/usr/sbin:/sbin"

action="${1:-}"
folder="${2:-}"
keep_logs="${3:-}"
if [ -z "$action" ] || [ -z "$folder" ]; then
  echo "usage: $0 start|stop <folder>" >&2
  exit 2
fi
case "$folder" in
  /*) ;;
  *) echo "the folder must be an absolute path: $folder" >&2; exit 2 ;;
esac
if [[ "$folder" =~ [^A-Za-z0-9/._-] ]]; then
  echo "the folder must be a plain path (letters, digits, / . _ -): $folder" >&2
  exit 2
fi

stop_server() {
  if [ -f "$folder/cupsd.pid" ]; then
    local pid
    pid="$(cat "$folder/cupsd.pid")"
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  if [ -n "$keep_logs" ] && [ -d "$folder/log" ]; then
    rm -rf "$keep_logs"
    mkdir -p "$keep_logs"
    cp -R "$folder/log/." "$keep_logs/"
  fi
  rm -rf "$folder"
}

if [ "$action" = stop ]; then
  stop_server
  exit 0
fi
keep_logs=""
if [ "$action" != start ]; then
  echo "unknown action: $action" >&2
  exit 2
fi

cupsd_program="$(command -v cupsd || echo /usr/sbin/cupsd)"
if [ ! -x "$cupsd_program" ]; then
  echo "cupsd is missing (Debian package cups): scripts/setup.sh installs it" >&2
  exit 1
fi

# A server left by an interrupted run goes first.
stop_server
mkdir -p "$folder"/{spool/tmp,cache,state,log,ppd,out}
chmod 0755 "$folder" "$folder/out"
chmod 1777 "$folder/spool/tmp"

cat >"$folder/cups-files.conf" <<EOF
ServerRoot $folder
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
ErrorLog $folder/log/error_log
AccessLog $folder/log/access_log
PageLog $folder/log/page_log
FileDevice Yes
Sandboxing Relaxed
EOF
# Every operation is allowed on the socket: the folder is this run's own, and the tests stop, start and
# reject queues with cupsdisable and cupsreject.
cat >"$folder/cupsd.conf" <<EOF
Listen $folder/cups.sock
LogLevel info
PageLogFormat %p %j %u %T %P %C
MaxLogSize 0
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
ErrorPolicy abort-job
JobRetryLimit 0
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF

# A PostScript-style description of a PDF printer: A4 and US Letter, a printable area 0.25 inch from
# every edge, and whether the printer makes copies itself (cupsManualCopies False) or not.
write_ppd() {
  local path="$1" default_size="$2" manual_copies="$3"
  cat >"$path" <<EOF
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VELMORA.PPD"
*Manufacturer: "Velmora"
*Product: "(Velmora test printer)"
*ModelName: "Velmora test printer"
*ShortNickName: "Velmora test printer"
*NickName: "Velmora test printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsManualCopies: $manual_copies
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: $default_size
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: $default_size
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: $default_size
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/US Letter: "18 18 594 774"
*DefaultPaperDimension: $default_size
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
EOF
}

setsid "$cupsd_program" -f -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" \
  </dev/null >"$folder/log/cupsd.out" 2>&1 &
echo $! >"$folder/cupsd.pid"

export CUPS_SERVER="$folder/cups.sock"
unset CUPS_USER CUPS_ENCRYPTION
for _ in $(seq 1 100); do
  if [ -S "$folder/cups.sock" ] && lpstat -r >/dev/null 2>&1; then
    break
  fi
  if ! kill -0 "$(cat "$folder/cupsd.pid")" 2>/dev/null; then
    echo "cupsd stopped at once:" >&2
    cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
  echo "cupsd does not answer on $folder/cups.sock" >&2
  stop_server
  exit 1
fi

add_queue() {
  local name="$1" default_size="$2" manual_copies="$3" device="${4:-file://$folder/out/$1.pdf}"
  write_ppd "$folder/ppd-$name.ppd" "$default_size" "$manual_copies"
  # lpadmin warns that printer drivers are deprecated; the queue is made all the same.
  lpadmin -p "$name" -E -v "$device" -P "$folder/ppd-$name.ppd" \
    -D "Velmora $name" -o printer-error-policy=abort-job 2>"$folder/log/lpadmin.out" ||
    { cat "$folder/log/lpadmin.out" >&2; exit 1; }
}
add_queue Velmora_PDF A4 False
add_queue Velmora_Letter Letter False
add_queue Velmora_SansCopies A4 True
add_queue Velmora_Arretee A4 False
add_queue Velmora_Refus A4 False
add_queue Velmora_SansDossier A4 False "file://$folder/absent/Velmora_SansDossier.pdf"
add_queue Velmora_Panne A4 False "beh:/0/1/0/velmora-absent:/nulle-part"
add_queue Velmora_Debranchee A4 False "parallel:/dev/velmora-absent"
lpadmin -d Velmora_PDF
cupsdisable -r "Arrêtée pour les tests" Velmora_Arretee
cupsreject -r "Refuse les travaux pour les tests" Velmora_Refus
lpstat -p >"$folder/log/queues.txt"
echo "Serveur d'impression privé / private print server: $folder/cups.sock"
