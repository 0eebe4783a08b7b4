#!/usr/bin/env bash
# Runs a command beside a private CUPS daemon with one cups-pdf queue named "PDF".
#   bash scripts/with-cups.sh COMMAND...
# Sets CUPS_SERVER (the daemon's socket) and ZORVEX_CUPS_PDF_OUT (the folder where the queue
# writes its PDF files: ~/PDF of the job's owner). When the daemon cannot start, the command
# still runs, without those variables, and the tests that need a printer say why they skip.
set -uo pipefail

# cups-pdf writes every job into the owner's ~/PDF, so two runs on one machine take turns.
exec 9>/tmp/zorvex-with-cups.lock
flock 9

D=$(mktemp -d /tmp/zcups.XXXXXX); chmod 755 "$D"
mkdir -p "$D"/{spool,cache,state,tmp,log}; chmod 1777 "$D/tmp"
printf '%s\n' "ServerRoot $D" "RequestRoot $D/spool" "CacheDir $D/cache" "StateDir $D/state" "TempDir $D/tmp" \
  "ErrorLog $D/log/error_log" "AccessLog $D/log/access_log" "PageLog $D/log/page_log" "SystemGroup root" \
  "Printcap $D/printcap" > "$D/cups-files.conf"
printf '%s\n' "Listen $D/cups.sock" "LogLevel warn" "Browsing No" "WebInterface No" "DefaultAuthType None" > "$D/cupsd.conf"

CUPSD_PID=""
cleanup() {
  [ -n "$CUPSD_PID" ] && { kill "$CUPSD_PID" 2>/dev/null; wait "$CUPSD_PID" 2>/dev/null; }
  rm -rf "$D"
}
trap cleanup EXIT INT TERM

if command -v cupsd >/dev/null 2>&1 && [ "$(id -u)" = 0 ]; then
  cupsd -f -c "$D/cupsd.conf" -s "$D/cups-files.conf" >/dev/null 2>&1 &
  CUPSD_PID=$!
  for _ in $(seq 50); do [ -S "$D/cups.sock" ] && break; sleep 0.1; done
  if [ -S "$D/cups.sock" ] && CUPS_SERVER="$D/cups.sock" lpadmin -p PDF -E -v cups-pdf:/ \
       -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1; then
    # cups-pdf writes into the PDF folder of the job owner's home directory.
    home=$(getent passwd "$(id -un)" | cut -d: -f6)
    export CUPS_SERVER="$D/cups.sock" ZORVEX_CUPS_PDF_OUT="$home/PDF"
  else
    echo "with-cups: the private CUPS daemon did not start; printer tests will skip" >&2
  fi
else
  echo "with-cups: cupsd is missing or not running as root; printer tests will skip" >&2
fi

"$@"
