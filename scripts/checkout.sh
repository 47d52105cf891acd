# Sourced by the project's scripts after scripts/args.sh (which sets `me`, the
# script's path in the checkout, and needs `root`, the checkout's folder): how
# they fail, run their long steps and stop on a signal, treat a checkout that
# belongs to another user when root runs them (and one that others could swap
# under root), refuse a build folder among the sources, and wait for one
# another on a shared folder.

# One line on standard error, status 1.
fail() {
  echo "$me: $*" >&2
  exit 1
}

# The processes that this script started, and theirs, found through their
# parents; and every process in a session that one of them made (the owner's
# part runs in one of its own, below), also those that its parent left
# behind. Sets `started` to them all and `elsewhere` to those outside the
# script's own session, which a signal from its terminal does not reach. The
# sessions found are kept: a later call still finds what is left in them once
# the process that led there has ended. Processes that have ended but are
# not yet reaped are left out.
declare -A started_sessions=()
find_started() {
  local stat line pid sid own_sid p more
  local -a fields queue
  local -A children=() members=() session=() seen=()
  for stat in /proc/[0-9]*/stat; do
    line=
    { IFS= read -r -d '' line <"$stat"; } 2>/dev/null || true
    [ -n "$line" ] || continue
    pid=${line%% *}
    # The name, in parentheses, may hold anything, spaces and newlines too;
    # the fields after its last parenthesis (state, parent, process group,
    # session, ...) are plain.
    read -r -a fields <<<"${line##*) }"
    [ "${fields[0]}" != Z ] || continue
    children[${fields[1]}]+=" $pid"
    members[${fields[3]}]+=" $pid"
    session[$pid]=${fields[3]}
  done
  own_sid=${session[$$]:-}
  started=() elsewhere=()
  seen[$$]=1
  more=${children[$$]:-}
  for sid in "${!started_sessions[@]}"; do
    more+=${members[$sid]:-}
  done
  while [ -n "$more" ]; do
    queue=()
    for p in $more; do
      [ -z "${seen[$p]:-}" ] || continue
      seen[$p]=1
      started+=("$p")
      queue+=("$p")
      sid=${session[$p]}
      if [ "$sid" != "$own_sid" ]; then
        elsewhere+=("$p")
        started_sessions[$sid]=1
      fi
    done
    more=
    for p in "${queue[@]}"; do
      more+=${children[$p]:-}
      sid=${session[$p]}
      [ "$sid" = "$own_sid" ] || more+=${members[$sid]:-}
    done
  done
}

# A long step runs in the background while the script waits for it, so that a
# signal is handled at once rather than when the step ends. An interrupt,
# which Ctrl-C sends to every process of the run in the terminal's session,
# is passed on to those in a session of their own, and lets what runs end
# (apt notes it and returns as if done); then the script ends with 130. So
# does a hangup of the terminal, with 129. A termination, which may come to
# the script alone, is passed on to every process that the script started,
# and theirs, and ends it with 143. Those in a session of their own that are
# still there a few seconds later (stopped, say, or blocked on a pipe or a
# FIFO) are killed. Nothing after the step runs, and the script's own
# clean-up (its EXIT trap) comes once what it started has ended.
on_signal() {
  local _
  find_started
  if [ "$1" = TERM ]; then
    [ ${#started[@]} -eq 0 ] || kill -TERM "${started[@]}" 2>/dev/null || true
  else
    [ ${#elsewhere[@]} -eq 0 ] || kill -"$1" "${elsewhere[@]}" 2>/dev/null || true
  fi
  for _ in {1..30}; do
    find_started
    [ ${#elsewhere[@]} -gt 0 ] || break
    sleep 0.1
  done
  [ ${#elsewhere[@]} -eq 0 ] || kill -KILL "${elsewhere[@]}" 2>/dev/null || true
  wait
  exit "$2"
}
trap 'on_signal INT 130' INT
trap 'on_signal HUP 129' HUP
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

# The checkout's folder, without links: every later step goes through the
# folders that root checks below. A relative TMPDIR is taken from the
# caller's folder, before any step changes folder.
root=$(cd "$root" && pwd -P)
case "${TMPDIR:-}" in
  "" | /*) ;;
  *) export TMPDIR=$PWD/$TMPDIR ;;
esac
checkout_uid=$(stat -c %u "$root")

# The name of user UID, or "uid UID" for one with no account here.
user_name() {
  getent passwd "$1" | cut -d: -f1 || echo "uid $1"
}

# The first member of group GID that is neither root nor the checkout's owner,
# whether the group is theirs or they are listed in it; status 1 when there
# is none.
other_group_member() {
  local entry name uid gid
  local -a listed=()
  if entry=$(getent group "$1"); then
    IFS=, read -r -a listed <<<"${entry##*:}"
  fi
  for name in "${listed[@]}"; do
    uid=$(getent passwd "$name" | cut -d: -f3) || uid=
    if [ "$uid" != 0 ] && [ "$uid" != "$checkout_uid" ]; then
      echo "$name"
      return 0
    fi
  done
  while IFS=: read -r name _ uid gid _; do
    if [ "$gid" = "$1" ] && [ "$uid" != 0 ] && [ "$uid" != "$checkout_uid" ]; then
      echo "$name"
      return 0
    fi
  done < <(getent passwd)
  return 1
}

# Root works in a checkout only when nobody but root and the checkout's owner
# can swap it: each step goes through its path again, so whoever may change a
# folder on that path could put a tree of their own in its place while root
# runs. The checkout's folder and every one above it must be root's or the
# owner's, and writable by nobody else (by every user, or by a group with
# other members), unless it is a sticky folder of root's (the system's
# temporary folder). Otherwise fails with one line, before anything runs.
refuse_swappable_checkout() {
  local dir=$root uid gid mode name member
  local doing="could swap the checkout $root while root works in it: move the checkout into folders that only root or its owner can change, or run $me as"
  while :; do
    read -r uid gid mode < <(stat -c '%u %g %a' -- "$dir") || fail "cannot read the folder $dir"
    mode=$((8#$mode))
    name=$(user_name "$uid")
    if [ "$uid" != 0 ] && [ "$uid" != "$checkout_uid" ]; then
      fail "the folder $dir belongs to $name, who $doing $name"
    elif [ "$uid" = 0 ] && ((mode & 8#1000)); then
      :
    elif ((mode & 8#2)); then
      fail "the folder $dir ($name's) can be written by every user, who $doing a user other than root"
    elif ((mode & 8#20)) && member=$(other_group_member "$gid"); then
      fail "the folder $dir ($name's) can be written by its group $(getent group "$gid" | cut -d: -f1 || echo "$gid"), whose member $member $doing $member"
    fi
    [ "$dir" != / ] || break
    dir=${dir%/*}
    dir=${dir:-/}
  done
}

# Root in a checkout that belongs to another user installs with apt, and does
# nothing else there itself: what opens, makes or writes a path in the
# checkout, and every program built there, runs as the checkout's owner, so
# that a link the owner planted leads only where the owner could write
# anyway. `as_owner` (after `act_for_owner`) runs a command as that user, with
# that user's groups and home, in a session of its own without root's
# terminal, so that nothing it starts, or leaves behind, can push input into
# that terminal. An owner with no account here (a checkout from another
# machine, say) gets no other group than the checkout's, and that only when
# it is an ordinary user's group (else nogroup), and a home in build/. Root's
# environment goes with it but for HOME, USER, LOGNAME and a TMPDIR folder
# that user cannot write in (root's own, say), which is left to the system's
# default; one that does not exist is kept, to be reported where it is
# needed. For anyone else `as_owner` runs the command as it is.
owner_command=()
owner_home=
for_other_owner=0
if [ "$(id -u)" -eq 0 ]; then
  refuse_swappable_checkout
  [ "$checkout_uid" -eq 0 ] || for_other_owner=1
fi

# The first group id of ordinary users on this system.
first_user_gid() {
  local gid
  gid=$(awk '$1 == "GID_MIN" { print $2; exit }' /etc/login.defs 2>/dev/null) || true
  echo "${gid:-1000}"
}

act_for_owner() {
  [ "$for_other_owner" = 1 ] || return 0
  local entry name gid home
  local -a settings=()
  if entry=$(getent passwd "$checkout_uid"); then
    IFS=: read -r name _ _ gid _ home _ <<<"$entry"
    owner_command=(setsid --wait setpriv --reuid="$checkout_uid" --regid="$gid" --init-groups)
    settings=(HOME="$home" USER="$name" LOGNAME="$name")
  else
    gid=$(stat -c %g "$root")
    if [ "$gid" -lt "$(first_user_gid)" ]; then
      gid=$(getent group nogroup | cut -d: -f3) || gid=65534
    fi
    owner_home=$root/build/home
    owner_command=(setsid --wait setpriv --reuid="$checkout_uid" --regid="$gid" --clear-groups)
    settings=(-u USER -u LOGNAME HOME="$owner_home")
  fi
  if [ -n "${TMPDIR:-}" ] && [ -d "$TMPDIR" ] &&
    ! "${owner_command[@]}" test -w "$TMPDIR" -a -x "$TMPDIR"; then
    settings=(-u TMPDIR "${settings[@]}")
  fi
  owner_command+=(env "${settings[@]}")
}

# The owner's processes may be killed on a signal (on_signal): the shell's own
# note of that ("Killed ...") is left out; the command's standard error is not.
as_owner() {
  { "${owner_command[@]}" "$@" 2>&3 3>&-; } 3>&2 2>/dev/null
}

# Root in another user's checkout installs what the build needs, then runs
# the script again, with ARGUMENTS, as the checkout's owner, who does the
# rest, and ends with its status. For anyone else it does nothing.
carry_on_as_owner() {
  [ "$for_other_owner" = 1 ] || return 0
  local status=0
  act_for_owner
  step "$root/scripts/install-deps"
  if [ -n "$owner_home" ]; then
    writable_folder "${owner_home%/*}"
    writable_folder "$owner_home"
  fi
  step as_owner "$root/$me" "$@" || status=$?
  exit "$status"
}

# The user that `as_owner` runs commands as: the name, or the uid of one with
# no account here.
acting_user() {
  user_name "$(as_owner id -u)"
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
  local dir rel top
  dir=$(as_owner realpath -m -- "$1") || fail "cannot tell where the folder $1 is"
  case "$dir/" in
    "$root/"*) ;;
    *) return 0 ;;
  esac
  rel=${dir#"$root"}
  rel=${rel#/}
  [ -n "$rel" ] || refuse_arguments "BUILD_DIR $1 is the source tree"
  top=${rel%%/*}
  case "$top" in
    build | build-aarch64) return 0 ;;
  esac
  if as_owner test -d "$root/$top" -a ! -f "$root/$top/CMakeCache.txt" &&
    [ -n "$(as_owner ls -A -- "$root/$top")" ]; then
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
