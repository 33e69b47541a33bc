#!/usr/bin/python3
"""A renumbering keeps every program that the control runs runnable.

Takes the example NC programs installed by the Debian package linuxcnc-uspace
(`dpkg -L linuxcnc-uspace`, every *.ngc), runs each with `rs274 -g`, and for
every program that runs clean (status 0, no message) renumbers it with
nc-renumber (the editor's renumbering with the dialog's defaults) and runs the
result again: it must run clean too and make the same canonical calls, the
line-number column apart. A program with block-delete lines is also compared
with block delete switched on (`rs274 -b`), so a "/" must still mark its line.

rs274 runs one at a time: runs side by side disturb each other. Each run has
a folder and a home of its own (rs274 keeps its tool table in $HOME).

It fails, never passes empty: rs274 missing, the package's programs missing,
or fewer than MIN_CLEAN programs running clean before the renumbering.

    renumber_rs274_check.py NC_RENUMBER [PROGRAM ...]

With PROGRAM arguments only those files are checked (no minimum).
Debian's python3, standard library only.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

PACKAGE = "linuxcnc-uspace"
# The package's programs that rs274 runs clean, with a margin: fewer means the
# package or rs274 changed, and the check would prove too little.
MIN_CLEAN = 150
RUN_TIMEOUT = 60

# "   16 N0080  MIST_OFF()": the call's sequence number and its line number.
CALL_PREFIX = re.compile(r"^\s*\d+\s+N\S*\s+")
BLOCK_DELETE_LINE = re.compile(rb"^[ \t]*/", re.MULTILINE)


def installed_programs():
    done = subprocess.run(["dpkg", "-L", PACKAGE], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("renumber check: %s is not installed (run scripts/setup)" % PACKAGE)
    return sorted(p for p in done.stdout.splitlines() if p.endswith(".ngc") and os.path.isfile(p))


def run_rs274(rs274, program_bytes, block_delete=False):
    """(status, calls, message): calls without their line-number column."""
    with tempfile.TemporaryDirectory(prefix="renumber-rs274-") as work:
        source = os.path.join(work, "program.ngc")
        with open(source, "wb") as out:
            out.write(program_bytes)
        args = [rs274, "-g"] + (["-b"] if block_delete else []) + [source]
        env = dict(os.environ, HOME=work)
        try:
            done = subprocess.run(args, capture_output=True, cwd=work, env=env,
                                  stdin=subprocess.DEVNULL, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            return None, [], "no end within %d s" % RUN_TIMEOUT
    out = done.stdout.decode("latin-1")
    err = done.stderr.decode("latin-1")
    message = "\n".join(l for l in err.splitlines() if l.strip() and l.strip() != "executing")
    calls = [CALL_PREFIX.sub("", l) for l in out.splitlines() if CALL_PREFIX.match(l)]
    return done.returncode, calls, message


def renumbered(nc_renumber, path):
    done = subprocess.run([nc_renumber, path], capture_output=True, timeout=RUN_TIMEOUT)
    if done.returncode != 0:
        raise RuntimeError("nc-renumber failed on %s: %s" % (path, done.stderr.decode("latin-1")))
    return done.stdout


def first_difference(before, after):
    for i, (a, b) in enumerate(zip(before, after)):
        if a != b:
            return "call %d: %r became %r" % (i + 1, a, b)
    return "%d calls became %d" % (len(before), len(after))


def check(rs274, nc_renumber, path):
    """None when the program keeps running the same; else what went wrong.
    "unclean" when the program does not run clean to start with."""
    with open(path, "rb") as f:
        original = f.read()
    status, calls, message = run_rs274(rs274, original)
    if status != 0 or message:
        return "unclean"
    new = renumbered(nc_renumber, path)
    modes = [False] + ([True] if BLOCK_DELETE_LINE.search(original) else [])
    for block_delete in modes:
        if block_delete:
            status, calls, message = run_rs274(rs274, original, True)
            if status != 0 or message:
                continue  # not clean with block delete on: nothing to compare
        new_status, new_calls, new_message = run_rs274(rs274, new, block_delete)
        mode = " (block delete on)" if block_delete else ""
        if new_status != 0 or new_message:
            return "refused after renumbering%s: %s" % (mode, new_message or "status %s" % new_status)
        if new_calls != calls:
            return "other calls after renumbering%s: %s" % (mode, first_difference(calls, new_calls))
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    nc_renumber = sys.argv[1]
    rs274 = shutil.which("rs274")
    if rs274 is None:
        sys.exit("renumber check: rs274 is not installed (%s; run scripts/setup)" % PACKAGE)
    chosen = sys.argv[2:]
    programs = chosen or installed_programs()
    if not programs:
        sys.exit("renumber check: %s installed no .ngc programs" % PACKAGE)
    started = time.monotonic()
    clean, faults = 0, []
    for path in programs:
        outcome = check(rs274, nc_renumber, path)
        if outcome == "unclean":
            continue
        clean += 1
        if outcome is not None:
            faults.append("%s: %s" % (path, outcome))
    print("%d programs, %d run clean, %d changed by the renumbering (%.0f s)"
          % (len(programs), clean, len(faults), time.monotonic() - started))
    for fault in faults:
        print("FAULT " + fault)
    if not chosen and clean < MIN_CLEAN:
        sys.exit("renumber check: only %d programs run clean (expected at least %d)"
                 % (clean, MIN_CLEAN))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
