# Helpers for the integration tests; sourced by each test script.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/*.out "$WORK"/*.err; do [[ -f $f ]] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

first_pid=""
stop_first() {
  if [[ -n $first_pid ]]; then
    kill "$first_pid" 2>/dev/null || true
    wait "$first_pid" 2>/dev/null || true
  fi
  first_pid=""
}
trap stop_first EXIT

# start_first ARGS...: the running copy, output in $WORK/first.{out,err}.
start_first() {
  "$VELTRIUM" "$@" >"$WORK/first.out" 2>"$WORK/first.err" &
  first_pid=$!
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

owns_bus_name() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner com.quorrel.veltrium 2>/dev/null | grep -q true
}

# Windows titled Veltrium on the X server.
count_windows() { xwininfo -root -tree | grep -cE '^ +0x[0-9a-f]+ "Veltrium":' || true; }
has_window() { (($(count_windows) >= 1)); }

lines_of() { grep -E "$2" "$1" || true; }
