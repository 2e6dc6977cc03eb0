#!/bin/sh
# Writes cmake/vek-text-order.txt anew: the functions of vek that run while it starts against the
# local simulators (tools/run_demo.py, as `make run` starts it) under Xvfb at full HD, idles, takes
# a known card and ends, read from valgrind's callgrind (every function that ran, with the calls
# of all threads). The link places them together at the start of vek's text (cmake/TextOrder.cmake).
# Each scenario runs once under callgrind (some 40 s each); the list is their union, in the order
# the functions were first seen.
#   bench/memory/text-order.sh [BUILD_DIR]     (default build/bench, a Release build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--run" ]; then
    # Inside the virtual screen: the demo with vek under callgrind; the console gets the card after
    # $4 s (none when 0) and "quit" after $5 s.
    build=$2 out=$3 card_after=$4 quit_after=$5
    folder=$build/text-order-demo
    mkdir -p "$folder"
    cat > "$folder/vek-callgrind.sh" <<WRAPPER
#!/bin/sh
exec valgrind --tool=callgrind --demangle=no --callgrind-out-file="$out" "$build/terminal/vek" "\$@"
WRAPPER
    chmod +x "$folder/vek-callgrind.sh"
    console() {
        if [ "$card_after" -gt 0 ]; then
            sleep "$card_after"
            echo 12AB34CD
            sleep $(( quit_after - card_after ))
        else
            sleep "$quit_after"
        fi
        echo quit
        sleep 30  # the console stays open while vek ends
    }
    console | /usr/bin/python3 "$source_dir/tools/run_demo.py" --build "$build" --folder "$folder" \
        --vek "$folder/vek-callgrind.sh" >"$folder/launcher.log" 2>&1 || true
    exit 0
fi

build=$(cd "${1:-build/bench}" && pwd)
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screen() { xvfb-run -a -s '-noreset -screen 0 1920x1080x24' "$0" "$@"; }
screen --run "$build" "$work/card.out" 30 42
screen --run "$build" "$work/idle.out" 0 25
# The functions of vek's own file (ob= names the object of the fn= lines below it); callgrind
# names a function once in full and by its number afterwards, and marks recursion with 'N.
/usr/bin/python3 - "$work/card.out" "$work/idle.out" > "$source_dir/cmake/vek-text-order.txt" <<'EOF'
import re, sys
# The C runtime's start and end code runs before callgrind names functions.
runtime = ['_start', 'deregister_tm_clones', 'register_tm_clones', '__do_global_dtors_aux', 'frame_dummy']
seen = set(runtime)
print('\n'.join(runtime))
for path in sys.argv[1:]:
    objects, functions, current = {}, {}, None
    for line in open(path, errors='replace'):
        m = re.match(r'^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
        if not m:
            continue
        kind, ident, name = m.groups()
        table = objects if kind.endswith('ob') else functions
        if name:
            table[ident] = name
        if kind == 'ob':
            current = objects[ident]
        elif kind == 'fn' and current and current.endswith('/terminal/vek'):
            function = re.sub(r"'\d+$", '', functions[ident])
            if not function.startswith(('0x', '(')) and function not in seen:
                seen.add(function)
                print(function)
EOF
echo "cmake/vek-text-order.txt: $(wc -l < "$source_dir/cmake/vek-text-order.txt") functions"
