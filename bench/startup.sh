#!/bin/sh
# Start-up of vek against the local simulators (tools/run_demo.py, as `make run` starts it) to its
# first pixels on the screen, and its resident memory 5 s after them, against the least SDL2 and
# cairo program presenting one full-screen frame (bench/memory/SdlCairoFrame.cpp); both under Xvfb
# at full HD, five times in turn. An X client (bench/memory/ScreenWatch.cpp) reads the screen every
# 2 ms from before the start: the first pixels are the first screen that differs from the empty
# one and is not a single flat colour. The time runs from the exec of the program; for vek it
# includes the framework's start, the settings and the frame with its page.
# Each run's line also gives the first change of the screen (a window's mapping, where it shows).
# The last line, for scripts, gives the medians:
#   vek: first pixels N ms, resident M kB; peer: first pixels N ms, resident M kB
#   bench/startup.sh [BUILD_DIR] [RUNS]     (default build/bench, made by make bench; 5 runs)
# STARTUP_SMAPS=FILE keeps vek's /proc/PID/smaps of the last run, read with its resident memory.
set -eu
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Starts the screen watch and waits for it to have read the empty screen; its output goes to $1.
start_watch() {
    "$build/bench/bench_screen_watch" 60 >"$1" 2>&1 &
    watch=$!
    until [ -s "$1" ]; do sleep 0.005; done
}
# Waits for the first pixels; sets changed and shown (wall-clock ms), empty when none showed.
await_pixels() {
    wait "$watch" || true
    set -- $(sed -n 2p "$1")
    changed=${1:-} shown=${2:-}
}
# Sleeps until 5 s after the first pixels (wall-clock ms in $1).
sleep_until_settled() {
    left=$(( $1 + 5000 - $(date +%s%3N) ))
    [ "$left" -le 0 ] || sleep "$(awk "BEGIN {print $left / 1000}")"
}

if [ "${1:-}" = "--measure-vek" ]; then
    build=$2 folder=$3
    mkdir -p "$folder"
    rm -f "$folder/vek.pid" "$folder/vek.start"
    # The launcher starts this wrapper as vek: it notes its pid (the same after exec) and the time.
    cat > "$folder/vek-start.sh" <<WRAPPER
#!/bin/sh
echo \$\$ > "$folder/vek.pid"
date +%s%3N > "$folder/vek.start"
exec "$build/terminal/vek" "\$@"
WRAPPER
    chmod +x "$folder/vek-start.sh"
    start_watch "$folder/watch.txt"
    /usr/bin/python3 "$(dirname "$0")/../tools/run_demo.py" --build "$build" --folder "$folder" \
        --vek "$folder/vek-start.sh" </dev/null >"$folder/launcher.log" 2>&1 &
    launcher=$!
    await_pixels "$folder/watch.txt"
    while [ ! -s "$folder/vek.start" ]; do sleep 0.01; done
    pid=$(cat "$folder/vek.pid") start=$(cat "$folder/vek.start")
    if [ -z "$shown" ]; then
        echo "vek showed nothing in 60 s" >&2
        kill -TERM $launcher
        exit 1
    fi
    sleep_until_settled "$shown"
    resident=$(rss_kb "$pid")
    [ -z "${STARTUP_SMAPS:-}" ] || cp "/proc/$pid/smaps" "$STARTUP_SMAPS"
    echo "$(( changed - start )) $(( shown - start )) $resident"
    kill -TERM $launcher
    wait $launcher || true
    exit 0
fi
if [ "${1:-}" = "--measure-peer" ]; then
    build=$2
    start_watch "$3"
    start=$(date +%s%3N)
    "$build/bench/bench_screen_memory_peer" 12 >/dev/null 2>&1 &
    pid=$!
    await_pixels "$3"
    sleep_until_settled "$shown"
    resident=$(rss_kb "$pid")
    echo "$(( changed - start )) $(( shown - start )) $resident"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    exit 0
fi

build=$(cd "${1:-build/bench}" && pwd)
runs=${2:-5}
folder=$build/startup-demo
screen() { xvfb-run -a -s '-noreset -screen 0 1920x1080x24' "$0" "$@"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
results=$(mktemp)
trap 'rm -f "$results"' EXIT
i=1
while [ "$i" -le "$runs" ]; do
    set -- $(screen --measure-vek "$build" "$folder")
    vek_changed=$1 vek_ms=$2 vek_kb=$3
    set -- $(screen --measure-peer "$build" "$folder/peer-watch.txt")
    peer_changed=$1 peer_ms=$2 peer_kb=$3
    echo "$vek_ms $vek_kb $peer_ms $peer_kb" >> "$results"
    echo "run $i: first change of the screen vek $vek_changed ms, peer $peer_changed ms; first pixels vek $vek_ms ms," \
        "peer $peer_ms ms; resident 5 s later vek $vek_kb kB, peer $peer_kb kB"
    i=$(( i + 1 ))
done
echo "vek: first pixels $(cut -d' ' -f1 "$results" | median) ms, resident $(cut -d' ' -f2 "$results" | median) kB;" \
    "peer: first pixels $(cut -d' ' -f3 "$results" | median) ms, resident $(cut -d' ' -f4 "$results" | median) kB"
