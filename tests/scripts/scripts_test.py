#!/usr/bin/env python3
"""The project's scripts check their arguments before they act: -h and --help
give the usage on standard output and status 0; an option they do not know or
a bad argument gives a reason and the usage on standard error and status 2.
Either way nothing is installed, built or created: apt-get, dpkg-query, sudo
and the build tools are stand-ins first on PATH that record being called, and
the scripts run from a copy of the project's scripts, whose tree (with the
HOME and TMPDIR they are given) must stay as it was.
    scripts_test.py PROJECT_ROOT"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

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
    "tests/meshspin/kit_path_test.sh",
]
PYTHON_SCRIPTS = ["meshspin/tools/bmp_to_png.py", "meshspin/data/make_house.py",
                  "tests/meshspin/bmp_to_png_test.py", "tests/scripts/scripts_test.py"]
SHARED = ["scripts/args.sh"]
RECORDING = ["apt-get", "dpkg-query", "dpkg", "sudo", "cmake", "ctest", "make", "debootstrap",
             "chroot", "mount", "git", "mktemp", "mkdir"]

CASES = [(script, args, 0) for script in SHELL_SCRIPTS + PYTHON_SCRIPTS
         for args in (["--help"], ["-h"])]
CASES += [(script, ["--no-such-option"], 2) for script in SHELL_SCRIPTS + PYTHON_SCRIPTS]
CASES += [
    ("scripts/install-deps", ["cmake", "Not A Package"], 2),
    ("scripts/install-deps", ["cmake", "--help"], 0),
    ("scripts/build", ["elsewhere", "--trace"], 2),
    ("scripts/build", ["elsewhere", "-DX=1", "-G", "Ninja"], 2),
    ("scripts/run", [], 2),
    ("scripts/run", ["bash", "-c", "true"], 2),
    ("scripts/test", ["-R"], 2),
    ("scripts/test", ["-R", "meshspin", "meshspin_e2e_test"], 2),
    ("scripts/test", ["-R", "meshspin", "--help"], 0),
    ("scripts/test-aarch64", ["-j4", "--schedule-random", "-LE"], 2),
    ("scripts/test-fresh-root", ["--no-cache", "--help"], 2),
    ("bench/meshspin.sh", ["0"], 2),
    ("bench/meshspin.sh", ["10", "20"], 2),
    ("bench/unionsuite.sh", ["1"], 2),
    ("meshspin/tools/bmp_to_png.py", ["frame.bmp"], 2),
    ("meshspin/tools/bmp_to_png.py", ["frame.bmp", "frame.png", "more.png"], 2),
    ("meshspin/data/make_house.py", ["house"], 2),
    ("tests/meshspin/kit_path_test.sh", ["cmake", ".", "libFEN.so", "run", "readelf", "-DX=1"], 2),
]


def snapshot(top):
    """Every path under top, with its size and modification time."""
    found = {}
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            path = Path(folder) / name
            info = path.lstat()
            found[str(path.relative_to(top))] = (info.st_size, info.st_mtime_ns)
    return found


failures = []
with tempfile.TemporaryDirectory() as scratch:
    scratch = Path(scratch)
    copy, stubs, record = scratch / "project", scratch / "stubs", scratch / "calls"
    for script in SHELL_SCRIPTS + PYTHON_SCRIPTS + SHARED:
        (copy / script).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(project / script, copy / script)
    stubs.mkdir()
    for tool in RECORDING:
        (stubs / tool).write_text(f'#!/bin/sh\necho "{tool} $*" >>"{record}"\nexit 1\n')
        (stubs / tool).chmod(0o755)
    for folder in ("home", "tmp"):
        (scratch / folder).mkdir()
    env = {"PATH": f"{stubs}:/usr/bin:/bin", "HOME": str(scratch / "home"),
           "TMPDIR": str(scratch / "tmp"), "LANG": "C.UTF-8"}
    before = snapshot(scratch)

    for script, args, status in CASES:
        what = " ".join([script] + args)
        argv = ([sys.executable] if script.endswith(".py") else []) + [str(copy / script)] + args
        r = subprocess.run(argv, cwd=scratch, env=env, capture_output=True, text=True)
        usage, other = (r.stdout, r.stderr) if status == 0 else (r.stderr, r.stdout)
        usage_lines = usage.splitlines()
        if r.returncode != status:
            failures.append(f"{what}: status {r.returncode}, not {status}\n{r.stderr}")
        elif status == 0 and (not usage.startswith("usage: ") or other):
            failures.append(f"{what}: no usage alone on standard output:\n{r.stdout}{r.stderr}")
        elif status == 2 and (len(usage_lines) < 2 or not usage_lines[1].startswith("usage: ")
                              or other):
            failures.append(f"{what}: no reason and usage on standard error:\n"
                            f"{r.stdout}{r.stderr}")
        if record.exists():
            failures.append(f"{what}: called {record.read_text()}")
            record.unlink()
        after = snapshot(scratch)
        if after != before:
            changed = sorted(set(after.items()) ^ set(before.items()))
            failures.append(f"{what}: changed {', '.join(path for path, _ in changed)}")
            before = after

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
