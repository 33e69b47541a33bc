#!/usr/bin/python3
"""Independent check of the RTF reader: LibreOffice Writer converts each file
to text, and its words and numbers must equal the reader's plain text, with
whitespace normalised.

usage: rtf_writer_check.py RTF_TEXT SOFFICE_CONVERT FILE...
"""
import os
import subprocess
import sys
import tempfile

rtf_text, convert, files = sys.argv[1], sys.argv[2], sys.argv[3:]
failures = []
with tempfile.TemporaryDirectory() as out:
    done = subprocess.run([convert, "--to", "txt:Text (encoded):UTF8", "--outdir", out, *files],
                          capture_output=True, timeout=600)
    if done.returncode != 0:
        sys.exit("soffice-convert failed: " + done.stderr.decode(errors="replace"))
    for f in files:
        ours = subprocess.run([rtf_text, f], capture_output=True, check=True).stdout.decode("utf-8")
        stem = os.path.splitext(os.path.basename(f))[0]
        with open(os.path.join(out, stem + ".txt"), encoding="utf-8-sig") as t:
            theirs = t.read()
        a, b = ours.split(), theirs.split()
        if a != b:
            i = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
            failures.append(f"{os.path.basename(f)}: word {i}: ours {a[i:i+6]} theirs {b[i:i+6]}")
        else:
            print(f"{os.path.basename(f)}: {len(a)} words agree")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
