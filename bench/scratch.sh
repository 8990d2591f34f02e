# Sourced by the benchmark scripts: a private scratch folder that goes when the
# script ends, for the settings, runtime and cache folders of every run timed,
# so that no run reads the user's own, and the offscreen platform. The runtime
# folder is in memory where the machine has /dev/shm, as a session's is.
tmp=$(mktemp -d)
runtime=$(mktemp -d -p /dev/shm 2>/dev/null || true)
trap 'rm -rf "$tmp" ${runtime:+"$runtime"}' EXIT
trap 'exit 130' INT TERM
mkdir -m 700 "$tmp/config" "$tmp/out"
[ -n "$runtime" ] || { runtime="$tmp/runtime" && mkdir -m 700 "$runtime"; }
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$runtime" \
    XDG_CACHE_HOME="$tmp/cache"
