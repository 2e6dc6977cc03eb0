#!/bin/sh
# Resident memory of gui_demo at full HD against a minimal SDL2 and cairo program presenting one
# full-screen frame (bench/memory/SdlCairoFrame.cpp), both under Xvfb, each read two and a half
# seconds after its start (after start-up and its first frames), five times in turn.
#   bench/screen_memory.sh [BUILD_DIR]     (default build/bench, made by make bench)
set -eu
if [ "${1:-}" = "--measure" ]; then
    shift
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 2.5
    awk '/^VmRSS:/ {print $2}' /proc/$pid/status
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    exit 0
fi
build=${1:-build/bench}
measure() { xvfb-run -a -s '-noreset -screen 0 1920x1080x24' "$0" --measure "$@"; }
for i in 1 2 3 4 5; do
    ours=$(measure "$build/platform/gui/gui_demo" --quit-after 8000)
    peer=$(measure "$build/bench/bench_screen_memory_peer" 8)
    echo "run $i: gui_demo $ours kB, peer $peer kB, ratio peer / ours $(awk "BEGIN {printf \"%.2f\", $peer / $ours}")"
done
