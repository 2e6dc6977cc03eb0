#!/usr/bin/env bash
# After a failed `make test`: names every test that did not pass in the given build folders and shows the
# end of its output again, so that the end of the whole log says what failed (the two suites run side by
# side and each one's output is printed whole when it ends, so a failure may sit far above the end).
# Usage: show-failed-tests.sh BUILD_DIR...
set -uo pipefail
lines=${FAILED_TEST_LINES:-60}
for dir in "$@"; do
    log=$dir/Testing/Temporary/LastTest.log
    [ -f "$log" ] || { echo "== $dir: no test log (the suite did not run)"; continue; }
    awk -v dir="$dir" -v lines="$lines" '
        function flush() {
            if (name != "" && result != "Test Passed.") {
                printf "== %s: %s did not pass (%s)\n", dir, name, result == "" ? "no result" : result
                first = n > lines ? n - lines + 1 : 1
                for (i = first; i <= n; i++) print "   " block[i]
            }
            name = ""; result = ""; n = 0; after_time = 0
        }
        /^[0-9]+\/[0-9]+ Testing: / { flush(); name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); next }
        # the result stands on the second line after the test time (a separator comes between)
        name != "" && after_time == 2 && result == "" { result = $0 }
        name != "" && after_time > 0 { after_time++ }
        name != "" && /^Test time = / { after_time = 1 }
        name != "" { block[++n] = $0 }
        END { flush() }
    ' "$log"
done
exit 0
