# What the headless Wayland compositors' scripts (with-sway.sh, with-weston.sh,
# with-mutter.sh) share: the skip, a runtime folder of the compositor's own
# that goes with it (the games' config folder in it), and the wait for its
# socket.
#   source compositor_rig.bash NAME   (NAME: the script's, for its lines)
# The script then starts its compositor in the background in a process group
# of its own, with XDG_RUNTIME_DIR=$runtime, and calls rig_started with its
# process. On EXIT the group is stopped and the folder removed.
source "$(dirname "${BASH_SOURCE[0]}")/stop_process.bash"
rig_name=$1

# skip WHY: one line, and 77, the tests' code for a skip.
skip() {
  echo "$rig_name: skipped: $*" >&2
  exit 77
}

# rig_needs COMMAND...: skips where one is not installed.
rig_needs() {
  local command
  for command in "$@"; do
    command -v "$command" >/dev/null || skip "$command is not installed (tools/scripts/setup.sh installs it)"
  done
}

runtime=$(mktemp -d)
chmod 700 "$runtime"
# A game run here keeps its screen's choices in a config folder of the
# compositor's own, never in the player's (make measure's Wayland rows
# measured a window where the player's last game had left one).
mkdir "$runtime/game-config"
export XDG_CONFIG_HOME=$runtime/game-config
rig_pid=
rig_cleanup() {
  [[ -z "$rig_pid" ]] || stop_group "$rig_pid"
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap rig_cleanup EXIT

rig_started() {
  rig_pid=$1
}

# rig_wait_for_socket PATH: waits up to 10 s for the compositor's socket,
# and skips, with the last line of its log ($runtime/log), where it never
# came.
rig_wait_for_socket() {
  for _ in $(seq 200); do
    [[ -S "$1" ]] && return 0
    kill -0 "$rig_pid" 2>/dev/null || break
    sleep 0.05
  done
  skip "the compositor did not start ($(tail -n1 "$runtime/log" 2>/dev/null))"
}
