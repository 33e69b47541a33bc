#!/usr/bin/python3
"""Posts a tool-path file and reads the G-code back with the rs274 interpreter.

The steps every tool-path check shares: post a tool-path file with
`ncpost-run` for one machine section, wrap the posted text so that rs274
starts from a known state, run `rs274 -g` on it and parse its canonical
moves. Debian's python3, standard library only.

Interface (kept small and stable; other checks import it):

    import rs274_check as rc

    run = rc.post_and_run(ncpost_run, toolpath, machine, wrap=None, tolerance=None,
                          start_z=None)
        ncpost_run  path of the built ncpost-run program
        toolpath    path of a tool-path file (NCCODE.DAT records)
        machine     dict of one WPOSTS.INI machine section, e.g.
                    {"MTYPE": 2, "LXFORMAT": 3, "ABSINC": 2}; keys left out take
                    their defaults (mill, absolute, ARCTYPE 5, 4 decimals)
        wrap        "mill", "lathe-diameter" or "lathe-radius"; None chooses by
                    the machine (MTYPE 2: LXFORMAT 0 and 3 diameter, else radius)
        tolerance   the arc tolerance given to ncpost-run (chords, ARCTYPE 6)
        start_z     when given, the program starts with a traverse to this Z
                    (a start well above the clearance plane)
    run.gcode    the posted text (CR LF lines)
    run.program  the text given to rs274
    run.moves    list of Move, in the order rs274 made them
    run.error    None, or rs274's message (status 1, its stderr)

    Move: kind    "traverse", "feed" or "arc"
          end     (x, y, z) where the move ends
          centre  arcs: (x, y, z), the coordinate across the plane being the
                  end's; None for straight moves
          turn    arcs: +1 counter-clockwise, -1 clockwise, seen as the plane's
                  first axis turns toward its second (XY: X toward Y; XZ: Z
                  toward X); 0 for straight moves
          plane   "XY" or "XZ"
          line    the canonical line it came from

    PostError   ncpost-run failed or stopped (.status, .stderr, .gcode)
    ToolMissing rs274 or ncpost-run cannot be started (never a skip)

    Lower steps: write_library(path, machine), post(ncpost_run, library,
    toolpath, tolerance=None, machine_name=MACHINE_NAME), wrap_program(gcode,
    wrap, start_z=None), run_rs274(program) -> (moves, error),
    parse_canonical(text).

Generator invariants (the hole patterns, and every generator that drills):

    problems = rc.generator_invariants(run, holes, clearance, depth,
                                       surface=0.0, stock=None, tol=0.0001,
                                       need_cut=False)
        holes      [(x, y), ...] in drilling order
        clearance  the R plane; depth the hole bottom
        surface    the top of the stock (Z 0, or a start Z such as a thread's
                   first Z, a bore's top or a lathe drill's start)
        stock      (xmin, ymin, xmax, ymax) of the work piece; None: everywhere
        need_cut   True: a program without a feed or arc move is a fault
    a list of texts, empty when all hold:
      - rs274 ran without an error;
      - each hole, in order, appears as a traverse to (x, y, R) followed by a
        feed to (x, y, depth), within tol;
      - no traverse ends below the surface inside the stock, except back into
        a hole already fed deeper at that X Y;
      - the program ends at or above the clearance plane.

The wraps: a mill post runs as "G20 G17 G40 G49 G80 G90", the post, "M2";
a lathe post as "G20 G18 G40 G49 G80 G90" with "G7" (diameter X words,
factors 2 and -2) or "G8" (radius X words, factors 1 and -1), the post, "M2".
rs274 then reports X in radius values on both lathes.

Command line, for a look at one post:
    rs274_check.py NCPOST_RUN TOOLPATH [KEY=VALUE ...] [--wrap W] [--tolerance T]
prints the posted text, then one move per line; status 1 on any error.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import namedtuple

__all__ = [
    "Move", "Run", "PostError", "ToolMissing", "post_and_run", "write_library", "post",
    "wrap_program", "run_rs274", "parse_canonical", "default_wrap", "generator_invariants",
]

Move = namedtuple("Move", "kind end centre turn plane line")
Run = namedtuple("Run", "gcode program moves error")

MILL_WRAP = "G20 G17 G40 G49 G80 G90"
LATHE_WRAP = "G20 G18 G40 G49 G80 G90"
WRAPS = ("mill", "lathe-diameter", "lathe-radius")
MACHINE_NAME = "RS274 CHECK"


class PostError(Exception):
    """ncpost-run failed (status 1) or stopped the post (status 2)."""

    def __init__(self, status, stderr, gcode):
        super().__init__("ncpost-run exit %d: %s" % (status, stderr.strip()))
        self.status = status
        self.stderr = stderr
        self.gcode = gcode


class ToolMissing(Exception):
    """A program the check needs cannot be started."""


def default_wrap(machine):
    """The wrap of a machine section: lathes by their X factor."""
    if int(machine.get("MTYPE", 1)) != 2:
        return "mill"
    return "lathe-diameter" if int(machine.get("LXFORMAT", 3)) in (0, 3) else "lathe-radius"


def write_library(path, machine):
    """Writes a machine library holding only the machine section given."""
    lines = ["[Machine Names]", "Number= 1", "Machine1=" + MACHINE_NAME, "[" + MACHINE_NAME + "]"]
    for key, value in machine.items():
        text = str(value)
        if isinstance(value, int) and value >= 0:
            text = " " + text
        lines.append("%s=%s" % (key, text))
    with open(path, "w", encoding="latin-1", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def post(ncpost_run, library, toolpath, tolerance=None, machine_name=MACHINE_NAME):
    """Posts toolpath for the library's machine; returns the G-code text."""
    args = [ncpost_run]
    if tolerance is not None:
        args += ["--tolerance", repr(float(tolerance))]
    args += [library, machine_name, toolpath]
    try:
        done = subprocess.run(args, capture_output=True, timeout=120)
    except FileNotFoundError as error:
        raise ToolMissing("ncpost-run cannot be started: %s" % error) from error
    gcode = done.stdout.decode("latin-1")
    if done.returncode != 0:
        raise PostError(done.returncode, done.stderr.decode("latin-1"), gcode)
    return gcode


def wrap_program(gcode, wrap, start_z=None):
    """The program rs274 runs: the set-up line, the post, M2."""
    if wrap == "mill":
        head = [MILL_WRAP]
    elif wrap == "lathe-diameter":
        head = [LATHE_WRAP + " G7"]
    elif wrap == "lathe-radius":
        head = [LATHE_WRAP + " G8"]
    else:
        raise ValueError("unknown wrap %r (one of %s)" % (wrap, ", ".join(WRAPS)))
    if start_z is not None:
        head.append("G0 Z%.4f" % float(start_z))
    body = [line for line in gcode.replace("\r", "").split("\n") if line]
    return "\n".join(head + body + ["M2"]) + "\n"


# rs274 runs a line number of six digits into the call ("N100000STRAIGHT_FEED(").
_CALL = re.compile(r"(?<![A-Z_])(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SELECT_PLANE)\(([^)]*)\)")


def _numbers(args):
    return [float(a) for a in args.split(",")]


def parse_canonical(text):
    """The moves of rs274's canonical output, in order."""
    moves = []
    plane = "XY"
    for line in text.splitlines():
        match = _CALL.search(line)
        if not match:
            continue
        name, args = match.group(1), match.group(2)
        if name == "SELECT_PLANE":
            plane = {"CANON_PLANE_XY": "XY", "CANON_PLANE_XZ": "XZ"}.get(args.strip(), args.strip())
            continue
        values = _numbers(args)
        if name in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED"):
            kind = "traverse" if name == "STRAIGHT_TRAVERSE" else "feed"
            moves.append(Move(kind, tuple(values[:3]), None, 0, plane, line.strip()))
            continue
        # ARC_FEED(first_end, second_end, first_centre, second_centre, rotation, axis_end, ...)
        e1, e2, c1, c2, rotation, across = values[:6]
        rotation = int(rotation)
        turn = 1 if rotation > 0 else -1
        if plane == "XY":
            end, centre = (e1, e2, across), (c1, c2, across)
        elif plane == "XZ":
            end, centre = (e2, across, e1), (c2, across, c1)
        else:
            raise ValueError("arc in an unexpected plane %s: %s" % (plane, line.strip()))
        moves.append(Move("arc", end, centre, turn, plane, line.strip()))
    return moves


def run_rs274(program):
    """Runs rs274 -g on the program; returns (moves, error or None)."""
    rs274 = shutil.which("rs274")
    if rs274 is None:
        raise ToolMissing("rs274 is not installed (Debian package linuxcnc-uspace; run scripts/setup)")
    with tempfile.TemporaryDirectory(prefix="rs274-check-") as work:
        source = os.path.join(work, "program.ngc")
        with open(source, "w", encoding="latin-1") as out:
            out.write(program)
        # rs274 keeps its tool table in $HOME/.tool.mmap, truncated at every
        # start: a home of its own keeps runs at the same time apart.
        env = dict(os.environ, HOME=work)
        done = subprocess.run([rs274, "-g", source], capture_output=True, cwd=work, env=env,
                              timeout=120)
    stdout = done.stdout.decode("latin-1")
    stderr = done.stderr.decode("latin-1")
    moves = parse_canonical(stdout)
    if done.returncode != 0:
        message = "\n".join(l for l in stderr.splitlines() if l.strip() and l.strip() != "executing")
        return moves, message or "rs274 exit %d" % done.returncode
    return moves, None


def post_and_run(ncpost_run, toolpath, machine, wrap=None, tolerance=None, start_z=None):
    """Posts, wraps and runs; see the top of the file."""
    wrap = wrap or default_wrap(machine)
    with tempfile.TemporaryDirectory(prefix="rs274-post-") as work:
        library = os.path.join(work, "WPOSTS.INI")
        write_library(library, machine)
        gcode = post(ncpost_run, library, toolpath, tolerance)
    program = wrap_program(gcode, wrap, start_z)
    moves, error = run_rs274(program)
    return Run(gcode, program, moves, error)


def _near(a, b, tol):
    return all(abs(p - q) <= tol for p, q in zip(a, b))


def generator_invariants(run, holes, clearance, depth, surface=0.0, stock=None, tol=0.0001,
                         need_cut=False):
    """The generator invariants; see the top of the file."""
    problems = []
    if run.error:
        problems.append("rs274: %s" % run.error)
    moves = run.moves
    at = 0
    for number, (x, y) in enumerate(holes, 1):
        traverse = next((i for i in range(at, len(moves)) if moves[i].kind == "traverse"
                         and _near(moves[i].end, (x, y, clearance), tol)), None)
        if traverse is None:
            problems.append("hole %d at (%g, %g): no traverse to the R plane %g"
                            % (number, x, y, clearance))
            continue
        feed = next((i for i in range(traverse + 1, len(moves)) if moves[i].kind == "feed"
                     and _near(moves[i].end, (x, y, depth), tol)), None)
        if feed is None:
            problems.append("hole %d at (%g, %g): no feed to the depth %g" % (number, x, y, depth))
            continue
        at = feed + 1
    deepest = {}
    for move in moves:
        x, y, z = move.end
        key = (round(x / tol), round(y / tol))
        if move.kind == "traverse" and z < surface - tol:
            inside = stock is None or (stock[0] - tol <= x <= stock[2] + tol
                                       and stock[1] - tol <= y <= stock[3] + tol)
            if inside and not (key in deepest and deepest[key] < z - tol):
                problems.append("rapid below the surface: %s" % move.line)
        elif move.kind in ("feed", "arc"):
            deepest[key] = min(z, deepest.get(key, z))
    if need_cut and not any(move.kind in ("feed", "arc") for move in moves):
        problems.append("no feed move: nothing is cut")
    if not moves:
        problems.append("no moves")
    elif moves[-1].end[2] < clearance - tol:
        problems.append("the program ends below the clearance plane: %s" % moves[-1].line)
    return problems


def _main(argv):
    args = list(argv[1:])
    wrap = None
    tolerance = None
    machine = {}
    rest = []
    while args:
        arg = args.pop(0)
        if arg == "--wrap" and args:
            wrap = args.pop(0)
        elif arg == "--tolerance" and args:
            tolerance = float(args.pop(0))
        elif "=" in arg and len(rest) >= 2:
            key, value = arg.split("=", 1)
            machine[key] = int(value) if re.fullmatch(r"-?\d+", value) else value
        else:
            rest.append(arg)
    if len(rest) != 2:
        sys.stderr.write(__doc__)
        return 1
    try:
        run = post_and_run(rest[0], rest[1], machine, wrap, tolerance)
    except (PostError, ToolMissing) as error:
        sys.stderr.write("rs274_check: %s\n" % error)
        return 1
    sys.stdout.write(run.gcode.replace("\r\n", "\n"))
    for move in run.moves:
        print(move.kind, move.end, move.centre or "", move.turn or "")
    if run.error:
        sys.stderr.write("rs274_check: rs274: %s\n" % run.error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(_main(sys.argv))
