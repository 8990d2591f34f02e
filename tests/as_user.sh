#!/bin/sh
# Runs a test program as the user nobody where the suite runs as root, so that
# what a normal user may load is tried as one. Skipped (77) otherwise: the
# suite itself then runs as a normal user already.
[ "$(id -u)" -eq 0 ] || { echo "the suite runs as a normal user already"; exit 77; }
command -v runuser >/dev/null 2>&1 || { echo "runuser is not installed"; exit 77; }
exec runuser -u nobody -- "$@"
