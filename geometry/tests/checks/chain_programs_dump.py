#!/usr/bin/python3
"""Writes the mill programs of the tool path chain check as FOLDER/<name>.dat
and prints their names: the fixture source of the post's npm check.

    chain_programs_dump.py FOLDER      (geom-script's path in GEOM_SCRIPT)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import toolpath_chain_check  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        sys.exit(1)
    sys.exit(toolpath_chain_check.dump(sys.argv[1]))
