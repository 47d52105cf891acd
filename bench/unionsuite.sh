#!/usr/bin/env bash
# bench/unionsuite.sh: times one full unionsuite run with a cold PoCL kernel
# cache (a fresh folder: every kernel is compiled) and one with that cache
# warm, and prints both. Uses the GPU stand-in layer when the first platform
# shows no GPU, as scripts/run does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
me=bench/unionsuite.sh
usage="usage: $me
Seconds of one whole unionsuite run with a cold kernel cache, then of one
with that cache warm."
. "$root/scripts/args.sh"
. "$root/scripts/checkout.sh"
check_no_arguments "$@"
carry_on_as_owner
step "$root/scripts/build"
build=$root/build
program=$build/unionsuite/unionsuite

if ! "$build/standins/clgpu/gpu_probe" >/dev/null 2>&1; then
  export OPENCL_LAYERS=$build/standins/clgpu/libclstandin.so
fi
cache=$(mktemp -d "${TMPDIR:-/tmp}/unionsuite-bench.XXXXXX")
trap 'rm -rf "$cache"' EXIT
export POCL_CACHE_DIR=$cache

# Seconds one run takes; the run must end with its totals.
timed_run() {
  local out start end
  out=$(mktemp "$cache/out.XXXXXX")
  start=$EPOCHREALTIME
  step "$program" >"$out" 2>&1
  end=$EPOCHREALTIME
  if ! grep -q '^TOTAL : 210$' "$out"; then
    echo "bench/unionsuite.sh: the run did not finish:" >&2
    tail -5 "$out" >&2
    exit 1
  fi
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

cold=$(timed_run)
warm=$(timed_run)
echo "unionsuite, cold kernel cache: ${cold} s"
echo "unionsuite, warm kernel cache: ${warm} s"
