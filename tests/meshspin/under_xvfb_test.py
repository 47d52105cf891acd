#!/usr/bin/env python3
"""under_xvfb.sh: the command runs with DISPLAY on a server of its own, which
lets in the holders of the cookie in XAUTHORITY only, with the caller's TMPDIR
(here one with a space in it), and the script exits with its status. Two runs
at once get two servers. Each server ends with its run, and nothing of the
run stays in TMPDIR. A server that names no display fails the run, showing
what the server said, before the command runs.
    under_xvfb_test.py UNDER_XVFB XVFB"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

if sys.argv[1:] in (["-h"], ["--help"]):
    print(f"usage: under_xvfb_test.py UNDER_XVFB XVFB\n{__doc__}")
    sys.exit(0)
if len(sys.argv) != 3 or any(a.startswith("-") for a in sys.argv[1:]):
    print("under_xvfb_test.py: two arguments, the script's path and the X server's\n"
          "usage: under_xvfb_test.py UNDER_XVFB XVFB", file=sys.stderr)
    sys.exit(2)
script, xvfb = sys.argv[1:]

# Run under the script: reports what it was given and whether the server
# accepts a connection with the cookie and without, waits SECONDS, exits with
# STATUS.
PROBE = r'''
import json, os, socket, struct, sys, time
from pathlib import Path


def cookie(path):
    """Name and data of the first entry of an X authority file."""
    raw, fields, at = Path(path).read_bytes(), [], 2
    for _ in range(4):
        size = struct.unpack(">H", raw[at:at + 2])[0]
        fields.append(raw[at + 2:at + 2 + size])
        at += 2 + size
    return fields[2], fields[3]


def accepted(display, name, data):
    """Whether the server accepts a connection set up with this cookie. A
    server that refuses may answer so, or just drop the connection."""
    s = socket.socket(socket.AF_UNIX)
    s.connect(f"/tmp/.X11-unix/X{display}")
    pad = lambda b: b + bytes(-len(b) % 4)
    try:
        s.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(data)) + pad(name) +
                  pad(data))
        answer = s.recv(1)
    except (ConnectionResetError, BrokenPipeError):
        answer = b""
    s.close()
    return answer == b"\x01"


def arguments(process):
    try:
        return (process / "cmdline").read_bytes().split(b"\0")
    except OSError:
        return []


seconds, status = float(sys.argv[1]), int(sys.argv[2])
display = os.environ["DISPLAY"].lstrip(":")
auth = os.environ["XAUTHORITY"]
servers = [int(p.name) for p in Path("/proc").iterdir()
           if p.name.isdigit() and os.fsencode(auth) in arguments(p)]
print(json.dumps({"display": display, "tmpdir": os.environ.get("TMPDIR"),
                  "with_cookie": accepted(display, *cookie(auth)),
                  "without": accepted(display, b"", b""), "servers": servers}), flush=True)
time.sleep(seconds)
sys.exit(status)
'''


def alive(pid):
    try:
        return not Path(f"/proc/{pid}/stat").read_text().split(") ")[1].startswith("Z")
    except (FileNotFoundError, IndexError):
        return False


failures = []
with tempfile.TemporaryDirectory() as d:
    d = Path(d)
    tmpdir = d / "tmp with space"
    tmpdir.mkdir()
    probe = d / "probe.py"
    probe.write_text(PROBE)
    env = dict(os.environ, TMPDIR=str(tmpdir))
    env.pop("DISPLAY", None)
    env.pop("XAUTHORITY", None)

    def start(server, seconds, status):
        return subprocess.Popen([script, server, sys.executable, str(probe), str(seconds),
                                 str(status)], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    runs = [start(xvfb, 1, 7), start(xvfb, 1, 0)]
    reports = []
    for run, status in zip(runs, (7, 0)):
        out, err = run.communicate(timeout=60)
        what = f"a run whose command exits {status}"
        try:
            report = json.loads(out)
        except ValueError:
            failures.append(f"{what}: status {run.returncode}, no report:\n{out}{err}")
            continue
        reports.append(report)
        if run.returncode != status:
            failures.append(f"{what}: status {run.returncode}\n{err}")
        if report["tmpdir"] != str(tmpdir):
            failures.append(f"{what}: TMPDIR {report['tmpdir']!r}, not {str(tmpdir)!r}")
        if not report["with_cookie"] or report["without"]:
            failures.append(f"{what}: the server's answers: with the cookie "
                            f"{report['with_cookie']}, without {report['without']}")
        if len(report["servers"]) != 1:
            failures.append(f"{what}: servers with its cookie: {report['servers']}")
        elif alive(report["servers"][0]):
            failures.append(f"{what}: its server {report['servers'][0]} is still running")
    if len(reports) == 2 and reports[0]["display"] == reports[1]["display"]:
        failures.append(f"two runs at once shared display {reports[0]['display']}")

    # A server that fails as Xvfb does with a bad argument.
    broken = d / "broken server"
    broken.write_text("#!/bin/sh\necho 'Unrecognized option: -displayfd' >&2\nexit 1\n")
    broken.chmod(0o755)
    run = start(str(broken), 0, 0)
    out, err = run.communicate(timeout=60)
    if run.returncode != 1 or out or "Unrecognized option: -displayfd" not in err:
        failures.append(f"a server that does not start: status {run.returncode}, "
                        f"standard output {out!r}, standard error:\n{err}")

    left = sorted(p.name for p in tmpdir.iterdir())
    if left:
        failures.append(f"left in TMPDIR: {', '.join(left)}")

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
