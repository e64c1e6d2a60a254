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
