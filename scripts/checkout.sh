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
# parents, as `started`, and those of them in the script's own session, as
# `nearby`. Root acting for another user also follows the owner's processes
# into the sessions of their own that they run in (below), to those there
# whose parent has gone, as `owners`: a signal from root's terminal does not
# reach them. An owner's session once found is kept while anything is left in
# it, so that a later call finds what remains after the process that led
# there has ended. Each session is taken in once, so that the time and memory
# of a call grow with the number of processes, not with its square.
# Processes that have ended but are not yet reaped are left out.
declare -A owner_sessions=()
find_started() {
  local stat line pid sid own_sid p more
  local -a fields queue
  local -A children=() members=() session=() seen=() taken=()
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
  started=() nearby=() owners=()
  seen[$$]=1
  more=${children[$$]:-}
  for sid in "${!owner_sessions[@]}"; do
    if [ -n "${members[$sid]:-}" ]; then
      more+=${members[$sid]}
      taken[$sid]=1
    else
      unset "owner_sessions[$sid]"
    fi
  done
  while [ -n "$more" ]; do
    queue=()
    for p in $more; do
      [ -z "${seen[$p]:-}" ] || continue
      seen[$p]=1
      started+=("$p")
      queue+=("$p")
      sid=${session[$p]}
      if [ "$sid" = "$own_sid" ]; then
        nearby+=("$p")
      # Root's own processes in a session of their own (apt runs dpkg so)
      # are not the owner's.
      elif [ "${for_other_owner:-0}" = 1 ] && [ ! -O "/proc/$p" ]; then
        owners+=("$p")
        owner_sessions[$sid]=1
      fi
    done
    more=
    for p in "${queue[@]}"; do
      more+=${children[$p]:-}
      sid=${session[$p]}
      if [ -n "${owner_sessions[$sid]:-}" ] && [ -z "${taken[$sid]:-}" ]; then
        more+=${members[$sid]}
        taken[$sid]=1
      fi
    done
  done
}

# Sends SIGNAL to the processes given, if any, as far as it may.
signal_all() {
  local signal=$1
  shift
  [ $# -eq 0 ] || kill -"$signal" "$@" 2>/dev/null || true
}

# The time in microseconds.
microseconds() {
  echo "${EPOCHREALTIME/[.,]/}"
}

# A long step runs in the background while the script waits for it, so that a
# signal is handled at once rather than when the step ends. An interrupt,
# which Ctrl-C sends to every process of the run in the terminal's session,
# is passed on to the owner's part, which runs in a session of its own
# (below), and lets what runs end (apt notes it and returns as if done); then
# the script ends with 130. A hangup of the terminal, which may come to the
# script alone, is passed on to the processes that the script started in its
# session and to the owner's part, and ends it with 129. A termination, which
# may come to the script alone, is passed on to every process that the script
# started, and theirs, and ends it with 143. What is left of the owner's part
# five seconds later (a process stopped, say, or blocked on a pipe or a FIFO)
# is killed. Nothing after the step runs, and the script's own clean-up (its
# EXIT trap) comes once what it started has ended.
on_signal() {
  local deadline _
  find_started
  case "$1" in
    TERM) signal_all TERM "${started[@]}" ;;
    HUP) signal_all HUP "${nearby[@]}" "${owners[@]}" ;;
    *) signal_all "$1" "${owners[@]}" ;;
  esac
  deadline=$(($(microseconds) + 5000000))
  while [ ${#owners[@]} -gt 0 ] && [ "$(microseconds)" -lt "$deadline" ]; do
    sleep 0.1
    find_started
  done
  for _ in {1..20}; do
    [ ${#owners[@]} -gt 0 ] || break
    signal_all KILL "${owners[@]}"
    sleep 0.1
    find_started
  done
  wait
  exit "$2"
}
trap 'on_signal INT 130' INT
trap 'on_signal HUP 129' HUP
trap 'on_signal TERM 143' TERM

# Runs COMMAND (a program or a function) as a long step. A command started in
# the background would ignore Ctrl-C; the subshell gives it back. The
# subshell outlives a hangup or a termination sent to the whole process group
# until COMMAND ends, so that the script still finds, through it, what
# COMMAND started in a session of its own.
step() {
  {
    trap - INT QUIT
    trap : HUP TERM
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

# Fails, with one line that names PATH, when a user other than root and the
# checkout's owner may change it: when it belongs to another user, or may be
# written by every user (but for a sticky folder of root's, such as the
# system's temporary folder), or by a group with other members, or carries
# an access control list. A link is refused as one: its own mode means
# nothing, and where it leads is not judged (git puts files there).
refuse_if_others_can_change() {
  local uid gid mode name member kind=file or_as_owner=
  local doing="could change what root runs from the checkout $root: move the checkout into folders that only root or its owner can change, or run $me as"
  [ ! -d "$1" ] || kind=folder
  if [ -L "$1" ]; then
    [ "$checkout_uid" = 0 ] || or_as_owner=", or run $me as $(user_name "$checkout_uid")"
    fail "the $kind $1 is a link, and root refuses links among the scripts it runs: put the $kind itself there in place of the link$or_as_owner"
  fi
  read -r uid gid mode < <(stat -c '%u %g %a' -- "$1") || fail "cannot read $1"
  mode=$((8#$mode))
  name=$(user_name "$uid")
  if [ "$uid" != 0 ] && [ "$uid" != "$checkout_uid" ]; then
    fail "the $kind $1 belongs to $name, who $doing $name"
  elif [ "$kind" = folder ] && [ "$uid" = 0 ] && ((mode & 8#1000)); then
    return 0
  elif ((mode & 8#2)); then
    fail "the $kind $1 ($name's) can be written by every user, who $doing a user other than root"
  elif ((mode & 8#20)) && member=$(other_group_member "$gid"); then
    fail "the $kind $1 ($name's) can be written by its group $(getent group "$gid" | cut -d: -f1 || echo "$gid"), whose member $member $doing $member"
  elif [[ "$(ls -ld -- "$1")" == ??????????+* ]]; then
    fail "the $kind $1 ($name's) carries an access control list, which may let other users change it; they $doing one of them"
  fi
}

# Root works in a checkout only when nobody but root and the checkout's owner
# can change what root runs from it: each step goes through its path again,
# so whoever may change a folder on that path could put a tree of their own
# in its place while root runs. So the checkout's folder, every one above it,
# and the scripts that root itself reads and runs there pass the test above,
# before anything runs.
refuse_swappable_checkout() {
  local path=$root
  while :; do
    refuse_if_others_can_change "$path"
    [ "$path" != / ] || break
    path=${path%/*}
    path=${path:-/}
  done
  for path in "${me%/*}" "$me" scripts scripts/args.sh scripts/checkout.sh scripts/install-deps \
    scripts/test-fresh-root; do
    refuse_if_others_can_change "$root/$path"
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
  [ "$for_other_owner" = 1 ] && [ ${#owner_command[@]} -eq 0 ] || return 0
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
    ! as_owner test -w "$TMPDIR" -a -x "$TMPDIR"; then
    settings=(-u TMPDIR "${settings[@]}")
  fi
  owner_command+=(env "${settings[@]}")
}

# The owner's part gets no descriptor that reads root's terminal: what would
# read it reads /dev/null, and what would write to it writes through a
# descriptor opened anew for writing alone. Its processes may be killed on a
# signal (on_signal): the shell's own note of that ("Killed ...") is left out;
# the command's standard error is not.
as_owner() {
  [ ${#owner_command[@]} -gt 0 ] || {
    "$@"
    return
  }
  {
    (
      [ ! -t 0 ] || exec </dev/null
      [ ! -t 1 ] || exec >/proc/self/fd/1
      [ ! -t 2 ] || exec 2>/proc/self/fd/2
      exec "${owner_command[@]}" "$@"
    ) 2>&3 3>&-
  } 3>&2 2>/dev/null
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
