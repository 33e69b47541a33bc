#!/usr/bin/python3
"""gen-run takes what is typed: its arguments are text in the locale's
encoding (UTF-8), typed into the form character by character as a user
types them. A degree sign typed after a diameter is one character, which the
field refuses as the window does, quoting it as typed (messages are written
in Latin-1, where a character beyond it shows as "?"); the same value without
it is taken.

usage: typed_argument_check.py GEN_RUN
"""
import os
import subprocess
import sys
import tempfile

GEN_RUN = os.path.abspath(sys.argv[1])
failures = []

with tempfile.TemporaryDirectory(prefix="gen-run-typed-") as work:
    env = dict(os.environ, QBX_WINDOWS_DIR=work, QT_QPA_PLATFORM="offscreen")

    def run(*actions):
        return subprocess.run([GEN_RUN, "DrillBC", "Nholes=8", *actions], cwd=work, env=env,
                              capture_output=True, timeout=120)

    for typed, quoted in (("2\u00b0", b"2>>\xb0\n"), ("2\u20ac", b"2>>?\n"), ("2\u015f", b"2>>?\n")):
        done = run("BC_Dia=" + typed)
        if done.returncode != 1 or b"Illegal character\n" + quoted not in done.stderr:
            failures.append(f"BC_Dia={typed!r}: status {done.returncode}, {done.stderr!r}")
    done = run("BC_Dia=2")
    if done.returncode != 0 or done.stderr:
        failures.append(f"BC_Dia=2: status {done.returncode}, {done.stderr!r}")
    # Bytes that are no UTF-8 text are no typing: a usage error.
    done = subprocess.run([GEN_RUN.encode(), b"DrillBC", b"BC_Dia=2\xb0"], cwd=work, env=env,
                          capture_output=True, timeout=120)
    if done.returncode != 2 or b"not UTF-8 text" not in done.stderr:
        failures.append(f"BC_Dia=2 and a Latin-1 byte: status {done.returncode}, {done.stderr!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
