#!/usr/bin/env bash
# bench/meshspin.sh [FRAMES]: milliseconds per frame of meshspin at 640x480,
# without and with saving each frame, off-screen. Start-up is measured with
# a run of no frames and taken off; each figure is the best of three runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
me=bench/meshspin.sh
usage="usage: $me [FRAMES]
Milliseconds per frame of meshspin at 640x480 off-screen, without and with
saving each frame, over FRAMES frames (200 by default)."
. "$root/scripts/args.sh"
. "$root/scripts/checkout.sh"
case "${1:-}" in
  -h | --help) show_usage ;;
esac
[ $# -le 1 ] || refuse_arguments "one argument at most"
[[ "${1:-200}" =~ ^[1-9][0-9]{0,6}$ ]] || refuse_arguments "not a frame count from 1 to 9999999: $1"
frames=${1:-200}
carry_on_as_owner "$@"
step "$root/scripts/build"
program=$root/build/meshspin/meshspin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/build/meshspin/run/"* "$work/"
rm -f "$work/meshspin_result.bmp"
cd "$work"

# Best wall time in nanoseconds of three runs of meshspin with the arguments.
best() {
  local best=0 start end t
  for _ in 1 2 3; do
    start=$(date +%s%N)
    env -u DISPLAY "$program" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    t=$((end - start))
    if [ "$best" -eq 0 ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

startup=$(best 0 640 480 0)
plain=$(best "$frames" 640 480 0)
saving=$(best "$frames" 640 480 1)
per_frame() { awk -v t="$1" -v s="$startup" -v n="$frames" 'BEGIN { printf "%.2f", (t - s) / n / 1e6 }'; }
echo "meshspin 640x480, $frames frames: $(per_frame "$plain") ms per frame without saving," \
  "$(per_frame "$saving") ms per frame with saving (start-up $(awk -v s="$startup" 'BEGIN { printf "%.0f", s / 1e6 }') ms)"
