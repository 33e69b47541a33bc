#!/usr/bin/python3
"""Independent check of the speed and feed database: a table written by
python3-dbf (records out of order) is read by calc-run in NAME, OPER order,
and the spindle speed and feed follow the textbook formulas
rpm = 12 v / (pi D) (inch) and rpm = 1000 v / (pi D) (metric). A note typed
into the record's box and saved by Update is in the table python3-dbf reads
back, as when a user types it; typed in the locale's encoding, a character
the table's code page holds is stored and one it cannot hold is refused.

usage: sfdb_check.py CALC_RUN
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

import dbf

CALC_RUN = sys.argv[1]
failures = []

with tempfile.TemporaryDirectory() as folder:
    table = dbf.Table(os.path.join(folder, "sfdb.dbf"),
                      "NAME C(80); OPER C(80); TOOLMAT C(80); SPEED N(10,3); "
                      "FEED N(12,6); NOTES C(80)", dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    table.append(("STEEL 4140", "TURN", "CARBIDE", 400, 0.008, "flood"))
    table.append(("Brass", "TURN", "HSS", 250, 0.003, "dry"))
    table.append(("brass", "DRILL", "HSS", 200, 0.002, "peck"))
    table.close()
    lib = os.path.join(os.path.dirname(CALC_RUN), "libQbxlib32.so")
    if os.path.exists(lib):
        shutil.copy(lib, folder)
    env = dict(os.environ, QBX_PROGRAM_DIR=folder, QBX_WINDOWS_DIR=folder,
               QT_QPA_PLATFORM="offscreen")

    def run(*args):
        done = subprocess.run([CALC_RUN, "frmsfdb", *args], capture_output=True, env=env,
                              timeout=60)
        if done.returncode != 0:
            raise RuntimeError(f"calc-run {args}: {done.returncode} {done.stderr!r}")
        return {line.split(":", 1)[0].strip(): line.split(":", 1)[1].strip()
                for line in done.stdout.decode("latin-1").split("\r\n") if ":" in line}

    # brass/DRILL sorts first (case-insensitive NAME, then OPER).
    r = run("TabStrip1=Drilling", "Command2")
    if (r["Material"], r["Operation"]) != ("brass", "DRILL"):
        failures.append(f"first record {r['Material']}/{r['Operation']}")
    rpm = 12 * 200 / (math.pi * 0.5)
    if abs(float(r["Speed RPM"]) - rpm) > 1:
        failures.append(f"drill rpm {r['Speed RPM']} != {rpm:.1f}")
    if abs(float(r["Feed  IPM"]) - 0.002 * 2 * rpm) > 0.01:
        failures.append(f"drill feed {r['Feed  IPM']}")

    r = run("--metric", "TabStrip1=Turning", "Ldia=50", "Command2")
    rpm = 1000 * 200 / (math.pi * 50)
    if abs(float(r["Speed RPM"]) - rpm) > 1:
        failures.append(f"metric rpm {r['Speed RPM']} != {rpm:.1f}")

    # A typed edit, saved by Update: the bound box sees the keys as typed.
    run("TabStrip1=Drilling", "txtFields1=peck, coolant", "cmdUpdate", "Command2")
    table = dbf.Table(os.path.join(folder, "sfdb.dbf"))
    table.open(dbf.READ_ONLY)
    notes = sorted((r.name.strip(), r.oper.strip(), r.notes.strip()) for r in table)
    table.close()
    want = [("Brass", "TURN", "dry"), ("STEEL 4140", "TURN", "flood"), ("brass", "DRILL", "peck, coolant")]
    if notes != want:
        failures.append(f"after typing a note and Update the table holds {notes}")

    # Typed in the locale's encoding (UTF-8): the euro sign is one character,
    # which the table's code page (1252) holds, and Update stores it.
    run("TabStrip1=Drilling", "txtFields1=\u20ac 5 coolant", "cmdUpdate", "Command2")

    def drill_note():
        table = dbf.Table(os.path.join(folder, "sfdb.dbf"))
        table.open(dbf.READ_ONLY)
        note = [r.notes.strip() for r in table if r.oper.strip() == "DRILL"]
        table.close()
        return note

    if drill_note() != ["\u20ac 5 coolant"]:
        failures.append(f"a typed euro sign is stored as {drill_note()}")
    # s with cedilla is no character of the code page: refused with the
    # window's message, the record keeps its note.
    done = subprocess.run([CALC_RUN, "frmsfdb", "TabStrip1=Drilling", "txtFields1=\u015f",
                           "cmdUpdate", "Command2"], capture_output=True, env=env, timeout=60)
    if done.returncode != 1 or b"(U+015F) cannot be stored in the field \"NOTES\"" not in done.stderr:
        failures.append(f"a typed s with cedilla: status {done.returncode}, {done.stderr!r}")
    if drill_note() != ["\u20ac 5 coolant"]:
        failures.append(f"after a refused s with cedilla the note is {drill_note()}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
