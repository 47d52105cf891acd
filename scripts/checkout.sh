# Sourced by the project's scripts after scripts/args.sh (which sets `me`, the
# script's path in the checkout, and needs `root`, the checkout's folder): how
# they fail, run their long steps and stop on a signal, treat a checkout that
# belongs to another user when root runs them, refuse a build folder among the
# sources, and wait for one another on a shared folder.

# One line on standard error, status 1.
fail() {
  echo "$me: $*" >&2
  exit 1
}

# The processes that this script started, and theirs, as a list of pids.
descendants() {
  local stat line pid ppid rest queue found=() self=$BASHPID
  local -A children=()
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    pid=${line%% *}
    rest=${line##*) }
    ppid=${rest#* }
    ppid=${ppid%% *}
    [ "$pid" = "$self" ] || children[$ppid]+=" $pid"
  done
  queue=("$$")
  while [ ${#queue[@]} -gt 0 ]; do
    for pid in ${children[${queue[0]}]:-}; do
      found+=("$pid")
      queue+=("$pid")
    done
    queue=("${queue[@]:1}")
  done
  echo "${found[*]}"
}

# A long step runs in the background while the script waits for it, so that a
# signal is handled at once rather than when the step ends. An interrupt,
# which Ctrl-C sends to every process of the run, lets what runs end (apt
# notes it and returns as if done) and then ends the script with 130; a
# termination, which may come to the script alone, is passed on to every
# process that the script started, and theirs, and ends it with 143. Nothing
# after the step runs, and the script's own clean-up (its EXIT trap) comes
# once what it started has ended.
on_signal() {
  local pids
  if [ "$1" = TERM ]; then
    pids=$(descendants)
    [ -z "$pids" ] || kill -TERM $pids 2>/dev/null || true
  fi
  wait
  exit "$2"
}
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM

# Runs COMMAND (a program or a function) as a long step. A command started in
# the background would ignore Ctrl-C; the subshell gives it back.
step() {
  {
    trap - INT QUIT
    "$@"
  } &
  wait $!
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

# Root in a checkout that belongs to another user installs with apt, and does
# nothing else there itself: what opens, makes or writes a path in the
# checkout, and every program built there, runs as the checkout's owner, so
# that a link the owner planted leads only where the owner could write
# anyway. `as_owner` (after `act_for_owner`) runs a command as that user, with
# that user's groups and home (or, for an owner with no account here, such as
# a checkout from another machine, with the checkout's group), and with a
# TMPDIR folder that user cannot write in (root's own, say) left to the
# system's default; one that does not exist is kept, to be reported where it
# is needed. For anyone else it runs the command as it is.
checkout_uid=$(stat -c %u "$root")
owner_command=()
if [ "$(id -u)" -eq 0 ] && [ "$checkout_uid" -ne 0 ]; then
  for_other_owner=1
else
  for_other_owner=0
fi

act_for_owner() {
  [ "$for_other_owner" = 1 ] || return 0
  local entry name gid home
  local -a settings=()
  if entry=$(getent passwd "$checkout_uid"); then
    IFS=: read -r name _ _ gid _ home _ <<<"$entry"
    owner_command=(setpriv --reuid="$checkout_uid" --regid="$gid" --init-groups)
    settings=(HOME="$home" USER="$name" LOGNAME="$name")
  else
    owner_command=(setpriv --reuid="$checkout_uid" --regid="$(stat -c %g "$root")" --clear-groups)
  fi
  if [ -n "${TMPDIR:-}" ] && [ -d "$TMPDIR" ] &&
    ! "${owner_command[@]}" test -w "$TMPDIR" -a -x "$TMPDIR"; then
    settings=(-u TMPDIR "${settings[@]}")
  fi
  owner_command+=(env "${settings[@]}")
}

as_owner() {
  "${owner_command[@]}" "$@"
}

# Root in another user's checkout installs what the build needs, then runs
# the script again, with ARGUMENTS, as the checkout's owner, who does the
# rest. For anyone else it does nothing.
carry_on_as_owner() {
  [ "$for_other_owner" = 1 ] || return 0
  act_for_owner
  step "$root/scripts/install-deps"
  exec "${owner_command[@]}" "$root/$me" "$@"
}

# The user that `as_owner` runs commands as: the name, or the uid of one with
# no account here.
acting_user() {
  local uid
  uid=$(as_owner id -u)
  getent passwd "$uid" | cut -d: -f1 || echo "uid $uid"
}

# Why the acting user cannot write PATH: another owner, or its permissions.
not_writable_reason() {
  local uid name
  read -r uid name < <(as_owner stat -L -c '%u %U' -- "$1" 2>/dev/null) ||
    { echo "it cannot be reached"; return; }
  if [ "$uid" = "$(as_owner id -u)" ]; then
    echo "its permissions forbid writing"
  else
    echo "it belongs to $name"
  fi
}

# Makes FOLDER (with its parents) when it is missing, then fails with one line
# unless the acting user can write in it.
writable_folder() {
  as_owner test -d "$1" || as_owner mkdir -p -- "$1" 2>/dev/null ||
    fail "cannot make the folder $1"
  as_owner test -w "$1" -a -x "$1" ||
    fail "the folder $1 is not writable by $(acting_user) ($(not_writable_reason "$1"))"
}

# Makes FILE when it is missing, then fails with one line unless it is a
# regular file that the acting user can write.
writable_file() {
  as_owner test -e "$1" || as_owner touch -- "$1" 2>/dev/null || fail "cannot make $1"
  as_owner test -f "$1" -a -w "$1" ||
    fail "cannot write $1: it is not a file that $(acting_user) can write"
}

# Holds a lock on PATH (a folder or a file) on descriptor 9 until the script
# ends. When another run holds it, says so in one line (WHAT says what that
# run is doing) and waits, as a step (the lock, taken on the descriptor that
# the step shares, stays with the script). Commands that may outlive the
# script are started with 9<&- so that they do not hold it.
lock_or_wait() {
  exec 9<"$1" || fail "cannot open $1 to lock it"
  if ! flock -n 9; then
    echo "$me: waiting for another run $2" >&2
    step flock 9
  fi
}

# Refuses, with the usage, a build folder that is the source tree or lies in
# one of its folders. A folder at the top of the tree may hold a build when
# it is build/ or build-aarch64/, already holds one, is empty, or is new.
refuse_build_in_sources() {
  local source dir rel top
  source=$(cd "$root" && pwd -P)
  dir=$(as_owner realpath -m -- "$1") || fail "cannot tell where the folder $1 is"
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
  if as_owner test -d "$source/$top" -a ! -f "$source/$top/CMakeCache.txt" &&
    [ -n "$(as_owner ls -A -- "$source/$top")" ]; then
    refuse_arguments "BUILD_DIR $1 lies in the source folder $top"
  fi
}

# Gives the tests a temporary folder of their own inside TMPDIR, removed with
# all it holds when the script ends, however it ends; a TMPDIR that cannot
# hold it stops the script with one line first.
tests_temp_folder() {
  local base=${TMPDIR:-/tmp}
  [ -d "$base" ] || fail "the temporary folder $base (TMPDIR) does not exist"
  [ -w "$base" ] && [ -x "$base" ] ||
    fail "the temporary folder $base (TMPDIR) is not writable by $(acting_user) ($(not_writable_reason "$base"))"
  tests_tmp=$(mktemp -d "$base/gpu-exercisers-tests.XXXXXX") ||
    fail "cannot make a folder in the temporary folder $base (TMPDIR)"
  trap 'rm -rf -- "$tests_tmp"' EXIT
  export TMPDIR=$tests_tmp
}
