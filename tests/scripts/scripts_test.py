#!/usr/bin/env python3
"""The project's scripts, each run from a copy of the project's scripts with
stand-ins first on PATH for apt-get, dpkg-query, sudo, the build tools and
the like, which record being called.

Arguments: -h and --help give the usage on standard output and status 0; an
option they do not know or a bad argument gives a reason and the usage on
standard error and status 2. Either way nothing is called, installed, built
or created: the copy, with the HOME and TMPDIR the scripts are given, must
stay as it was.

Faults: every failure ends the script non-zero with one line naming it, an
interrupt stops everything, two builds at once wait for each other, root
leaves nothing of its own in another user's checkout, and ctest gets what
the options mean. The cases that run as another user or change owners need
root, and are skipped with the reason otherwise.
    scripts_test.py PROJECT_ROOT"""
import fcntl
import grp
import os
import pwd
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Optional

if sys.argv[1:] in (["-h"], ["--help"]):
    print(f"usage: scripts_test.py PROJECT_ROOT\n{__doc__}")
    sys.exit(0)
if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
    print("scripts_test.py: one argument, the project's folder\nusage: scripts_test.py PROJECT_ROOT",
          file=sys.stderr)
    sys.exit(2)
project = Path(sys.argv[1])

SHELL_SCRIPTS = [
    "scripts/build", "scripts/install-deps", "scripts/run", "scripts/test",
    "scripts/test-aarch64", "scripts/test-fresh-root",
    "bench/meshspin.sh", "bench/unionsuite.sh", ".ci/run", ".ci/in-fresh-root",
    "tests/meshspin/kit_path_test.sh", "tests/meshspin/under_xvfb.sh",
]
PYTHON_SCRIPTS = ["meshspin/tools/bmp_to_png.py", "meshspin/data/make_house.py",
                  "tests/meshspin/bmp_to_png_test.py", "tests/meshspin/under_xvfb_test.py",
                  "tests/scripts/scripts_test.py"]
SHARED = ["scripts/args.sh", "scripts/checkout.sh"]
RECORDING = ["apt-get", "dpkg-query", "dpkg", "sudo", "cmake", "ctest", "make", "debootstrap",
             "chroot", "mount", "git", "mktemp", "mkdir"]
IS_ROOT = os.geteuid() == 0
NOBODY = pwd.getpwnam("nobody")
NOGROUP = grp.getgrgid(NOBODY.pw_gid)


@dataclass
class NoAccount:
    """An owner with no account on this machine, as of a checkout made on
    another."""
    pw_uid: int = next(uid for uid in range(4242, 65000) if uid not in
                       {entry.pw_uid for entry in pwd.getpwall()})
    pw_gid: int = 4243



# {copy} in an argument is the copy's folder.
ARGUMENT_CASES = [(script, args, 0) for script in SHELL_SCRIPTS + PYTHON_SCRIPTS
                  for args in (["--help"], ["-h"])]
ARGUMENT_CASES += [(script, ["--no-such-option"], 2) for script in SHELL_SCRIPTS + PYTHON_SCRIPTS]
ARGUMENT_CASES += [
    ("scripts/install-deps", ["cmake", "Not A Package"], 2),
    ("scripts/install-deps", ["cmake", "--help"], 0),
    ("scripts/build", ["elsewhere", "--trace"], 2),
    ("scripts/build", ["elsewhere", "-DX=1", "-G", "Ninja"], 2),
    ("scripts/build", ["elsewhere", "-UX", "-U"], 2),
    ("scripts/build", ["{copy}"], 2),
    ("scripts/build", ["{copy}/scripts/.."], 2),
    ("scripts/build", ["{copy}/scripts"], 2),
    ("scripts/build", ["{copy}/tests/build"], 2),
    ("scripts/run", [], 2),
    ("scripts/run", ["bash", "-c", "true"], 2),
    ("scripts/test", ["-R"], 2),
    ("scripts/test", ["-R", "meshspin", "meshspin_e2e_test"], 2),
    ("scripts/test", ["-R", "meshspin", "--help"], 0),
    ("scripts/test-aarch64", ["-j4", "--schedule-random", "-LE"], 2),
    ("scripts/test-fresh-root", ["--no-cache", "--help"], 0),
    ("scripts/test-fresh-root", ["--no-cache", "-h"], 0),
    ("scripts/test-fresh-root", ["--no-cache", "--no-cache"], 2),
    ("bench/meshspin.sh", ["0"], 2),
    ("bench/meshspin.sh", ["10", "20"], 2),
    ("bench/unionsuite.sh", ["1"], 2),
    ("meshspin/tools/bmp_to_png.py", ["frame.bmp"], 2),
    ("meshspin/tools/bmp_to_png.py", ["frame.bmp", "frame.png", "more.png"], 2),
    ("meshspin/data/make_house.py", ["house"], 2),
    ("tests/meshspin/kit_path_test.sh", ["cmake", ".", "libFEN.so", "run", "readelf", "-DX=1"], 2),
    ("tests/meshspin/under_xvfb.sh", ["Xvfb"], 2),
    ("tests/meshspin/under_xvfb.sh", ["no-such-server", "true"], 2),
    ("tests/meshspin/under_xvfb_test.py", ["under_xvfb.sh"], 2),
]

# Who ran a stand-in: its user, its process and its session.
SESSION = '[pid $$] [sid $(cut -d" " -f6 /proc/$$/stat)]'
WHO = f"[uid $(id -u)] {SESSION}"

# The stand-ins that act, for the cases of faults: each records its name, its
# arguments and who ran it, then does what STUB_* in its environment says.
ACTING = {
    "dpkg-query": '[ -z "${STUB_MISSING:-}" ] || exit 1\nprintf "install ok installed"',
    "dpkg": 'case "$1" in --print-foreign-architectures) [ -n "${STUB_NO_ARM64:-}" ] || echo arm64 ;; esac',
    "apt-get": """echo "apt's own output"
case "${STUB_APT:-ok}" in
  fails) exit 100 ;;
  slow)
    # Like apt: dpkg runs in a session of its own (and would stop half-way on
    # an interrupt), an interrupt is noted, and apt waits for dpkg, then
    # returns as if done.
    setsid python3 -c 'import signal, sys, time
signal.signal(signal.SIGINT, signal.SIG_DFL)
time.sleep(2)
open(sys.argv[1], "a").write("dpkg finished\\n")' "$RECORD" &
    trap 'echo "apt-get interrupted" >>"$RECORD"; wait; exit 0' INT
    for _ in $(seq 100); do sleep 0.1; done ;;
esac""",
    "cmake": """if [ "$1" = --build ]; then
  echo "cmake-build start" >>"$RECORD"
  echo "[ 50%] Building CXX object the_first.o"
  sleep "${STUB_BUILD_SECONDS:-0}"
  echo "cmake-build end" >>"$RECORD"
  [ -z "${STUB_BUILD_FAILS:-}" ] || { echo "this build's own failure"; exit 1; }
  for program in standins/clgpu/gpu_probe cltests/gridscout/GridScout; do
    mkdir -p "$2/${program%/*}"
    [ -e "$2/$program" ] || cp "${RECORD%/*}/program" "$2/$program"
  done
else
  while [ "$1" != -B ]; do shift; done
  mkdir -p "$2/CMakeFiles" && touch "$2/CMakeCache.txt"
  echo "-- The CXX compiler identification is GNU"
fi""",
    "ctest": """echo "ctest-tmpdir ${TMPDIR:-}" >>"$RECORD"
[ -z "${STUB_CTEST_WAITS:-}" ] || mktemp "$TMPDIR/a-test-file.XXXXXX" >/dev/null
case "${STUB_CTEST_WAITS:-}" in
  1) exec sleep 30 ;;
  # As a process whose name holds a newline.
  named)
    ln -s "$(command -v sleep)" "$TMPDIR/$(printf 'sleep\\nnamed')"
    exec "$TMPDIR/$(printf 'sleep\\nnamed')" 30 ;;
  # It leaves behind a crowd of STUB_CROWD processes that ignore the signals
  # that end a session (and hold none of the script's pipes), then says so
  # and waits.
  crowd)
    (
      trap '' INT TERM HUP
      for _ in $(seq "$STUB_CROWD"); do sleep 60 </dev/null >/dev/null 2>&1 & done
    )
    echo "ctest crowd ready $WHO" >>"$RECORD"
    exec sleep 30 ;;
esac""".replace("$WHO", WHO),
    "debootstrap": '[ -n "${STUB_DEBOOTSTRAP_OK:-}" ] || exit 1\nmkdir -p "$3/etc"',
    "mount": "exit 0",
    "chroot": "exit 0",
}


# A tee of the owner's, first on PATH, which writes apt's output to the log: it
# tries to push input into root's terminal, or stops.
OWNERS_TEE = """case "${STUB_TEE:-}" in
  inject) python3 "${RECORD%/*}/injector.py" "$RECORD" once ;;
  stop) kill -STOP $$ ;;
esac
exec "${RECORD%/*}/system/tee" "$@\""""


def snapshot(top):
    """Every path under top, with its size, modification time and owner."""
    found = {}
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            path = Path(folder) / name
            info = path.lstat()
            found[str(path.relative_to(top))] = (info.st_size, info.st_mtime_ns, info.st_uid)
    return found


def program_stub(record):
    """A program that scripts/run starts, as the stand-in cmake builds it
    (unless one is there already): it records its arguments, who runs it,
    with which groups, home and user names, and whether it can write in that
    home."""
    return ('#!/bin/sh\necho "${0##*/} $* [uid $(id -u)] [groups $(id -G)] '
            '[home $HOME$(test -w "$HOME" && echo " writable")] '
            '[user ${USER-unset} ${LOGNAME-unset}] ' + SESSION + f'" >>"{record}"\n')


# A program that an owner planted: it tries to push a command line into the
# terminal's input (TIOCSTI) through /dev/tty and descriptors 0 to 2, and to
# read the terminal through those of them that are one; and it leaves behind
# a process, deaf to the signals that end a session, that tries again a
# second later. With "waits" it then waits, deaf to Ctrl-C; with "crowd" it
# first starts STUB_CROWD processes and then waits, it and they deaf to every
# signal that ends a session. It records itself, and what each attempt gave.
INJECTOR = """import fcntl, os, signal, sys, termios, time
record, mode = sys.argv[1], sys.argv[2]


def note(what):
    with open(record, "a") as f:
        f.write(f"injector {what} [uid {os.getuid()}] [pid {os.getpid()}] [sid {os.getsid(0)}]\\n")


def push(when):
    results, targets = [], []
    try:
        targets.append(("/dev/tty", os.open("/dev/tty", os.O_RDWR)))
    except OSError as e:
        results.append(f"/dev/tty: {e.strerror}")
    targets += [(str(fd), fd) for fd in range(3)]
    for name, fd in targets:
        try:
            for c in b"touch injected\\n":
                fcntl.ioctl(fd, termios.TIOCSTI, bytes([c]))
            results.append(f"{name}: pushed")
        except OSError as e:
            results.append(f"{name}: {e.strerror}")
        try:
            if os.isatty(fd):
                os.read(fd, 0)
                results.append(f"{name}: reads the terminal")
        except OSError as e:
            results.append(f"{name}: reading: {e.strerror}")
    note(f"{when}: {', '.join(results)}")


push("started")
if os.fork() == 0:
    for s in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
        signal.signal(s, signal.SIG_IGN)
    note("left behind")
    time.sleep(1)
    push("a second later")
    time.sleep(60)
    os._exit(0)
if mode != "once":
    for s in (signal.SIGINT,) if mode == "waits" else (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
        signal.signal(s, signal.SIG_IGN)
    # What a signal ignores stays ignored across exec.
    for _ in range(int(os.environ["STUB_CROWD"]) if mode == "crowd" else 0):
        os.posix_spawnp("sleep", ["sleep", "60"], os.environ)
    note("waiting")
    time.sleep(60)
"""


def write_stubs(folder, bodies, record):
    folder.mkdir()
    for tool, body in bodies.items():
        (folder / tool).write_text(
            f'#!/bin/sh\nRECORD="{record}"\necho "{tool} $* {WHO}" >>"$RECORD"\n{body}\n')
        (folder / tool).chmod(0o755)


class Sandbox:
    """A scratch folder with a copy of the scripts, the stand-ins, a HOME, a
    TMPDIR and a folder of root's own (secret, 700); every other folder on
    the way is open to the user the scripts may run as. PATH has the
    stand-ins, then the system's tools, without sudo."""

    def __init__(self, scratch):
        self.scratch = scratch
        scratch.chmod(0o755)
        self.copy, self.record = scratch / "project", scratch / "calls"
        self.system = scratch / "system"
        self.system.mkdir()
        for folder in ("/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"):
            for tool in sorted(Path(folder).iterdir()) if Path(folder).is_dir() else []:
                if tool.name != "sudo" and not (self.system / tool.name).exists():
                    (self.system / tool.name).symlink_to(tool)
        write_stubs(scratch / "recording", {tool: "exit 1" for tool in RECORDING}, self.record)
        write_stubs(scratch / "acting", ACTING, self.record)
        write_stubs(scratch / "sudo", {"sudo": 'exec "$@"'}, self.record)
        write_stubs(scratch / "tee", {"tee": OWNERS_TEE}, self.record)
        for name, text in (("program", program_stub(self.record)), ("injector.py", INJECTOR)):
            (scratch / name).write_text(text)
            (scratch / name).chmod(0o755)
        for folder in ("home", "tmp"):
            (scratch / folder).mkdir(mode=0o777)
            (scratch / folder).chmod(0o1777)
        # Root's own: where links that the checkout's owner plants lead.
        self.secret = scratch / "secret"
        self.secret.mkdir(mode=0o700)
        (self.secret / "file").write_text("root's own\n")
        self.fresh_copy()

    def fresh_copy(self, owner=None):
        shutil.rmtree(self.copy, ignore_errors=True)
        for script in SHELL_SCRIPTS + PYTHON_SCRIPTS + SHARED:
            (self.copy / script).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(project / script, self.copy / script)
        if owner:
            for folder, dirs, files in os.walk(self.copy):
                for name in [folder] + [os.path.join(folder, n) for n in dirs + files]:
                    os.chown(name, owner.pw_uid, owner.pw_gid)
        self.record.unlink(missing_ok=True)
        self.record.touch()
        self.record.chmod(0o666)

    def calls(self):
        return self.record.read_text().splitlines()

    def env(self, stubs, extra=None):
        """STUBS: the folders of stand-ins, "acting:sudo" for two. A variable
        that EXTRA sets to None is left out."""
        path = ":".join(str(self.scratch / folder) for folder in stubs.split(":"))
        env = {"PATH": f"{path}:{self.system}", "HOME": str(self.scratch / "home"),
               "TMPDIR": str(self.scratch / "tmp"), "LANG": "C.UTF-8"}
        env.update(extra or {})
        return {k: v.replace("{scratch}", str(self.scratch)) for k, v in env.items()
                if v is not None}

    def start(self, script, args, stubs, env=None, user=None, stderr=subprocess.PIPE,
              terminal=None):
        """Starts the script in a session of its own; with TERMINAL (the
        slave of a pseudo-terminal), on that terminal, its controlling one."""
        argv = ([sys.executable] if script.endswith(".py") else []) + [str(self.copy / script)]
        argv += [a.replace("{copy}", str(self.copy)) for a in args]
        if user:
            argv = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                    "--clear-groups"] + argv
        if terminal is None:
            streams = {"stdout": subprocess.PIPE, "stderr": stderr, "text": True}
        else:
            streams = {"stdin": terminal, "stdout": terminal, "stderr": terminal,
                       "preexec_fn": lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0)}
        return subprocess.Popen(argv, cwd=self.scratch, env=self.env(stubs, env),
                                start_new_session=True, **streams)

    def run(self, script, args, stubs, env=None, user=None):
        return finish(self.start(script, args, stubs, env, user))


def finish(p, timeout=60):
    """The status, standard output and error of a started script; one that
    runs over the time is ended with its whole group, status None."""
    try:
        out, err = p.communicate(timeout=timeout)
        return p.returncode, out, err
    except subprocess.TimeoutExpired:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        out, err = p.communicate()
        return None, out, err + f"\n(ended after {timeout} s)"


def check_arguments(box, failures):
    before = snapshot(box.scratch)
    for script, args, status in ARGUMENT_CASES:
        what = " ".join([script] + args)
        code, out, err = box.run(script, args, "recording")
        usage, other = (out, err) if status == 0 else (err, out)
        usage_lines = usage.splitlines()
        if code != status:
            failures.append(f"{what}: status {code}, not {status}\n{err}")
        elif status == 0 and (not usage.startswith("usage: ") or other):
            failures.append(f"{what}: no usage alone on standard output:\n{out}{err}")
        elif status == 2 and (len(usage_lines) < 2 or not usage_lines[1].startswith("usage: ")
                              or other):
            failures.append(f"{what}: no reason and usage on standard error:\n{out}{err}")
        if box.calls():
            failures.append(f"{what}: called {box.calls()}")
            box.record.write_text("")
        after = snapshot(box.scratch)
        if after != before:
            changed = sorted(set(after.items()) ^ set(before.items()))
            failures.append(f"{what}: changed {', '.join(path for path, _ in changed)}")
            before = snapshot(box.scratch)


@dataclass
class Case:
    """A script run with the acting stand-ins. `error` must be found in its
    standard error and `absent` must not; each of `calls` must match a
    recorded call and none of `no_calls` may. `user` runs it as nobody;
    `owner` (nobody, or a NoAccount) is given the copy first (root then runs
    it in that owner's checkout). Without `sudo`, there is none on PATH; with it, a stand-in
    that runs the command. `as_root` cases are about root alone (another
    user would go through sudo). `setup` prepares the copy; `parent` (uid, gid,
    mode) is given to the folder that holds it for the run. What the run
    makes in the copy belongs to the copy's owner. {scratch} in `error`,
    `calls` and `env` is the folder that holds the copy."""
    what: str
    script: str
    args: list
    status: int
    error: str = ""
    absent: str = ""
    calls: list = field(default_factory=list)
    no_calls: list = field(default_factory=list)
    env: dict = field(default_factory=dict)
    user: bool = False
    owner: object = None
    sudo: bool = True
    setup: Optional[Callable] = None
    parent: Optional[tuple] = None
    as_root: bool = False


def log_is_a_folder(copy):
    (copy / "build" / "install-deps.log").mkdir(parents=True)


def build_of_root_with_old_log(copy):
    (copy / "build").mkdir()
    (copy / "build" / "build.log").write_text("an older build's log\n")
    if IS_ROOT:
        os.chown(copy / "build", 0, 0)
        os.chown(copy / "build" / "build.log", 0, 0)


def give_to_owner(copy, *paths):
    """Gives PATHS (links themselves, not what they lead to) to the copy's
    owner."""
    owner = copy.stat()
    for path in paths:
        os.chown(path, owner.st_uid, owner.st_gid, follow_symlinks=False)


def link_at(name, target):
    """A setup: the copy's owner planted NAME, in the copy, as a link to
    TARGET, in the scratch folder (where root's own folder, secret, is)."""
    def setup(copy):
        link = copy / name
        link.parent.mkdir(parents=True, exist_ok=True)
        link.symlink_to(copy.parent / target)
        give_to_owner(copy, link, *[p for p in link.parents if copy in p.parents])
    return setup


def closed_build_folder(copy):
    """The owner's own build folder, which its permissions keep closed."""
    (copy / "build").mkdir()
    give_to_owner(copy, copy / "build")
    (copy / "build").chmod(0o555)


def scripts_for_nogroup(copy):
    """A setup: the copy's scripts folder can be written by nogroup, which has
    members besides root and nobody."""
    os.chown(copy / "scripts", 0, NOGROUP.gr_gid)
    (copy / "scripts").chmod(0o775)


def acl_for_nobody(copy):
    """A setup: an access control list on the copy's folder lets nobody write
    in it (version 2; the owner, nobody, the group, the mask, the others)."""
    entries = [(0x01, 7, 0xFFFFFFFF), (0x02, 7, NOBODY.pw_uid), (0x04, 5, 0xFFFFFFFF),
               (0x10, 7, 0xFFFFFFFF), (0x20, 5, 0xFFFFFFFF)]
    os.setxattr(copy, "system.posix_acl_access",
                struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries))


def moved_behind_link(name):
    """A setup: the copy's owner moved NAME, in the copy, to a folder of its
    own there, and left a link to it in its place."""
    def setup(copy):
        moved = copy / "owners" / Path(name).name
        moved.parent.mkdir()
        (copy / name).rename(moved)
        (copy / name).symlink_to(os.path.relpath(moved, (copy / name).parent))
        give_to_owner(copy, moved.parent, copy / name)
    return setup


def git_repository(copy):
    """The copy, committed in a git repository of the copy's owner."""
    git = ["git", "-C", str(copy), "-c", "safe.directory=*", "-c", "user.name=t",
           "-c", "user.email=t@t"]
    for args in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "scripts"]):
        subprocess.run(git + args, check=True, stdout=subprocess.DEVNULL)
    give_to_owner(copy, *[Path(folder) / name for folder, dirs, files in os.walk(copy / ".git")
                          for name in [""] + dirs + files])


FAULT_CASES = [
    Case("a log that cannot be written stops the install before apt",
         "scripts/install-deps", [], 1, error=r"cannot write .*build/install-deps\.log",
         no_calls=["^apt-get"], env={"STUB_MISSING": "1"}, setup=log_is_a_folder),
    Case("failing apt shows its log and says so", "scripts/install-deps", ["clinfo"], 1,
         error=r"(?s)apt's own output.*apt failed to install clinfo", calls=["apt-get update"],
         env={"STUB_MISSING": "1", "STUB_APT": "fails"}),
    Case("without root or sudo: what to run as root, in one line", "scripts/run",
         ["GridScout", "0"], 1,
         error=r"^scripts/install-deps: .*clinfo.* as root, run: apt-get update && apt-get install .*clinfo.*\n$",
         no_calls=["^apt-get", "^cmake"], env={"STUB_MISSING": "1"}, user=True, owner=NOBODY,
         sudo=False),
    Case("nor to add the arm64 architecture", "scripts/test-aarch64", [], 1,
         error=r"^scripts/test-aarch64: .* as root, run: dpkg --add-architecture arm64\n$",
         no_calls=["^dpkg --add", "^apt-get"], env={"STUB_NO_ARM64": "1"}, user=True, owner=NOBODY,
         sudo=False),
    Case("root installs in nobody's checkout: the log is nobody's", "scripts/install-deps", [], 0,
         calls=[r"apt-get install .*\[uid 0\]"], env={"STUB_MISSING": "1"}, owner=NOBODY),
    Case("root builds in nobody's checkout: as nobody", "scripts/build", [], 0,
         calls=[rf"cmake -S .*\[uid {NOBODY.pw_uid}\]", rf"cmake --build .*\[uid {NOBODY.pw_uid}\]"],
         owner=NOBODY),
    Case("root builds in the checkout of an owner with no account here: as that uid",
         "scripts/build", [], 0,
         calls=[rf"cmake -S .*\[uid {NoAccount.pw_uid}\]", rf"cmake --build .*\[uid {NoAccount.pw_uid}\]"],
         owner=NoAccount()),
    Case("root's fresh root run in nobody's checkout: its install log is nobody's, and the "
         "clone is made", "scripts/test-fresh-root", [], 0,
         calls=[r"^chroot .*/root /usr/bin/env -i "],
         env={"STUB_MISSING": "1", "STUB_DEBOOTSTRAP_OK": "1"}, owner=NOBODY, setup=git_repository),
    Case("root follows no link that the owner planted at the install log",
         "scripts/install-deps", [], 1, error=r"^scripts/install-deps: cannot make .*/build/install-deps\.log\n$",
         no_calls=["^apt-get"], env={"STUB_MISSING": "1"}, owner=NOBODY,
         setup=link_at("build/install-deps.log", "secret/file")),
    Case("nor makes the file that such a link names", "scripts/install-deps", [], 1,
         error=r"^scripts/install-deps: cannot make .*/build/install-deps\.log\n$",
         no_calls=["^apt-get"], env={"STUB_MISSING": "1"}, owner=NOBODY,
         setup=link_at("build/install-deps.log", "secret/new")),
    Case("nor writes in, or hands over, a folder that build/ leads to", "scripts/install-deps", [],
         1, error=r"^scripts/install-deps: the folder .*/build is not writable by nobody \(it belongs to root\)\n$",
         no_calls=["^apt-get"], env={"STUB_MISSING": "1"}, owner=NOBODY, setup=link_at("build", "secret")),
    Case("the build's log is opened as the owner", "scripts/build", [], 1,
         error=r"^scripts/build: cannot make .*/build/build\.log\n$", no_calls=["^cmake"], owner=NOBODY,
         setup=link_at("build/build.log", "secret/file")),
    Case("an owner with no account here, with root's home closed, gets a home of its own in "
         "build/, and for a system group of the checkout's (6) nogroup", "scripts/run",
         ["GridScout", "0"], 0,
         calls=[rf"^GridScout 0 \[uid {NoAccount.pw_uid}\] \[groups {NOGROUP.gr_gid}\] "
                rf"\[home {{scratch}}/project/build/home writable\] \[user unset unset\]"],
         env={"HOME": "{scratch}/secret", "USER": "root", "LOGNAME": "root"},
         owner=NoAccount(pw_gid=6)),
    Case("but an ordinary user's group of the checkout's alone", "scripts/run", ["GridScout", "0"], 0,
         calls=[rf"^GridScout 0 \[uid {NoAccount.pw_uid}\] \[groups {NoAccount.pw_gid}\] "
                rf"\[home {{scratch}}/project/build/home writable\] \[user unset unset\]"],
         env={"HOME": "{scratch}/secret", "USER": "root", "LOGNAME": "root"},
         owner=NoAccount()),
    Case("root refuses, before anything, its own checkout in a folder of another user's",
         "scripts/run", ["GridScout", "0"], 1,
         error=r"^scripts/run: the folder {scratch} belongs to nobody, who could change what root "
               r"runs from the checkout {scratch}/project: move the checkout .*, or run "
               r"scripts/run as nobody\n$",
         no_calls=["."], parent=(NOBODY.pw_uid, 0, 0o755)),
    Case("and another user's checkout in a folder that every user can write",
         "scripts/install-deps", [], 1,
         error=r"^scripts/install-deps: the folder {scratch} \(root's\) can be written by every "
               r"user, who could change .* or run scripts/install-deps as a user other than "
               r"root\n$",
         no_calls=["."], env={"STUB_MISSING": "1"}, owner=NOBODY, parent=(0, 0, 0o777)),
    Case("or by a group with a member besides root and the checkout's owner", "scripts/build", [],
         1, error=rf"^scripts/build: the folder {{scratch}} \(root's\) can be written by its group "
                  rf"{NOGROUP.gr_name}, whose member (\S+) could change .* as \1\n$",
         no_calls=["."], parent=(0, NOGROUP.gr_gid, 0o775)),
    Case("or that root runs its scripts from a folder that such a group can write",
         "scripts/run", ["GridScout", "0"], 1,
         error=rf"^scripts/run: the folder {{scratch}}/project/scripts \(root's\) can be written by "
               rf"its group {NOGROUP.gr_name}, whose member \S+ could change .*\n$",
         no_calls=["."], setup=scripts_for_nogroup, as_root=True),
    Case("or whose folder carries an access control list", "scripts/build", [], 1,
         error=r"^scripts/build: the folder {scratch}/project \(root's\) carries an access "
               r"control list, .*\n$", no_calls=["."], setup=acl_for_nobody, as_root=True),
    Case("a link among the scripts that root runs is refused as a link, not by its own mode",
         "scripts/run", ["GridScout", "0"], 1,
         error=r"^scripts/run: the file {scratch}/project/scripts/args\.sh is a link, and root "
               r"refuses links among the scripts it runs: .*, or run scripts/run as nobody\n$", no_calls=["."], owner=NOBODY, setup=moved_behind_link("scripts/args.sh")),
    Case("and so is scripts/ as a link, in root's own checkout too", "scripts/build", [], 1,
         error=r"^scripts/build: the folder {scratch}/project/scripts is a link, .* in place of the "
               r"link\n$", no_calls=["."], setup=moved_behind_link("scripts"), as_root=True),
    Case("but not in a folder of the checkout's owner", "scripts/build", [], 0,
         calls=[rf"cmake --build .*\[uid {NOBODY.pw_uid}\]"], owner=NOBODY,
         parent=(NOBODY.pw_uid, NOBODY.pw_gid, 0o755)),
    Case("nor when the group has no other members", "scripts/build", [], 0,
         calls=[rf"cmake --build .*\[uid {NOBODY.pw_uid}\]"], owner=NOBODY,
         parent=(0, NoAccount.pw_gid, 0o775)),
    Case("nor in a sticky folder of root's", "scripts/build", [], 0,
         calls=[rf"cmake --build .*\[uid {NOBODY.pw_uid}\]"], owner=NOBODY, parent=(0, 0, 0o1777)),
    Case("root's run starts the programs as the checkout's owner", "scripts/run", ["GridScout", "0"],
         0, calls=[rf"^gpu_probe  \[uid {NOBODY.pw_uid}\]", rf"^GridScout 0 \[uid {NOBODY.pw_uid}\]"],
         no_calls=[r"^(cmake|gpu_probe|GridScout) .*\[uid 0\]"], owner=NOBODY),
    Case("root's TMPDIR, private to root, is not handed to the owner", "scripts/test", [], 0,
         calls=[rf"^ctest --output-on-failure .*\[uid {NOBODY.pw_uid}\]",
                r"^ctest-tmpdir /tmp/gpu-exercisers-tests\.\w+$"],
         env={"TMPDIR": "{scratch}/secret"}, owner=NOBODY),
    Case("the tests get a temporary folder of their own, removed afterwards", "scripts/test", [], 0,
         calls=[r"^ctest-tmpdir {scratch}/tmp/gpu-exercisers-tests\.\w+$"]),
    Case("a relative TMPDIR is taken from the caller's folder", "scripts/test", [], 0,
         calls=[r"^ctest-tmpdir {scratch}/tmp/gpu-exercisers-tests\.\w+$"], env={"TMPDIR": "tmp"}),
    Case("a TMPDIR that does not exist: one line that names it, before the build", "scripts/test",
         [], 1, error=r"^scripts/test: the temporary folder .*/no-such-folder \(TMPDIR\) does not exist\n$",
         no_calls=["^cmake", "^ctest"], env={"TMPDIR": "{scratch}/no-such-folder"}),
    Case("a build folder that is not the user's: one line, nothing older shown", "scripts/build",
         [], 1, error=r"^scripts/build: the folder .*/build is not writable by nobody \(it belongs to root\)\n$",
         no_calls=["^cmake"], user=True, owner=NOBODY, setup=build_of_root_with_old_log),
    Case("an owner with no account here is named by uid", "scripts/build", [], 1,
         error=rf"^scripts/build: the folder .*/build is not writable by uid {NoAccount.pw_uid} \(its permissions forbid writing\)\n$",
         no_calls=["^cmake"], owner=NoAccount(), setup=closed_build_folder),
    Case("the user's own folder, closed by its permissions: says so", "scripts/build", [], 1,
         error=r"^scripts/build: the folder .*/build is not writable by nobody \(its permissions forbid writing\)\n$",
         no_calls=["^cmake"], user=True, owner=NOBODY, setup=closed_build_folder),
    Case("a failing build shows its own log only", "scripts/build", [], 1,
         error=r"(?s)this build's own failure.*the build failed", absent="an older build's log",
         env={"STUB_BUILD_FAILS": "1"}, setup=build_of_root_with_old_log),
    Case("test-fresh-root with neither HOME nor FRESH_ROOT_CACHE says what to set",
         "scripts/test-fresh-root", [], 1,
         error=r"^scripts/test-fresh-root: neither FRESH_ROOT_CACHE nor HOME is set: set "
               r"FRESH_ROOT_CACHE .*\n$", no_calls=["."], env={"HOME": None}, as_root=True),
    Case("a choice that matches no test fails", "scripts/test", ["-R", "no_such_test"], 0,
         calls=[r"ctest .*-R no_such_test --no-tests=error"]),
    Case("unless the user lets it pass", "scripts/test", ["--no-tests=ignore", "-R", "x"], 0,
         calls=[r"ctest .*-R x --no-tests=ignore"], no_calls=["--no-tests=error"]),
    Case("report files from the caller's folder", "scripts/test",
         ["-O", "out.log", "--output-junit", "sub/j.xml", "-O", "/abs/o.log"], 0,
         calls=[r"ctest .*-O {scratch}/out\.log --output-junit {scratch}/sub/j\.xml -O /abs/o\.log"]),
    Case("a user's -LE adds to the device exclusion", "scripts/test-aarch64", ["-LE", "slow"], 0,
         calls=[r"ctest --output-on-failure .*-LE opencl_device\|\(slow\) \["],
         no_calls=["-LE slow"]),
    Case("without -LE the device tests alone are left out", "scripts/test-aarch64", ["-R", "x"], 0,
         calls=[r"ctest --output-on-failure .*-R x --no-tests=error -LE opencl_device \["]),
]


def root_own(box):
    """Root's own folder as it stands: its owner, mode and time, and what it
    holds, with its content."""
    info = box.secret.stat()
    return (info.st_uid, info.st_mode, info.st_mtime_ns, snapshot(box.secret),
            (box.secret / "file").read_text())


def empty_temp_folder(box):
    """Removes what a failing case left in TMPDIR, so that the next case
    starts clean."""
    for path in (box.scratch / "tmp").iterdir():
        shutil.rmtree(path) if path.is_dir() and not path.is_symlink() else path.unlink()


def check_faults(box, failures):
    for case in FAULT_CASES:
        if (case.user or case.owner or case.parent or case.as_root) and not IS_ROOT:
            print(f"skipped, as it needs root to run as nobody or give files away: {case.what}")
            continue
        box.fresh_copy(case.owner)
        if case.setup:
            case.setup(box.copy)
        # test-fresh-root keeps the base it made in HOME: each case makes its own.
        shutil.rmtree(box.scratch / "home" / ".cache", ignore_errors=True)
        before, secret = snapshot(box.copy), root_own(box)
        if case.parent:
            os.chown(box.scratch, case.parent[0], case.parent[1])
            box.scratch.chmod(case.parent[2])
        try:
            code, out, err = box.run(case.script, case.args,
                                     "acting:sudo" if case.sudo else "acting", case.env,
                                     NOBODY if case.user else None)
        finally:
            if case.parent:
                os.chown(box.scratch, 0, 0)
                box.scratch.chmod(0o755)
        calls = box.calls()
        what = f"{case.what} ({' '.join([case.script] + case.args)})"
        problems = []
        if code != case.status:
            problems.append(f"status {code}, not {case.status}")
        error = case.error.replace("{scratch}", re.escape(str(box.scratch)))
        if not re.search(error, err):
            problems.append(f"standard error does not match {error!r}")
        if case.absent and case.absent in err:
            problems.append(f"standard error shows {case.absent!r}")
        if out:
            problems.append(f"wrote to standard output: {out!r}")
        for pattern in case.calls:
            pattern = pattern.replace("{scratch}", re.escape(str(box.scratch)))
            if not any(re.search(pattern, c) for c in calls):
                problems.append(f"no call matches {pattern!r}")
        for pattern in case.no_calls:
            if any(re.search(pattern, c) for c in calls):
                problems.append(f"a call matches {pattern!r}")
        owner = box.copy.stat().st_uid
        made = [p for p, (_, _, uid) in snapshot(box.copy).items()
                if p not in before and uid != owner]
        if made:
            problems.append(f"made these, not the checkout owner's: {', '.join(sorted(made))}")
        if root_own(box) != secret:
            problems.append("changed root's own folder, or what is in it")
        if list((box.scratch / "tmp").iterdir()):
            problems.append(f"left in TMPDIR: {os.listdir(box.scratch / 'tmp')}")
            empty_temp_folder(box)
        if problems:
            failures.append(f"{what}:\n  " + "\n  ".join(problems) +
                            f"\n  standard error:\n{err}  calls: {calls}")


def wait_for_call(box, p, prefix, seconds=20):
    """The first recorded call that starts with PREFIX, once there is one
    (None when the script P, unless None, ends first or none comes in time)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and (p is None or p.poll() is None):
        found = [c for c in box.calls() if c.startswith(prefix)]
        if found:
            return found[0]
        time.sleep(0.05)
    return None


def gone(pid, seconds=3):
    """Whether process PID has ended (or is left to be reaped) within the time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] == "Z":
                return True
        except (FileNotFoundError, ProcessLookupError):
            return True
        time.sleep(0.05)
    return False


# Root's run ends within this many seconds of a signal: its five-second wait
# for the owner's part, the kill of what is left, and room for a loaded
# machine.
ENDS_WITHIN = 25
# How many processes a crowd of the owner's has: few enough to start quickly,
# enough that looking for them at a cost that grows with the square of their
# number overruns the time above.
CROWD = 2000


@dataclass
class SignalCase:
    """A signal while a long step runs: Ctrl-C (SIGINT to the whole group),
    or a TERM to the script alone, or another signal to the group or the
    script. It ends the script at once with its status, and with it the step
    it started, once `call` is recorded; nothing runs after it but the calls
    `noted` (a stand-in noting the interrupt, apt's dpkg finishing), which
    must come; apt's log is not shown and TMPDIR is left empty. `owner`
    (nobody) is given the copy first: root then runs in that owner's
    checkout, and nothing of the owner's is left in the sessions of its
    recorded calls."""
    what: str
    script: str
    args: list
    env: dict
    call: str
    signal: int
    group: bool
    status: int
    noted: tuple = ()
    owner: object = None


APT_INTERRUPTED = ("apt-get interrupted", "dpkg finished")
SIGNAL_CASES = [
    SignalCase("Ctrl-C while apt installs", "scripts/run", ["GridScout", "0"],
               {"STUB_MISSING": "1", "STUB_APT": "slow"}, "apt-get update", signal.SIGINT, True,
               130, APT_INTERRUPTED),
    SignalCase("and in nobody's checkout, where apt's dpkg, root's in a session of its own, is "
               "left to finish", "scripts/run", ["GridScout", "0"],
               {"STUB_MISSING": "1", "STUB_APT": "slow"}, "apt-get update", signal.SIGINT, True,
               130, APT_INTERRUPTED, owner=NOBODY),
    SignalCase("a TERM to scripts/run alone while apt installs", "scripts/run", ["GridScout", "0"],
               {"STUB_MISSING": "1", "STUB_APT": "slow"}, "apt-get update", signal.SIGTERM,
               False, 143),
    SignalCase("a TERM to scripts/build alone while it builds", "scripts/build", [],
               {"STUB_BUILD_SECONDS": "30"}, "cmake --build", signal.SIGTERM, False, 143),
    SignalCase("Ctrl-C during the tests", "scripts/test", [], {"STUB_CTEST_WAITS": "1"},
               "ctest --output-on-failure", signal.SIGINT, True, 130),
    SignalCase("a TERM to scripts/test alone during the tests", "scripts/test", [],
               {"STUB_CTEST_WAITS": "1"}, "ctest --output-on-failure", signal.SIGTERM, False, 143),
    SignalCase("and to a test whose process name holds a newline", "scripts/test", [],
               {"STUB_CTEST_WAITS": "named"}, "ctest --output-on-failure", signal.SIGTERM, False,
               143),
    SignalCase("a TERM to root's scripts/test alone in nobody's checkout, during the owner's "
               "tests", "scripts/test", [], {"STUB_CTEST_WAITS": "1"}, "ctest --output-on-failure",
               signal.SIGTERM, False, 143, owner=NOBODY),
    SignalCase("a TERM to its whole process group", "scripts/test", [], {"STUB_CTEST_WAITS": "1"},
               "ctest --output-on-failure", signal.SIGTERM, True, 143, owner=NOBODY),
    SignalCase("a hangup to that group", "scripts/test", [], {"STUB_CTEST_WAITS": "1"},
               "ctest --output-on-failure", signal.SIGHUP, True, 129, owner=NOBODY),
    SignalCase("a TERM to root's scripts/test alone, though the owner's tests started a crowd "
               "of processes that ignore it", "scripts/test", [],
               {"STUB_CTEST_WAITS": "crowd", "STUB_CROWD": str(CROWD)}, "ctest crowd ready",
               signal.SIGTERM, False, 143, owner=NOBODY),
]


def check_signals(box, failures):
    for case in SIGNAL_CASES:
        if case.owner and not IS_ROOT:
            print(f"skipped, as it needs root to give nobody files: {case.what}")
            continue
        box.fresh_copy(case.owner)
        p = box.start(case.script, case.args, "acting:sudo", case.env)
        call = wait_for_call(box, p, case.call)
        if not call:
            if case.owner:
                kill_all(left_in(sessions_of(box.calls(), case.owner.pw_uid), case.owner.pw_uid, 0))
            failures.append(f"{case.what}: {case.call} never started: {box.calls()}\n"
                            f"{finish(p, 0)[2]}")
            continue
        seen = len(box.calls())
        if case.group:
            os.killpg(p.pid, case.signal)
        else:
            os.kill(p.pid, case.signal)
        code, out, err = finish(p, ENDS_WITHIN)
        ended = gone(int(re.search(r"\[pid (\d+)\]", call).group(1)))
        after = [c for c in box.calls()[seen:] if c not in case.noted]
        missed = [c for c in case.noted if c not in box.calls()[seen:]]
        left = os.listdir(box.scratch / "tmp")
        owners = left_in(sessions_of(box.calls(), case.owner.pw_uid), case.owner.pw_uid,
                         1) if case.owner else []
        if code != case.status or after or missed or not ended or "apt's own output" in err \
                or left or owners:
            failures.append(f"{case.what}: status {code} (not {case.status}), {case.call} "
                            f"ended: {ended}, missing {missed}, calls after the signal {after}, "
                            f"left in TMPDIR {left}, {len(owners)} processes of the owner's left, "
                            f"standard error:\n{err}")
            empty_temp_folder(box)
            kill_all(owners)
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def plant_injector(copy):
    """A setup: the copy's owner replaced GridScout, which the build keeps,
    with the injector."""
    program = copy / "build" / "cltests" / "gridscout" / "GridScout"
    program.parent.mkdir(parents=True)
    program.write_text(f'#!/bin/sh\nexec python3 {copy.parent}/injector.py {copy.parent}/calls '
                       '"${INJECT:-once}"\n')
    program.chmod(0o755)
    give_to_owner(copy, program, *[p for p in program.parents if copy in p.parents])


def processes_of(uid):
    """The processes of user UID that run now (not those ended but not yet
    reaped), each with its session. A process may end while they are read."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
            if os.stat(f"/proc/{pid}").st_uid == uid and fields[0] != "Z":
                found[int(pid)] = int(fields[3])
        except (FileNotFoundError, ProcessLookupError, IndexError):
            pass
    return found


def sessions_of(calls, uid):
    """The sessions of the recorded CALLS that user UID made."""
    return {int(sid) for call in calls if f"[uid {uid}]" in call
            for sid in re.findall(r"\[sid (\d+)\]", call)}


def kill_all(pids):
    """Kills those of PIDS that are still there."""
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def left_in(sessions, uid, seconds):
    """The processes of user UID in SESSIONS once none are left, or once the
    time is over."""
    deadline = time.monotonic() + seconds
    while True:
        left = [pid for pid, sid in processes_of(uid).items() if sid in sessions]
        if not left or time.monotonic() > deadline:
            return left
        time.sleep(0.05)


# Root, on a terminal, in nobody's checkout where the owner planted a program
# (or has a tee of its own on PATH) that, when it injects, tries to push input
# into that terminal: nothing arrives there, during the run or after it, and
# no process of the owner's is in the terminal's session. Ctrl-C typed there,
# or the terminal hung up, once the given call is recorded, ends the run with
# 130 (129) and every process of the owner's, those that ignore the signal or
# are stopped included, within ENDS_WITHIN seconds, however many they are.
# (what, script, arguments, stand-ins' settings, setup, injects, (the call,
# then Ctrl-C or a hangup), status)
TERMINAL_CASES = [
    ("root's run: neither the owner's program nor what it leaves behind can push input into "
     "root's terminal", "scripts/run", ["GridScout", "0"], {}, plant_injector, True, None, 0),
    ("Ctrl-C there ends root's run, the program that ignores it, and what it left behind",
     "scripts/run", ["GridScout", "0"], {"INJECT": "waits"}, plant_injector, True,
     ("injector waiting", "Ctrl-C"), 130),
    ("and so does a hangup of the terminal", "scripts/run", ["GridScout", "0"],
     {"INJECT": "waits"}, plant_injector, True, ("injector waiting", "hangup"), 129),
    ("Ctrl-C ends it as soon though the program started a crowd that ignores every signal",
     "scripts/run", ["GridScout", "0"], {"INJECT": "crowd", "STUB_CROWD": str(CROWD)},
     plant_injector, True, ("injector waiting", "Ctrl-C"), 130),
    ("and so does a hangup", "scripts/run", ["GridScout", "0"],
     {"INJECT": "crowd", "STUB_CROWD": str(CROWD)}, plant_injector, True,
     ("injector waiting", "hangup"), 129),
    ("root's install: nor can the owner's tee, which writes apt's output to the log",
     "scripts/install-deps", [], {"STUB_MISSING": "1", "STUB_TEE": "inject"}, None, True, None,
     0),
    ("Ctrl-C ends root's install though the owner stopped that tee", "scripts/install-deps", [],
     {"STUB_MISSING": "1", "STUB_TEE": "stop"}, None, False, ("tee ", "Ctrl-C"), 130),
]


def check_terminal(box, failures):
    for what, script, args, env, setup, injects, then, status in TERMINAL_CASES:
        if not IS_ROOT:
            print(f"skipped, as it needs root to run in nobody's checkout: {what}")
            continue
        box.fresh_copy(NOBODY)
        if setup:
            setup(box.copy)
        master, slave = os.openpty()
        # Input can be read as it comes; Ctrl-C is still an interrupt.
        attrs = termios.tcgetattr(slave)
        attrs[3] &= ~(termios.ICANON | termios.ECHO)
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        p = box.start(script, args, "tee:acting:sudo", env, terminal=slave)
        problems, shown = [], b""
        if then and not wait_for_call(box, p, then[0]):
            problems.append(f"{then[0]!r} never came")
        elif then and then[1] == "Ctrl-C":
            os.write(master, b"\x03")
        elif then:
            master = os.close(master)
        try:
            code = p.wait(timeout=ENDS_WITHIN if then else 30)
        except subprocess.TimeoutExpired:
            code = None
        if not then:
            wait_for_call(box, None, "injector a second later", 5)
        owners = [c for c in box.calls() if f"[uid {NOBODY.pw_uid}]" in c]
        attempts = [c for c in owners if c.startswith("injector") and ": " in c]
        try:
            typed = os.read(slave, 4096) if select.select([slave], [], [], 0.5)[0] else b""
        except OSError:  # hung up
            typed = b""
        if code != status:
            problems.append(f"status {code}, not {status}" +
                            (f" (still running {ENDS_WITHIN} s after the {then[1]})"
                             if then and code is None else ""))
        if injects and (not attempts or
                        not then and not any("a second later" in c for c in attempts)):
            problems.append("the owner's program did not try, or what it left did not")
        if any("pushed" in c for c in attempts) or typed:
            problems.append(f"input reached the terminal: {typed!r}")
        if any("reads the terminal" in c for c in attempts):
            problems.append("the owner's program could read the terminal")
        # Pushing input fails on every terminal on kernels that forbid it;
        # having no controlling terminal shows the session of its own.
        if any("/dev/tty: No such device or address" not in c for c in attempts):
            problems.append("the owner's program had a controlling terminal")
        in_session = [c for c in owners if f"[sid {p.pid}]" in c]
        if in_session or p.pid in processes_of(NOBODY.pw_uid).values():
            problems.append(f"the owner's processes were in the terminal's session: {in_session}")
        # The owner's own sessions, where what it left behind is found.
        left = left_in(sessions_of(owners, NOBODY.pw_uid) - {p.pid}, NOBODY.pw_uid, 1 if then else 0)
        if then and left:
            problems.append(f"processes of the owner's outlived the {then[1]}: {left}")
        kill_all(left)
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        while master is not None and select.select([master], [], [], 0)[0]:
            try:
                shown += os.read(master, 4096)
            except OSError:
                break
        for fd in (master, slave):
            if fd is not None:
                os.close(fd)
        if problems:
            failures.append(f"{what} ({' '.join([script] + args)}):\n  " +
                            "\n  ".join(problems) + f"\n  terminal:\n{shown.decode(errors='replace')}"
                            f"  calls: {box.calls()}")


def check_build_output_as_it_comes(box, failures):
    """The line that says the build has work, and the build's output in its
    log, come as the build goes, not when it ends; after Ctrl-C the log holds
    all that came."""
    box.fresh_copy()
    log = box.copy / "build" / "build.log"
    lines = ["-- The CXX compiler identification is GNU", "[ 50%] Building CXX object the_first.o"]
    with tempfile.TemporaryFile("w+") as err:
        p = box.start("scripts/build", [], "acting", {"STUB_BUILD_SECONDS": "30"}, stderr=err)
        deadline = time.monotonic() + 20
        came = False
        while not came and time.monotonic() < deadline and p.poll() is None:
            time.sleep(0.05)
            err.seek(0)
            came = "scripts/build: building in" in err.read() and log.exists() and \
                log.read_text().splitlines() == lines
        os.killpg(p.pid, signal.SIGINT)
        code, _, _ = finish(p, 10)
        err.seek(0)
        if not came or code != 130 or log.read_text().splitlines() != lines:
            failures.append(f"the build's output as it comes: came while building: {came}, "
                            f"status {code} after Ctrl-C (not 130), log:\n"
                            f"{log.read_text() if log.exists() else '(none)'}"
                            f"standard error:\n{err.read()}")


def check_two_builds(box, failures):
    """Two builds at once in one folder: the second waits for the first,
    says so, and both succeed."""
    box.fresh_copy()
    env = {"STUB_BUILD_SECONDS": "1"}
    first = box.start("scripts/build", [], "acting", env)
    second = box.start("scripts/build", [], "acting", env)
    results = [finish(p) for p in (first, second)]
    builds = [c for c in box.calls() if c.startswith("cmake-build")]
    waited = [err for _, _, err in results if "waiting for another run to finish building" in err]
    if [code for code, _, _ in results] != [0, 0] or \
            builds != ["cmake-build start", "cmake-build end"] * 2 or len(waited) != 1:
        failures.append(f"two builds at once: statuses {[code for code, _, _ in results]}, "
                        f"builds {builds}, standard errors: {[err for _, _, err in results]}")


def reachable_temp_base():
    """The temporary folder, or else /tmp or /var/tmp, whichever every user
    can reach first: the cases that run as another user need one. None
    without root, where no case does."""
    if not IS_ROOT:
        return None
    for base in (tempfile.gettempdir(), "/tmp", "/var/tmp"):
        folders = [Path(base).resolve()] + list(Path(base).resolve().parents)
        if all(f.is_dir() and f.stat().st_mode & 0o001 for f in folders):
            return base
    sys.exit("scripts_test.py: no temporary folder that every user can reach")


failures = []
with tempfile.TemporaryDirectory(dir=reachable_temp_base()) as scratch:
    box = Sandbox(Path(scratch))
    check_arguments(box, failures)
    check_faults(box, failures)
    check_signals(box, failures)
    check_terminal(box, failures)
    check_build_output_as_it_comes(box, failures)
    check_two_builds(box, failures)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
