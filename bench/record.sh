#!/bin/sh
# What the project record costs, each comparison in one hyperfine run so that
# its commands share the state of a busy machine:
#
#   record   the 1,000-file template folder rendered with and without the
#            record, against cp -r of its files: the record may add at most
#            half of cp -r's median time
#   update   wiz --update of an up-to-date 12-file project against a plain
#            run of the same template into a fresh folder (at most 1.5 times)
#
# The plain run against the revision before the record is run.sh's baseline
# pair (./build.sh bench REVISION).
#
# Usage: sh bench/record.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
wiz="$build/wiz"
if [ ! -x "$wiz" ]; then
    echo "record.sh: $wiz is missing; build the project first" >&2
    exit 2
fi
. "$here/scratch.sh"
python3 "$here/make_template_tree.py" "$tmp/tree"
# The update finds its template by title among those listed.
mkdir "$tmp/plugins"
python3 "$here/make_template_tree.py" "$tmp/plugins/small" 12 60000
export WIZ_PLUGIN_PATH="$tmp/plugins"

echo "== The record on a template folder of 1,000 files, against cp -r (hyperfine)"
hyperfine -N --warmup 3 --runs 30 --prepare "rm -rf $tmp/out/meter" \
    --export-json "$tmp/record.json" \
    -n "cp -r" "cp -r $tmp/tree/files $tmp/out/meter" \
    -n "no record" "$wiz --template $tmp/tree /path=$tmp/out /project=meter --no-record" \
    -n "record" "$wiz --template $tmp/tree /path=$tmp/out /project=meter"

echo
echo "== An up-to-date update of a 12-file project, against a plain run (hyperfine)"
mkdir "$tmp/kept"
"$wiz" /path="$tmp/kept" /project=meter "/key=Bench tree" >/dev/null
hyperfine -N --warmup 5 --runs 40 --prepare "rm -rf $tmp/out/meter" \
    --export-json "$tmp/update.json" \
    -n plain "$wiz /path=$tmp/out /project=meter '/key=Bench tree'" \
    -n update "$wiz --update $tmp/kept/meter"

python3 - "$tmp/record.json" "$tmp/update.json" <<'PY'
import json, sys

def results(path):
    return {r["command"]: r["median"] for r in json.load(open(path))["results"]}

def cpu(path):
    return {r["command"]: r["user"] + r["system"] for r in json.load(open(path))["results"]}

folder = results(sys.argv[1])
added = (folder["record"] - folder["no record"]) / folder["cp -r"]
print("%s  record: %.1f ms - %.1f ms without = %.2f x cp -r's %.1f ms (target <= 0.5)" % (
    "PASS" if added <= 0.5 else "MISS", 1e3 * folder["record"], 1e3 * folder["no record"],
    added, 1e3 * folder["cp -r"]))
# The difference of two medians swings with the load of a busy machine; the
# processor time of each (user + system) hardly does.
used = cpu(sys.argv[1])
print("      processor time: %.1f ms - %.1f ms = %.2f x cp -r's %.1f ms" % (
    1e3 * used["record"], 1e3 * used["no record"],
    (used["record"] - used["no record"]) / used["cp -r"], 1e3 * used["cp -r"]))
small = results(sys.argv[2])
ratio = small["update"] / small["plain"]
print("%s  update / plain: median %.1f ms / %.1f ms = %.2f (target <= 1.5)" % (
    "PASS" if ratio <= 1.5 else "MISS", 1e3 * small["update"], 1e3 * small["plain"], ratio))
PY
