# Sourced by the project's scripts after scripts/args.sh (which sets `me` and
# needs `root`, the checkout's folder): how they fail, stop on an interrupt,
# treat a checkout that belongs to another user when root runs them, refuse a
# build folder among the sources, and wait for one another on a shared folder.

# An interrupt or a termination ends the script at once, whatever the command
# that was running did with it (apt notes an interrupt and returns as if done),
# and nothing after it runs.
trap 'exit 130' INT
trap 'exit 143' TERM

# One line on standard error, status 1.
fail() {
  echo "$me: $*" >&2
  exit 1
}

# Sets `as_root` to what runs a command as root: nothing for root, sudo for
# anyone else. Without sudo, fails with one line: MISSING, what is missing,
# and that neither root nor sudo is here to DO it; as root, run: COMMAND.
need_root() {
  as_root=()
  [ "$(id -u)" -ne 0 ] || return 0
  command -v sudo >/dev/null 2>&1 ||
    fail "$1, and neither root nor sudo is here to $2; as root, run: $3"
  as_root=(sudo)
}

# When root runs a script in a checkout that belongs to another user, what the
# script makes in the checkout belongs to that user: `own_like_checkout` hands
# over what root made itself, and `as_owner` (after `act_for_owner`) runs a
# command as that user, with that user's groups and home (or, for an owner
# with no account here, such as a checkout from another machine, with the
# checkout's group and nothing else changed). For anyone else both leave
# things as they are.
checkout_uid=$(stat -c %u "$root")
owner_command=()
if [ "$(id -u)" -eq 0 ] && [ "$checkout_uid" -ne 0 ]; then
  for_other_owner=1
else
  for_other_owner=0
fi

own_like_checkout() {
  [ "$for_other_owner" = 0 ] || chown --reference="$root" -- "$@"
}

act_for_owner() {
  [ "$for_other_owner" = 1 ] || return 0
  local entry name gid home
  if entry=$(getent passwd "$checkout_uid"); then
    IFS=: read -r name _ _ gid _ home _ <<<"$entry"
    owner_command=(setpriv --reuid="$checkout_uid" --regid="$gid" --init-groups
      env HOME="$home" USER="$name" LOGNAME="$name")
  else
    owner_command=(setpriv --reuid="$checkout_uid" --regid="$(stat -c %g "$root")" --clear-groups)
  fi
}

as_owner() {
  "${owner_command[@]}" "$@"
}

# The user that `as_owner` runs commands as.
acting_user() {
  if [ ${#owner_command[@]} -eq 0 ]; then
    id -un
  elif ! getent passwd "$checkout_uid" | cut -d: -f1; then
    echo "uid $checkout_uid"
  fi
}

# Makes FOLDER (with its parents) when it is missing, then fails with one line
# unless the acting user can write in it.
writable_folder() {
  if [ ! -d "$1" ]; then
    as_owner mkdir -p -- "$1" 2>/dev/null || fail "cannot make the folder $1"
    own_like_checkout "$1"
  fi
  as_owner test -w "$1" -a -x "$1" ||
    fail "the folder $1 is not writable by $(acting_user) (it belongs to $(stat -c %U "$1"))"
}

# Makes FILE when it is missing, then fails with one line unless it is a
# regular file that the acting user can write.
writable_file() {
  if [ ! -e "$1" ]; then
    as_owner touch -- "$1" 2>/dev/null && own_like_checkout "$1" || fail "cannot make $1"
  fi
  [ -f "$1" ] && as_owner test -w "$1" ||
    fail "cannot write $1: it is not a file that $(acting_user) can write"
}

# Holds a lock on PATH (a folder or a file) on descriptor 9 until the script
# ends. When another run holds it, says so in one line (WHAT says what that
# run is doing) and waits. Commands that may outlive the script are started
# with 9<&- so that they do not hold it.
lock_or_wait() {
  exec 9<"$1" || fail "cannot open $1 to lock it"
  if ! flock -n 9; then
    echo "$me: waiting for another run $2" >&2
    flock 9
  fi
}

# Refuses, with the usage, a build folder that is the source tree or lies in
# one of its folders. A folder at the top of the tree may hold a build when
# it is build/ or build-aarch64/, already holds one, is empty, or is new.
refuse_build_in_sources() {
  local source dir rel top
  source=$(cd "$root" && pwd -P)
  dir=$(realpath -m -- "$1")
  case "$dir/" in
    "$source/"*) ;;
    *) return 0 ;;
  esac
  rel=${dir#"$source"}
  rel=${rel#/}
  [ -n "$rel" ] || refuse_arguments "BUILD_DIR $1 is the source tree"
  top=${rel%%/*}
  case "$top" in
    build | build-aarch64) return 0 ;;
  esac
  if [ -d "$source/$top" ] && [ ! -f "$source/$top/CMakeCache.txt" ] &&
    [ -n "$(ls -A "$source/$top")" ]; then
    refuse_arguments "BUILD_DIR $1 lies in the source folder $top"
  fi
}
