"""Runs many short programs through rs274 at once, for checks that run
hundreds: rs274 starts in about a sixth of a second (it starts an embedded
Python), longer than it takes to run a short program.

    moves_and_errors = run_programs(programs, workers)
        programs  texts as rs274_check.wrap_program makes them (the wrap line
                  first, M2 last)
        returns   [(moves, error or None)] in the order of the programs, as
                  rs274_check.run_rs274 would have returned them one by one

Programs with the same wrap line run as one rs274 program: each starts from
a marker comment, its wrap line again and the state a fresh rs274 starts in
(at X0 Y0 Z0, feed 0, retract to R) and a second marker; the calls between
the two markers are not the program's. When such a run fails, each of its
programs runs on its own, so an error belongs to the program that made it.

rs274 writes its canonical calls into an output file given on its command
line: buffered there, on standard output in many small writes, twenty times
slower on a large program. A file carries no error message: a program that
fails runs once more the usual way, for rs274's message.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import tempfile

import rs274_check as rc

# Characters of program text run together; a larger program runs alone.
BATCH_CHARACTERS = 200_000
_MARK = re.compile(r'COMMENT\("GEN-CHECK (PROGRAM|BODY) (\d+)"\)')


def run_to_file(program):
    """One program, as rs274_check.run_rs274 runs it."""
    rs274 = shutil.which("rs274")
    if rs274 is None:
        return rc.run_rs274(program)  # which says what is missing
    text, failed = _run(rs274, program)
    if failed:
        return rc.run_rs274(program)
    return rc.parse_canonical(text), None


def run_programs(programs, workers):
    groups = {}
    for index, program in enumerate(programs):
        groups.setdefault(program.split("\n", 1)[0], []).append(index)
    chunks = []
    for indices in groups.values():
        chunk, size = [], 0
        for index in indices:
            if chunk and size + len(programs[index]) > BATCH_CHARACTERS:
                chunks.append(chunk)
                chunk, size = [], 0
            chunk.append(index)
            size += len(programs[index])
        chunks.append(chunk)
    results = [None] * len(programs)

    def run_chunk(chunk):
        together = _run_together([programs[i] for i in chunk]) if len(chunk) > 1 else None
        for i, result in zip(chunk, together or [run_to_file(programs[i]) for i in chunk]):
            results[i] = result

    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        list(pool.map(run_chunk, chunks))
    return results


def _run(rs274, program):
    """rs274 -g with an output file: (its canonical calls, failed)."""
    with tempfile.TemporaryDirectory(prefix="rs274-batch-") as work:
        source, calls = os.path.join(work, "program.ngc"), os.path.join(work, "calls.txt")
        with open(source, "w", encoding="latin-1") as out:
            out.write(program)
        # rs274 keeps its tool table in $HOME: a home of its own per run.
        done = subprocess.run([rs274, "-g", source, calls], capture_output=True, cwd=work,
                              env=dict(os.environ, HOME=work), timeout=120)
        if done.returncode != 0 or not os.path.exists(calls):
            return "", True
        with open(calls, encoding="latin-1") as text:
            return text.read(), False


def _run_together(programs):
    """The programs as one rs274 run; None when it fails."""
    rs274 = shutil.which("rs274")
    wrap = programs[0].split("\n", 1)[0]
    lines = [wrap]
    for number, program in enumerate(programs):
        body = program.rstrip("\n").split("\n")
        if body[0] != wrap or body[-1] != "M2":
            return None
        lines += ["(GEN-CHECK PROGRAM %d)" % number, wrap, "G99 F0", "G0 X0 Y0 Z0",
                  "(GEN-CHECK BODY %d)" % number] + body[1:-1]
    lines.append("M2")
    text, failed = _run(rs274, "\n".join(lines) + "\n")
    if failed:
        return None
    # Each program's calls, from its first marker on: the plane is the wrap's
    # (a plane that does not change is not called again).
    plane = "SELECT_PLANE(CANON_PLANE_%s)\n" % ("XZ" if " G18" in wrap else "XY")
    marks = [(m.group(1), int(m.group(2)), m.start(), m.end()) for m in _MARK.finditer(text)]
    starts = [m for m in marks if m[0] == "PROGRAM"]
    bodies = {m[1]: m for m in marks if m[0] == "BODY"}
    if len(starts) != len(programs) or len(bodies) != len(programs):
        return None
    out = []
    for k, (_, number, begin, _) in enumerate(starts):
        end = starts[k + 1][2] if k + 1 < len(starts) else len(text)
        before = len(rc.parse_canonical(plane + text[begin:bodies[number][2]]))
        out.append((rc.parse_canonical(plane + text[begin:end])[before:], None))
    return out
