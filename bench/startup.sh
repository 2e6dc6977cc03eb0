#!/bin/sh
# Start-up of vek against the local simulators (tools/run_demo.py, as `make run` starts it) to its
# full-screen window on the screen, and its resident memory then and 2.5 s later, against the
# least SDL2 and cairo program presenting one full-screen frame (bench/memory/SdlCairoFrame.cpp);
# both under Xvfb at full HD, five times in turn. The time runs from the exec of the program to
# its window being visible (xdotool, polled every 5 ms); for vek it includes the framework's start, the settings,
# the frame and its bars. The login round trip comes after the window.
#   bench/startup.sh [BUILD_DIR]     (default build/bench, made by make bench)
set -eu
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Polls for a visible window of that name every 5 ms (xdotool's own --sync waits in steps of 0.5 s).
wait_window() { until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do sleep 0.005; done; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

if [ "${1:-}" = "--measure-vek" ]; then
    build=$2 folder=$3
    mkdir -p "$folder"
    rm -f "$folder/vek.pid" "$folder/vek.start"
    # The launcher starts this wrapper as vek: it notes its pid (the same after exec) and the time.
    cat > "$folder/vek-start.sh" <<WRAPPER
#!/bin/sh
echo \$\$ > "$folder/vek.pid"
echo \$(( \$(date +%s%N) / 1000000 )) > "$folder/vek.start"
exec "$build/terminal/vek" "\$@"
WRAPPER
    chmod +x "$folder/vek-start.sh"
    /usr/bin/python3 "$(dirname "$0")/../tools/run_demo.py" --build "$build" --folder "$folder" \
        --vek "$folder/vek-start.sh" </dev/null >"$folder/launcher.log" 2>&1 &
    launcher=$!
    while [ ! -s "$folder/vek.start" ]; do sleep 0.01; done
    pid=$(cat "$folder/vek.pid")
    wait_window '^vek$'
    shown=$(now_ms)
    first=$(rss_kb "$pid")
    sleep 2.5
    settled=$(rss_kb "$pid")
    echo "$(( shown - $(cat "$folder/vek.start") )) $first $settled"
    kill -TERM $launcher
    wait $launcher || true
    exit 0
fi
if [ "${1:-}" = "--measure-peer" ]; then
    start=$(now_ms)
    "$2" 8 >/dev/null 2>&1 &
    pid=$!
    wait_window '^peer$'
    shown=$(now_ms)
    first=$(rss_kb "$pid")
    sleep 2.5
    settled=$(rss_kb "$pid")
    echo "$(( shown - start )) $first $settled"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    exit 0
fi

build=$(cd "${1:-build/bench}" && pwd)
folder=$build/startup-demo
screen() { xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"; }
for i in 1 2 3 4 5; do
    set -- $(screen --measure-vek "$build" "$folder")
    vek_ms=$1 vek_first=$2 vek_settled=$3
    set -- $(screen --measure-peer "$build/bench/bench_screen_memory_peer")
    peer_ms=$1 peer_first=$2 peer_settled=$3
    echo "run $i: to the window vek $vek_ms ms, peer $peer_ms ms (ratio peer / ours" \
        "$(awk "BEGIN {printf \"%.2f\", $peer_ms / $vek_ms}")); resident then vek $vek_first kB, peer $peer_first kB;" \
        "2.5 s later vek $vek_settled kB, peer $peer_settled kB (ratio peer / ours" \
        "$(awk "BEGIN {printf \"%.2f\", $peer_settled / $vek_settled}"))"
done
