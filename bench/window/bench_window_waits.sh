#!/usr/bin/env bash
# What a clerk waits for in the real window, under Xvfb at 1366x768 with the splash pause skipped
# (ZORVEX_NO_SPLASH_PAUSE=1), on an order table of 1,000 rows:
#   window  from the start until the main window is on screen (its table not yet opened),
#   usable  from the start until the main window's order table has opened (the waiting window
#           "提示" has closed),
#   tip     from then until the start tip "如何使用淘宝订单数据" is on screen,
#   cpu     the processor time the program used until the start tip (user + system),
#   search  from Enter in the orders page's search box until the search wait window has closed.
# Each run starts the program on a fresh copy of one working folder; the median of RUNS (5).
# Given several programs (say, a build before a change and one after), the runs take turns, so
# each sees the same load on the machine.
#   bash bench/window/bench_window_waits.sh [ZORVEX BINARY...]    (after scripts/build.sh)
# Windows are told apart by title through window_events (built beside the benchmarks), which
# stamps every map and unmap as it happens; xdotool drives the keys and clicks.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || set -- build/src/app/zorvex
bins=()
for b in "$@"; do bins+=("$(realpath "$b")"); done
watcher=$(realpath "${WINDOW_EVENTS:-build/bench/window/window_events}")
[ -x "$watcher" ] || { echo "bench_window_waits: build window_events first (scripts/build.sh)" >&2; exit 1; }
runs=${RUNS:-5}
rows=1000
command -v xdotool >/dev/null || bash scripts/install-deps.sh
for tool in Xvfb sqlite3 iconv; do
  command -v "$tool" >/dev/null || { echo "bench_window_waits: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb ZORVEX_NO_SPLASH_PAUSE=1
unset WAYLAND_DISPLAY

# Starts the watcher into $1 and waits until it listens; its pid goes to $watcher_pid.
start_watcher() {
  "$watcher" >"$1" &
  watcher_pid=$!
  pids+=("$watcher_pid")
  for _ in $(seq 200); do grep -q '^ready' "$1" && return; sleep 0.01; done
  echo "bench_window_waits: window_events did not start" >&2; exit 1
}

# The time of the first "<what>" event in log $1 for a window whose title matches the regular
# expression $3, after time $4; waits up to 30 s for it.
event_time() {
  local log=$1 what=$2 title=$3 after=${4:-0} found
  for _ in $(seq 3000); do
    found=$(awk -v what="$what" -v title="$title" -v after="$after" '
      $2 == what && $1 > after { t = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", t); if (t ~ title) { print $1; exit } }' "$log")
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.01
  done
  echo "bench_window_waits: no $what of /$title/ in $log" >&2; cat "$log" >&2; exit 1
}

# The id of the window whose title matches $2 in log $1.
window_id() { awk -v title="$2" '{ t = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", t); if (t ~ title) { print $3; exit } }' "$1"; }

tip='^如何使用淘宝订单数据$'
wait_caption='^提示$'
# The main window is mapped under "Zorvex1.0" or, once its database is open, " Zorvex1.0---" + path.
main_caption='^ ?Zorvex1\.0'

# One working folder, seeded by the program itself, with 1,000 orders and the search on 联系人.
proto="$work/proto"
mkdir -p "$proto"
start_watcher "$work/seed.log"
"${bins[0]}" --appdir "$proto" >/dev/null 2>&1 &
pids+=($!)
seeder=$!
event_time "$work/seed.log" map "$tip" >/dev/null
kill "$seeder"; wait "$seeder" 2>/dev/null || true
kill "$watcher_pid"
sqlite3 "$proto/data/客户数据总库.db" "
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
  INSERT INTO 淘宝订单 (联系人, 省市, 金额小写) SELECT '客户' || i, CASE i % 3 WHEN 0 THEN '江苏' WHEN 1 THEN '浙江' ELSE '上海' END, i FROM n;"
printf '联系人\r\n' | iconv -f UTF-8 -t GBK >"$proto/set/morensearchfield"

ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ticks=$(getconf CLK_TCK)
# Processor time of process $1 so far, in ms.
cpu_ms() { awk -v hz="$ticks" '{ sub(/^.*\) /, ""); printf "%.0f\n", ($12 + $13) * 1000 / hz }' "/proc/$1/stat"; }

# One run of program $1 into the result files with prefix $2.
measure() {
  local bin=$1 out=$2 dir log start app tip_at window_at usable_at cpu main enter searched_at
  dir=$(mktemp -d "$work/run.XXXX")
  cp -a "$proto/." "$dir"
  log="$dir.log"
  start_watcher "$log"
  start=$EPOCHREALTIME
  "$bin" --appdir "$dir" >/dev/null 2>&1 &
  app=$!
  pids+=("$app")
  tip_at=$(event_time "$log" map "$tip" "$start")
  cpu=$(cpu_ms "$app")
  window_at=$(event_time "$log" map "$main_caption" "$start")
  usable_at=$(event_time "$log" unmap "$wait_caption" "$start")
  # Close the start tip, then search the orders page for "9" as a clerk does: the page's tab,
  # the search box, Enter.
  xdotool windowfocus --sync "$(window_id "$log" "$tip")" key Escape
  event_time "$log" unmap "$tip" "$start" >/dev/null
  main=$(xdotool search --name '^ Zorvex1\.0---' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  # Without a window manager the window keeps its own size; the box sits at the bar's right end.
  xdotool mousemove --window "$main" 120 65 click 1
  sleep 0.3
  xdotool mousemove --window "$main" $((WIDTH - 65)) 92 click 1 type 9
  sleep 0.3
  enter=$EPOCHREALTIME
  xdotool key Return
  searched_at=$(event_time "$log" unmap "$wait_caption" "$enter")
  # SHOT=file.png keeps a picture of the screen after the first search, to see what it found.
  if [ -n "${SHOT:-}" ] && [ ! -e "$SHOT" ]; then sleep 0.3; import -window root "$SHOT"; fi
  kill "$app" "$watcher_pid"; wait "$app" 2>/dev/null || true
  echo "$(ms "$start" "$window_at") $(ms "$start" "$usable_at") $(ms "$usable_at" "$tip_at") $cpu $(ms "$enter" "$searched_at")" >>"$out"
}

for run in $(seq "$runs"); do
  for i in "${!bins[@]}"; do measure "${bins[$i]}" "$work/results$i"; done
done
for i in "${!bins[@]}"; do
  echo "${bins[$i]}"
  printf '%-6s %10s %10s %10s %10s %10s\n' run window_ms usable_ms tip_ms cpu_ms search_ms
  awk '{ printf "%-6s %10s %10s %10s %10s %10s\n", NR, $1, $2, $3, $4, $5 }' "$work/results$i"
  printf '%-6s' median
  for col in 1 2 3 4 5; do printf ' %10s' "$(awk -v c="$col" '{ print $c }' "$work/results$i" | median)"; done
  echo
done
