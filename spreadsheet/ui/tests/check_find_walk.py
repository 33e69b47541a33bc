#!/usr/bin/python3
"""Independent check of the find walks: a Python version of Find Next, by rows
and by columns, with its termination rule (every cell of the walk tested once
at most, the start cell never), replays the searches of the program's driver
on seeded random sparse 20 x 10 sheets and must find the same cells.

    check_find_walk.py SHEET_PROGRAM_DRIVER [SEEDS]
"""
import json
import math
import subprocess
import sys

driver = sys.argv[1]
seeds = int(sys.argv[2]) if len(sys.argv) > 2 else 25


def leading_number(text):
    num = ""
    for i, ch in enumerate(text):
        if ch.isdigit() or ch == "." or (i == 0 and ch in "+-"):
            num += ch
        else:
            break
    try:
        return float(num)
    except ValueError:
        return 0.0


def find_next(grid, active, s):
    if not grid:
        return "no data", active
    last_row = max(r for r, _ in grid)
    last_col = max(c for _, c in grid)
    r0, c0 = active
    number = leading_number(s["text"])
    state = {"active": active}

    def test(r, c):
        kind, value = grid.get((r, c), (0, None))
        if s["numbers"] and kind == 1:
            state["active"] = (r, c)
            return math.floor((number + 0.001) * 100) == math.floor((value + 0.001) * 100)
        if not s["numbers"] and kind == 2:
            state["active"] = (r, c)
            text, want = value, s["text"]
            if not s["matchCase"]:
                text, want = text.upper(), want.upper()
            return text == want if s["entire"] else want in text
        return False

    r, c = active
    if not s["byColumns"]:
        row_end = {row: max(cc for rr, cc in grid if rr == row) for row, _ in grid}
        cells = sum(row_end.values())
        tested = 0
        c += 1
        while True:
            end = row_end.get(r, 0) if r <= last_row else 0
            while c <= end:
                if (r, c) == (r0, c0):
                    return "not found", state["active"]
                if test(r, c):
                    return "found", (r, c)
                tested += 1
                if tested >= cells:
                    return "not found", state["active"]
                c += 1
            c = 1
            r = r + 1 if r < last_row else 1
    cells = last_row * last_col
    tested = 0
    while True:
        r += 1
        if r > last_row:
            r = 1
            c = c + 1 if c < last_col else 1
        if (r, c) == (r0, c0):
            return "not found", state["active"]
        if test(r, c):
            return "found", (r, c)
        if r <= last_row and c <= last_col:
            tested += 1
            if tested >= cells:
                return "not found", state["active"]


failures = 0
compared = 0
for seed in range(1, seeds + 1):
    out = subprocess.run([driver, "findwalk", str(seed)], capture_output=True, text=True, check=True)
    data = json.loads(out.stdout)
    grid = {(r, c): (kind, value) for r, c, kind, value in data["cells"]}
    for search in data["searches"]:
        active = tuple(search["start"])
        for step, (outcome, row, col) in enumerate(search["found"]):
            got, active = find_next(grid, active, search)
            compared += 1
            if (got, active) != (outcome, (row, col)):
                failures += 1
                print(f"seed {seed} {search['text']!r} byColumns={search['byColumns']} numbers={search['numbers']} "
                      f"start={search['start']} step {step}: program {outcome} {row},{col}, Python {got} {active}")
                break
print(f"{compared} searches compared, {failures} differences")
sys.exit(1 if failures or compared == 0 else 0)
