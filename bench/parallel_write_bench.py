#!/usr/bin/env python3
"""Writing four instruments at once against writing one, in the same run.

A production line writes several instruments with one q720ctl call (--port given several
times); each port has its own thread and line, so four instruments should take about as long
as one. Four q720-sim instruments run paced at 2400 baud, as real ones answer, each on its own
pseudo-terminal. Each round writes one file into one instrument and into all four, the single
write first in one round and second in the next. Reported: the median wall time of each and
their ratio. Goal: four within 1.15 x the time of one.
Usage: parallel_write_bench.py BIN_DIR [ROUNDS]
  ROUNDS   rounds of alternating runs (default 7, at least 3)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 1.15
PORTS = 4


def run(argv, env):
    start = time.perf_counter()
    done = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(argv)} ended with status {done.returncode}:\n"
                 f"{done.stdout}{done.stderr}")
    return elapsed * 1000  # ms


def main():
    bin_dir = sys.argv[1]
    rounds = max(3, int(sys.argv[2]) if len(sys.argv) > 2 else 7)
    ctl = os.path.join(bin_dir, "q720ctl")
    with tempfile.TemporaryDirectory() as work:
        # Settings and history of the run's own, never the user's.
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"))
        sims, ports = [], []
        try:
            for i in range(PORTS):
                link = os.path.join(work, f"tty{i}")
                sim = subprocess.Popen([os.path.join(bin_dir, "q720-sim"), "--link", link,
                                        "--options", f"serial={1000 + i}"],
                                       stdout=subprocess.PIPE, text=True)
                sim.stdout.readline()  # the terminal's path: the instrument serves
                sims.append(sim)
                ports += ["--port", link]
            plant = os.path.join(work, "line.qxc")
            run([ctl, "new", plant], env)
            run([ctl, "set", plant, "machineFactor=12.5"], env)
            one_cmd = [ctl, "write", plant] + ports[:2]
            all_cmd = [ctl, "write", plant] + ports
            one, four = [], []
            for r in range(rounds):
                if r % 2 == 0:
                    one.append(run(one_cmd, env))
                    four.append(run(all_cmd, env))
                else:
                    four.append(run(all_cmd, env))
                    one.append(run(one_cmd, env))
        finally:
            for sim in sims:
                sim.terminate()
                sim.wait()
    one_ms, four_ms = statistics.median(one), statistics.median(four)
    ratio = four_ms / one_ms
    print(f"write, one paced instrument:   {one_ms:8.0f} ms (median of {rounds})")
    print(f"write, {PORTS} paced instruments: {four_ms:8.0f} ms (median of {rounds})")
    print(f"ratio {ratio:.3f} (goal: at most {GOAL})")
    return 0 if ratio <= GOAL else 1


if __name__ == "__main__":
    sys.exit(main())
