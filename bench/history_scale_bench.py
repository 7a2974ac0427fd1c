#!/usr/bin/env python3
"""The commissioning history at scale, each figure against a reference measured in the same run.

A history of RECORDS records (1,000,000 by default) is built first: q720ctl records one Read
Parameters from the simulated instrument, so the file has the program's own schema and a real
parameter set, and sqlite3 copies that record in one transaction, a minute apart (so the times
cross daylight-saving changes where the zone has them), with serial numbers, operations,
programs and file names varied.

Then, alternating, ROUNDS times each:
  q720ctl history          against sqlite3 printing the same columns, newest first
  q720ctl history --json   against sqlite3 -json printing them
  File > History           (q720_history_window_bench) against the same window on an empty history
Reported: the median wall time with its ratio to the reference, and the peak resident memory of
each process. Output goes to /dev/null; one run of each listing is checked beforehand.
Goals: each listing within 1.5 x sqlite3 and below 50 MiB; the window's first rows within
0.3 s and the program below 60 MiB.
Usage: history_scale_bench.py BIN_DIR [ROUNDS] [RECORDS]
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

COLUMNS = "id, recorded_at, operation, model, serial_number, firmware, program, file"
SELECT = f"SELECT {COLUMNS} FROM records ORDER BY id DESC"
LIST_RATIO_GOAL = 1.5
LIST_MIB_GOAL = 50
WINDOW_MS_GOAL = 300
WINDOW_MIB_GOAL = 60


def run(argv, env=None, keep_output=False):
    """Wall seconds, peak resident MiB and (when kept) the output of one process.

    The peak comes from /usr/bin/time, a small process: a child forked from this one would
    count this interpreter's memory as its own."""
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv, env=env,
                              stdout=subprocess.PIPE if keep_output else subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit(f"{' '.join(argv)}: status {proc.returncode}\n"
                     f"{proc.stderr.decode(errors='replace')}")
        mib = int(peak.read().split()[-1]) / 1024
        return (elapsed, mib, proc.stdout) if keep_output else (elapsed, mib)


def output_lines(argv, env=None):
    """The lines a program prints, one at a time."""
    with subprocess.Popen(argv, env=env, stdout=subprocess.PIPE) as proc:
        yield from proc.stdout
    if proc.returncode != 0:
        sys.exit(f"{' '.join(argv)}: status {proc.returncode}")


def build_history(bin_dir, folder, records):
    home = os.path.join(folder, "home")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"))
    subprocess.run([os.path.join(bin_dir, "q720ctl"), "read", "--simulate=no-pace,serial=10000000",
                    "-o", os.path.join(folder, "read.qxc")], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    made = glob.glob(os.path.join(home, "data", "*", "*", "history.sqlite"))
    if len(made) != 1:
        sys.exit("q720ctl recorded no history")
    path = os.path.join(folder, "history.sqlite")
    shutil.move(made[0], path)
    # The program's file stays in WAL mode; only the copying goes without a journal.
    script = f"""
        PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {records - 1})
        INSERT INTO records (recorded_at, operation, model, serial_number, firmware, program,
                             file, parameters)
        SELECT strftime('%Y-%m-%dT%H:%M:%fZ', 1600000000 + i * 60, 'unixepoch'), 1 + i % 4,
               model, 10000000 + i % 5000, firmware,
               CASE i % 2 WHEN 0 THEN 'q720' ELSE 'q720ctl' END,
               '/plant/line ' || (i % 7) || '/unit ' || (i % 5000) || '.qxc', parameters
        FROM n, (SELECT * FROM records WHERE id = 1);
        COMMIT;
        PRAGMA journal_mode = WAL;
    """
    subprocess.run(["sqlite3", path], input=script.encode(), check=True, stdout=subprocess.DEVNULL)
    return path


def check_listings(ctl, path, records):
    """The listings hold every record, newest first, before any is timed."""
    count, first, last = -1, b"", b""
    for line in output_lines([ctl, "history", "--database", path]):
        count += 1
        first = first or (line if count == 1 else b"")
        last = line
    if count != records or not first.lstrip().startswith(b"%d " % records) \
            or not last.lstrip().startswith(b"1 "):
        sys.exit(f"q720ctl history listed {count} records, not {records} newest first")
    ids, opening, closing = [], None, None
    for line in output_lines([ctl, "history", "--json", "--database", path]):
        opening = opening or line
        closing = line
        if line.startswith(b'        "id": '):
            ids.append(int(line.split()[1].rstrip(b",")))
    if ids != list(range(records, 0, -1)) or (opening, closing) != (b"[\n", b"]\n"):
        sys.exit(f"q720ctl history --json listed {len(ids)} records, not {records} newest first")


def main():
    bin_dir = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    records = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    if not shutil.which("sqlite3"):
        sys.exit("sqlite3 is missing: scripts/install-deps.sh installs it")
    ctl = os.path.join(bin_dir, "q720ctl")
    window = os.path.join(bin_dir, "q720_history_window_bench")
    folder = tempfile.mkdtemp(prefix="q720-history-scale-")
    try:
        started = time.perf_counter()
        path = build_history(bin_dir, folder, records)
        print(f"History of {records:,} records built in {time.perf_counter() - started:.1f} s "
              f"({os.path.getsize(path) / 1048576:.0f} MiB)")
        check_listings(ctl, path, records)
        empty = os.path.join(folder, "none.sqlite")
        env = dict(os.environ)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")

        pairs = {
            "text": ([ctl, "history", "--database", path],
                     ["sqlite3", "-readonly", path, SELECT]),
            "--json": ([ctl, "history", "--json", "--database", path],
                       ["sqlite3", "-readonly", "-json", path, SELECT]),
        }
        results = {name: ([], []) for name in pairs}
        shown = ([], [])  # (ms, peak MiB, before MiB) on the big history, and on an empty one
        for name, (ours, reference) in pairs.items():  # warm-up, so the file cache is alike
            run(ours)
            run(reference)
        for _ in range(rounds):
            for name, (ours, reference) in pairs.items():
                results[name][0].append(run(ours))
                results[name][1].append(run(reference))
            for side, database in ((0, path), (1, empty)):
                _, mib, out = run([window, database], env, keep_output=True)
                fields = dict(f.split("=") for f in out.decode().split())
                shown[side].append((float(fields["first_rows_ms"]), mib,
                                    float(fields["before_mib"])))

        ok = True
        print(f"Listing every record, {rounds} rounds, output to /dev/null")
        for name, (ours, reference) in results.items():
            ours_s = statistics.median(r[0] for r in ours)
            ref_s = statistics.median(r[0] for r in reference)
            ours_mib = max(r[1] for r in ours)
            ref_mib = max(r[1] for r in reference)
            ratio = ours_s / ref_s
            print(f"  q720ctl history {name:7} {ours_s:6.2f} s (x{ratio:.2f} sqlite3 {ref_s:.2f} s)"
                  f"   peak {ours_mib:6.1f} MiB (sqlite3 {ref_mib:.1f} MiB)")
            ok = ok and ratio <= LIST_RATIO_GOAL and ours_mib < LIST_MIB_GOAL
        big_ms = statistics.median(r[0] for r in shown[0])
        floor_ms = statistics.median(r[0] for r in shown[1])
        big_mib = max(r[1] for r in shown[0])
        floor_mib = max(r[1] for r in shown[1])
        before_mib = statistics.median(r[2] for r in shown[0])
        print(f"File > History, platform {env['QT_QPA_PLATFORM']}, {rounds} rounds")
        print(f"  first rows shown   {big_ms:7.1f} ms (empty history: {floor_ms:.1f} ms)")
        print(f"  program peak       {big_mib:7.1f} MiB (empty history: {floor_mib:.1f} MiB; "
              f"{before_mib:.1f} MiB before File > History)")
        ok = ok and big_ms <= WINDOW_MS_GOAL and big_mib < WINDOW_MIB_GOAL
        print(f"goals (listings within {LIST_RATIO_GOAL} x sqlite3 and below {LIST_MIB_GOAL} MiB; "
              f"first rows within {WINDOW_MS_GOAL} ms, below {WINDOW_MIB_GOAL} MiB): "
              + ("met" if ok else "NOT met"))
        return 0 if ok else 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
