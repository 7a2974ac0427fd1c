#!/usr/bin/env python3
"""How long q720 lives on after File > Exit, with and without the simulated instrument.

Each variant is started ROUNDS times with empty settings in a temporary home; the program
chooses File > Exit as soon as its window is shown and idle (Q720_EXIT_WHEN_IDLE) and marks
that moment on standard error. Reported: the median and the longest time from that mark to the
end of the process, and whether the settings were written. Goal: within 200 ms.
Usage: exit_bench.py BIN_DIR [ROUNDS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

MARK = b"q720: File > Exit"
GOAL_MS = 200


def run(argv, env):
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    marked = None
    for line in proc.stderr:
        if line.startswith(MARK):
            marked = time.perf_counter()
            break
    proc.stderr.read()  # the rest, up to the end of the process
    status = proc.wait(timeout=60)
    ended = time.perf_counter()
    if status != 0 or marked is None:
        sys.exit(f"{' '.join(argv)}: status {status}, exit mark {'seen' if marked else 'missing'}")
    return (ended - marked) * 1000


def main():
    bin_dir = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    q720 = os.path.join(bin_dir, "q720")
    variants = {"q720": [q720], "q720 --simulate": [q720, "--simulate"]}
    ok = True
    print(f"From File > Exit to the end of the process, {rounds} rounds")
    for name, argv in variants.items():
        times = []
        for _ in range(rounds + 1):  # the first is a warm-up
            home = tempfile.mkdtemp(prefix="q720-exit-")
            config = os.path.join(home, ".config")
            env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, Q720_EXIT_WHEN_IDLE="1")
            env.setdefault("QT_QPA_PLATFORM", "offscreen")
            times.append(run(argv, env))
            stored = os.path.join(config, "Morvex", "Tachometer Q720.conf")
            with open(stored, encoding="utf-8") as f:
                if "DisplayInterval=" not in f.read():
                    sys.exit(f"{name}: settings not written")
        times = times[1:]
        worst = max(times)
        print(f"  {name:16} median {statistics.median(times):6.1f} ms   longest {worst:6.1f} ms")
        ok = ok and worst <= GOAL_MS
    print(f"within the goal ({GOAL_MS} ms)" if ok else f"OVER the goal ({GOAL_MS} ms)")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
