#!/usr/bin/env bash
# The processor time of an idle Monitor page beside the Smart Clean idle
# screen: the real views and a real AppState (tidewisp-screenshot, which
# shows the main window on a chosen page and holds it there), under Xvfb,
# with the software and with the OpenGL backend. Each run settles for
# WARMUP seconds, then the process's user + system time is read from
# /proc over SECONDS_MEASURED seconds and given as a share of one core.
#
#     bench/monitor_idle_cpu.sh [build folder]      (default: build-dev)
#     WARMUP=10 SECONDS_MEASURED=60 bench/monitor_idle_cpu.sh build-bench
#
# Run it on an otherwise quiet machine; cores 2-7 unless CORES says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-dev}
tool="$build/tests/tools/tidewisp-screenshot"
[[ -x "$tool" ]] || { echo "monitor_idle_cpu: no screenshot tool at $tool (build the tests)" >&2; exit 1; }
warmup=${WARMUP:-10}
measured=${SECONDS_MEASURED:-60}
cores=${CORES:-2-7}
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# utime + stime of `pid`, in clock ticks (fields 14 and 15 after the name).
cpu_ticks() {
  local stat
  read -r stat <"/proc/$1/stat"
  stat=${stat##*) }
  set -- $stat
  echo $(( ${12} + ${13} ))
}

# One run: prints the share of one core, in percent, with one decimal.
measure() {
  local backend=$1 page=$2 log="$work/$1-$2.log"
  local -a env_vars=(QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data")
  if [[ $backend == software ]]; then
    env_vars+=(QT_QUICK_BACKEND=software)
  else
    env_vars+=(QSG_RHI_BACKEND=opengl)
  fi
  mkdir -p "$work/home" "$work/config" "$work/data"
  # The tool grabs and ends after --settle; give it more than the whole run.
  local settle=$(( (warmup + measured + 30) * 1000 ))
  local pidfile="$work/$backend-$page.pid"
  # The shell writes its own pid and becomes the tool, so the pid is the tool's.
  xvfb-run -a -s "-screen 0 1400x900x24" \
    sh -c 'echo $$ >"$0"; exec "$@"' "$pidfile" env "${env_vars[@]}" ASAN_OPTIONS=detect_leaks=0 \
    taskset -c "$cores" "$tool" --page "$page" --settle "$settle" --out "$work/$backend-$page.png" >"$log" 2>&1 &
  local runner=$!
  local pid=""
  for _ in {1..200}; do
    [[ -s $pidfile ]] && { pid=$(cat "$pidfile"); break; }
    sleep 0.05
  done
  [[ -n $pid ]] || { echo "monitor_idle_cpu: the tool did not start" >&2; cat "$log" >&2; exit 1; }
  sleep "$warmup"
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$measured"
  after=$(cpu_ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  awk -v d=$((after - before)) -v hz="$tick" -v s="$measured" 'BEGIN { printf "%.1f", 100 * d / hz / s }'
}

printf '%-10s %-14s %s\n' backend page "cpu (% of one core over ${measured} s)"
for backend in software opengl; do
  for page in SystemMonitor SmartClean; do
    printf '%-10s %-14s %s\n' "$backend" "$page" "$(measure "$backend" "$page")"
  done
done
