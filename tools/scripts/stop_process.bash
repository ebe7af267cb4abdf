# What the test X servers' scripts share: how they end what they started.
#   source stop_process.bash
# Each is asked to end first, and killed if it has not within two seconds.

# stop_process PID: one process.
stop_process() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 40); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null || true
}

# stop_group PGID: a process group, whatever its leader started with it.
stop_group() {
  kill -- -"$1" 2>/dev/null || true
  for _ in $(seq 40); do
    kill -0 -- -"$1" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -9 -- -"$1" 2>/dev/null || true
}
