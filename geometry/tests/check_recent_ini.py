#!/usr/bin/python3
"""Independent check of the recent drawings in QBX2018.INI with configparser.

    check_recent_ini.py GEOM_SCRIPT

geom-script opens six drawings (one of them twice), opens one from its
recent entry and saves one under a new name; Python's configparser then
reads section "Recent Geom Files" of the settings file.
"""
import configparser
import os
import subprocess
import sys
import tempfile

from program_folder import make_program_folder


def main():
    geom_script = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        program = make_program_folder(folder, geom_script)
        env = dict(os.environ, QBX_PROGRAM_DIR=program, QBX_WINDOWS_DIR=folder)
        paths = [os.path.join(folder, f"part {i}.QBG") for i in range(1, 7)]
        script = ""
        for p in paths[:5]:
            script += f"save {p}\n"
        for p in paths[:5]:
            script += f"file {p}\nrun mnuopen\n"
        script += f"file {paths[3]}\nrun mnuopen\n"   # listed: keeps its place
        script += "run mnurecentfile4\n"               # opened from its entry: no move
        script += f"file {paths[5]}\nrun mnusaveas\n"  # a new name goes on top
        run = subprocess.run([geom_script], input=script, capture_output=True, text=True,
                             cwd=folder, env=env)
        if run.returncode != 0 or "MESSAGE:" in run.stdout:
            sys.exit(f"geom-script failed: {run.stdout}{run.stderr}")
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read(os.path.join(folder, "QBX2018.INI"), encoding="latin-1")
        got = dict(ini["Recent Geom Files"]) if ini.has_section("Recent Geom Files") else {}
        want = {"RecentFile1": paths[5], "RecentFile2": paths[4], "RecentFile3": paths[3],
                "RecentFile4": paths[2]}
        if got != want:
            sys.exit(f"recent list {got}, expected {want}")
    print("recent list check passed")


if __name__ == "__main__":
    main()
