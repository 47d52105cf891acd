#!/usr/bin/env bash
# under_xvfb.sh XVFB COMMAND [ARG...]
#
# Runs COMMAND with DISPLAY on a fresh X server started from XVFB (a 1280 x
# 1024 screen of depth 24, no TCP), then ends the server and exits with
# COMMAND's status. The server takes a free display itself and names it once
# it accepts connections, so runs in parallel never race for one. Only holders
# of its cookie may connect: COMMAND gets it through XAUTHORITY. The cookie
# lives in a scratch folder under TMPDIR, removed at the end; COMMAND gets the
# caller's TMPDIR. A server that does not start is shown with what it said,
# and the status is then 1.
set -euo pipefail
me=under_xvfb.sh
usage="usage: $me XVFB COMMAND [ARG...]"
. "$(dirname "$0")/../../scripts/args.sh"
case "${1:-}" in
  -h | --help) show_usage ;;
  -*) refuse_arguments "unknown option: $1" ;;
esac
[ $# -ge 2 ] || refuse_arguments "too few arguments"
xvfb=$1
shift
command -v "$xvfb" >/dev/null || refuse_arguments "XVFB $xvfb is no program"
command -v "$1" >/dev/null || refuse_arguments "COMMAND $1 is no program"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/under_xvfb.XXXXXX")
server=
# The server removes its socket when it ends: wait for that.
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap finish EXIT

# An X authority file of one entry: an MIT-MAGIC-COOKIE-1 of 16 random bytes
# for any display of any host.
cookie=$scratch/cookie
{
  printf '\377\377\0\0\0\0\0\022MIT-MAGIC-COOKIE-1\0\020'
  head -c 16 /dev/urandom
} >"$cookie"

# The server writes its display number into the pipe when it is ready. Should
# this script be killed, the server gets SIGTERM rather than staying on.
mkfifo "$scratch/display"
setpriv --pdeathsig TERM "$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
  -auth "$cookie" 3>"$scratch/display" >"$scratch/log" 2>&1 &
server=$!
display=
read -r -t 60 display <"$scratch/display" || true
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
  cat "$scratch/log" >&2
  echo "$me: $xvfb named no display" >&2
  exit 1
fi

status=0
DISPLAY=:$display XAUTHORITY=$cookie "$@" || status=$?
exit "$status"
