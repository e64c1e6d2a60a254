# Shared environment of the project's scripts (sourced).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$ROOT"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/orvane-runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
JOBS="${JOBS:-$(nproc)}"

# A private copy of the client's folder in $1: the executable, the plug-ins built beside it
# (libdeskbridge.so, serial_port.so) and the files shipped beside it. What the client writes
# beside itself (config.json, log.txt) stays in the copy.
copy_client() {
  local dir="$1" f
  mkdir -p "$dir"
  for f in "$BUILD_DIR/bin/orvane_retail" "$BUILD_DIR"/bin/*.so; do
    [ -e "$f" ] || continue
    cp -lf "$f" "$dir/" 2>/dev/null || cp -f "$f" "$dir/"
  done
  cp -r "$ROOT/assets/beside_exe/." "$dir/"
}

# The port a sandbox_cloud started with "--port 0" (or a given one) listens on, read from the
# first line it prints into $1 once it listens; fails when process $2 ends first or after 10 s.
# Port 0 lets the system choose: scripts run side by side never meet one another's sandbox.
sandbox_port() {
  local log="$1" pid="$2" line
  for _ in $(seq 200); do
    line="$(grep -m1 -o 'listening on https\?://127\.0\.0\.1:[0-9]*' "$log" 2>/dev/null)" && {
      echo "${line##*:}"
      return 0
    }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the sandbox did not start:" >&2
  cat "$log" >&2
  return 1
}
