#!/usr/bin/python3
"""Independent check of Print and Print GDP with poppler-utils.

    check_print_pdf.py GEOM_SCRIPT

geom-script prints drawings to PDF files (the PDF printer service, Letter,
half-inch margins). pdfinfo counts the pages; pdftotext -layout gives the
listing pages, which must hold, line by line, the listing this script
formats itself from the saved geometry file (Decimal, half away from zero);
pdftoppm -gray renders the drawing, and pixels that this script maps
through the fit rule must be dark on the entities and white well clear of
them, the band that equal scale adds included.
"""
import os
import struct
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal

from program_folder import make_program_folder

DPI = 150
PAGE_W_PT, PAGE_H_PT, MARGIN_PT = 612.0, 792.0, 36.0

problems = []


def fail(text):
    problems.append(text)


def f32(v):
    return struct.unpack("f", struct.pack("f", float(v)))[0]


def number(value):
    """#####.0000;-####.0000 of a single-precision value."""
    d = Decimal(f32(value)).quantize(Decimal("0.0001"), rounding=ROUND_HALF_UP)
    if d == 0:
        return ".0000"
    sign = "-" if d < 0 else ""
    whole, frac = f"{abs(d):.4f}".split(".")
    return sign + ("" if whole == "0" else whole) + "." + frac


def slot_number(n):
    return f"{n:04d}"


def run(geom_script, env, folder, script):
    result = subprocess.run([geom_script], input=script, capture_output=True, text=True,
                            cwd=folder, env=env)
    if result.returncode != 0 or "MESSAGE:" in result.stdout:
        fail(f"geom-script failed:\n{script}\n{result.stdout}{result.stderr}")
    return result.stdout


def pages(pdf):
    if not os.path.exists(pdf):
        return 0
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    for line in info.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def page_text(pdf, page):
    return subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), pdf, "-"],
                          capture_output=True, text=True).stdout


def write_drawing(path, entities, motions):
    rows = [f" 100  0  0  {n} {v}  0.0 0.0 0.0 0.0 0.0 0.0"
            for n, v in enumerate([0.5, 0.0, 5.0, 0, 0.1, -0.5, -1, -1], start=1)]
    rows += entities
    rows.append("-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 ")
    rows += motions
    rows.append("-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 ")
    with open(path, "w", newline="") as out:
        out.write("\r\n".join(rows) + "\r\n")


def view_of(output):
    for line in output.splitlines():
        if line.startswith("ViewWindow "):
            xmin, xmax, ymin, ymax = (float(v) for v in line.split()[1:5])
            return xmin, xmax, ymin, ymax
    fail("no view window in the output")
    return 0, 1, 0, 1


def check_counts(geom_script, env, folder, drawing):
    for command, copies, want in (("mnuprint", 1, 1), ("mnuprint", 3, 3), ("mnuprint", 0, 1)):
        pdf = os.path.join(folder, f"count{copies}.pdf")
        run(geom_script, env, folder,
            f"open {drawing}\nprinter {pdf} copies {copies}\nrun {command}\n")
        if pages(pdf) != want:
            fail(f"{command} with {copies} copies: {pages(pdf)} pages, not {want}")
    pdf = os.path.join(folder, "gdp2.pdf")
    run(geom_script, env, folder, f"open {drawing}\nprinter {pdf} copies 2\nrun mnuprintgdp\n")
    if pages(pdf) != 4:
        fail(f"Print GDP of 2 copies: {pages(pdf)} pages, not 4")
    else:
        kinds = ["listing" if "TP0001" in page_text(pdf, p) else "drawing" for p in range(1, 5)]
        if kinds != ["drawing", "listing", "drawing", "listing"]:
            fail(f"Print GDP pages in the order {kinds}")
    # No printer answer: the dialog is cancelled and nothing is written.
    pdf = os.path.join(folder, "none.pdf")
    run(geom_script, env, folder, f"open {drawing}\nrun mnuprint\n")
    if os.path.exists(pdf):
        fail("a cancelled printer dialog wrote a file")


def check_listing(geom_script, env, folder):
    motions = []
    expected = []
    for slot in range(1, 201):
        kind = 0 if slot % 7 == 1 else 1
        x = (slot * 37 % 1000 - 500) / 123.0
        y = (slot * 91 % 800 - 400) / 97.0
        z = -(slot % 13) / 8.0 if slot % 5 else 0.00004
        xt, yt, zt = (f"{v:.7g}" for v in (x, y, z))
        motions.append(f" {kind}  12  1  0 {xt} {yt} {zt} 0.0 0.0 0.0 5.0 ")
        label = " RAPID  X=" if kind == 0 else " LINEAR X="
        expected.append("TP" + slot_number(slot) + label + number(float(xt)) + " Y=" +
                        number(float(yt)) + " Z=" + number(float(zt)))
    drawing = os.path.join(folder, "listing.QBG")
    write_drawing(drawing, [], motions)
    pdf = os.path.join(folder, "listing.pdf")
    run(geom_script, env, folder, f"open {drawing}\nprinter {pdf}\nrun mnuprintgdp\n")
    count = pages(pdf)
    if count < 3:
        fail(f"200 motions listed on {count - 1} pages: expected more than one")
    printed = []
    for page in range(2, count + 1):
        printed += [" ".join(l.split()) for l in page_text(pdf, page).splitlines()
                    if l.strip().startswith("TP")]
    want = [" ".join(l.split()) for l in expected]
    if printed != want:
        missing = [l for l in want if l not in printed]
        fail(f"listing differs: {len(printed)} lines printed, {len(want)} expected; "
             f"first missing {missing[:3]}; first printed {printed[:3]}")


def render(pdf, folder):
    base = os.path.join(folder, "page")
    subprocess.run(["pdftoppm", "-gray", "-r", str(DPI), "-f", "1", "-l", "1", pdf, base],
                   check=True)
    name = [f for f in os.listdir(folder) if f.startswith("page") and f.endswith(".pgm")][0]
    path = os.path.join(folder, name)
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    # P5 width height maxval, then the bytes.
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    return width, height, parts[4]


def pixel_at(image, view, x, y):
    width, height, pixels = image
    xmin, xmax, ymin, ymax = view
    area_w, area_h = PAGE_W_PT - 2 * MARGIN_PT, PAGE_H_PT - 2 * MARGIN_PT
    aspect = round(area_w * 20) / round(area_h * 20)
    w = max(xmax - xmin, (ymax - ymin) * aspect)
    top = ymin + w / aspect
    px = (MARGIN_PT + (x - xmin) / w * area_w) * DPI / 72
    py = (MARGIN_PT + (top - y) / (w / aspect) * area_h) * DPI / 72
    return int(round(px)), int(round(py))


def darkest(image, px, py, reach=2):
    width, height, pixels = image
    values = [pixels[(py + dy) * width + px + dx]
              for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1)
              if 0 <= px + dx < width and 0 <= py + dy < height]
    return min(values) if values else 255


def check_pixels(geom_script, env, folder):
    entities = [" 2  0  0  0 2.0 2.0 0.0 8.0 4.0 0.0 0.0 ",
                " 3  0  0  0 5.0 4.0 1.5 0.0 0.0 0.0 360.0 "]
    drawing = os.path.join(folder, "pixels.QBG")
    write_drawing(drawing, entities, [])
    cases = [
        # window, probes that must be dark, probes that must be white
        ("wide", (1, 11, 1, 6), [(5, 3), (6.5, 4), (5, 5.5), (3.5, 4), (5, 2.5)],
         [(10, 1.5), (1.5, 5.5), (3, 9), (6, 12), (10, 14)]),
        ("tall", (1, 9, 1, 11), [(5, 3), (6.5, 4), (5, 5.5), (3.5, 4), (5, 2.5)],
         [(8.5, 10), (10, 6), (12, 2), (1.5, 8)]),
    ]
    for name, window, dark, white in cases:
        x1, x2, y1, y2 = window
        pdf = os.path.join(folder, f"{name}.pdf")
        out = run(geom_script, env, folder,
                  f"open {drawing}\nrun mnuzoom\ndrag {x1} {y1} {x2} {y2}\nview\n"
                  f"printer {pdf}\nrun mnuprint\n")
        view = view_of(out)
        image = render(pdf, folder)
        for x, y in dark:
            px, py = pixel_at(image, view, x, y)
            if darkest(image, px, py) > 160:
                fail(f"{name}: ({x}, {y}) at pixel ({px}, {py}) is not dark")
        for x, y in white:
            px, py = pixel_at(image, view, x, y)
            if darkest(image, px, py, 3) < 250:
                fail(f"{name}: ({x}, {y}) at pixel ({px}, {py}) is not white")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    geom_script = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        program = make_program_folder(folder, geom_script)
        env = dict(os.environ, QBX_PROGRAM_DIR=program, QBX_WINDOWS_DIR=folder,
                   QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder)
        drawing = os.path.join(folder, "small.QBG")
        write_drawing(drawing, [" 2  0  0  0 0.0 0.0 0.0 3.0 4.0 0.0 0.0 "],
                      [" 0  12  1  0 0.0 0.0 0.1 0.0 0.0 0.0 0.0 ",
                       " 1  12  1  0 1.0 2.0 -0.5 0.0 0.0 0.1 5.0 "])
        check_counts(geom_script, env, folder, drawing)
        check_listing(geom_script, env, folder)
        check_pixels(geom_script, env, folder)
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print("print check passed")


if __name__ == "__main__":
    main()
