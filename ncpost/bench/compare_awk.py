#!/usr/bin/python3
"""The post beside the plainest reformat of the same records.

    ncpost/bench/compare_awk.py BUILD_BIN [RECORDS ...]     (default 1000000)

For each record count it writes a 3-D finishing job (ncpost_bench
--write-finishing: CR LF lines, 70% feeds, 20% counter-clockwise arcs, 10%
rapids, coordinates in -50..50 with four decimals), then runs, five times
each and side by side, with the output to /dev/null:

  ncpost-run WPOSTS.INI Bench FILE    (a machine of default settings, MTYPE= 1)
  mawk '<one printf per record>' FILE (the bare reformat, no post rules)

and prints the best time of each, the ratio post / mawk, the peak resident
memory of each and the load of the machine. It needs mawk (Debian's mawk)
and /usr/bin/time (Debian's time).
"""
import os
import subprocess
import sys
import tempfile
import time

AWK_PROGRAM = (
    '{ if ($1==1) printf "G01X%.4fY%.4fZ%.4fF%.1f\\n",$2,$3,$4,$5; '
    'else if ($1==0) printf "G00X%.4fY%.4f\\n",$2,$3; '
    'else printf "G03X%.4fY%.4fI%.4fJ%.4f\\n",$2,$3,$6-$2,$7-$3}'
)
RUNS = 5
MAWK = "/usr/bin/mawk"
TIME = "/usr/bin/time"


def run(command, folder):
    """Wall time in seconds and peak resident memory in MB of one run.

    The memory is measured by /usr/bin/time: a child forked from this
    script would count the script's own pages as its peak."""
    report = os.path.join(folder, "time.txt")
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        status = subprocess.run([TIME, "-f", "%M", "-o", report] + command, stdout=sink,
                                env=dict(os.environ, LC_ALL="C")).returncode
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: " + " ".join(command))
    with open(report) as f:
        kilobytes = int(f.read().split()[-1])
    return elapsed, kilobytes / 1024.0


def compare(bin_dir, records, folder):
    toolpath = os.path.join(folder, "NCCODE_%d.DAT" % records)
    subprocess.run([os.path.join(bin_dir, "ncpost_bench"), "--write-finishing", toolpath,
                    str(records)], check=True)
    library = os.path.join(folder, "WPOSTS.INI")
    with open(library, "wb") as f:
        f.write(b"[Machine Names]\r\nMachine1=Bench\r\n[Bench]\r\nMTYPE= 1\r\n")
    post = [os.path.join(bin_dir, "ncpost-run"), library, "Bench", toolpath]
    awk = [MAWK, AWK_PROGRAM, toolpath]
    posts, awks = [], []
    for _ in range(RUNS):
        posts.append(run(post, folder))
        awks.append(run(awk, folder))
    best_post = min(t for t, _ in posts)
    best_awk = min(t for t, _ in awks)
    size = os.path.getsize(toolpath) / 1e6
    os.remove(toolpath)
    print("%9d records (%.0f MB): post %.3f s, mawk %.3f s, ratio %.3f; "
          "peak RSS post %.1f MB, mawk %.1f MB"
          % (records, size, best_post, best_awk, best_post / best_awk,
             max(m for _, m in posts), max(m for _, m in awks)))
    return best_post


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for program, package in ((MAWK, "mawk"), (TIME, "time")):
        if not os.access(program, os.X_OK):
            sys.exit("compare_awk.py needs %s (apt-get install %s)" % (program, package))
    bin_dir = sys.argv[1]
    counts = [int(a) for a in sys.argv[2:]] or [1000000]
    print("best of %d, load average before: %s" % (RUNS, " ".join(
        "%.2f" % v for v in os.getloadavg())))
    times = {}
    with tempfile.TemporaryDirectory(prefix="ncpost-compare-") as folder:
        for records in counts:
            times[records] = compare(bin_dir, records, folder)
    if len(times) > 1:
        low, high = min(times), max(times)
        print("post time %d -> %d records: x%.2f" % (low, high, times[high] / times[low]))
    print("load average after: %s" % " ".join("%.2f" % v for v in os.getloadavg()))


if __name__ == "__main__":
    main()
