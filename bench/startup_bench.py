#!/usr/bin/env python3
"""Start-up of q720 against a minimal Qt main window, measured in the same run.

Both are shown on a virtual X server (Xvfb), as users see them. Each program is started ROUNDS
times, alternating, with empty settings in a temporary home and in English (the program's own
texts); it ends by itself once its window is shown and idle. Reported: the median wall time from
process start to exit and the median peak resident memory, each with its ratio to the minimal
window. Goal: at most 1.10 x the time and 1.05 x the memory.
Usage: startup_bench.py BIN_DIR [ROUNDS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import VirtualDisplay  # noqa: E402

TIME_GOAL = 1.10
MEMORY_GOAL = 1.05


def run(argv, env):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{argv[0]} ended with status {status}")
    return elapsed * 1000, usage.ru_maxrss / 1024  # ms, MiB


def main():
    bin_dir = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    home = tempfile.mkdtemp(prefix="q720-bench-")
    with VirtualDisplay() as display:
        env = display.env(dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                               LANG="C.UTF-8", LC_ALL="C.UTF-8", Q720_QUIT_WHEN_IDLE="1"))
        env.pop("LANGUAGE", None)
        programs = {"minimal Qt window": [os.path.join(bin_dir, "q720_minimal_window")],
                    "q720": [os.path.join(bin_dir, "q720")]}
        results = {name: [] for name in programs}
        for name, argv in programs.items():  # one warm-up each, so the file cache is alike
            run(argv, env)
        for _ in range(rounds):
            for name, argv in programs.items():
                results[name].append(run(argv, env))
    floor_ms = statistics.median(r[0] for r in results["minimal Qt window"])
    floor_mb = statistics.median(r[1] for r in results["minimal Qt window"])
    print(f"Start-up until shown and idle, X server {display.display}, English, "
          f"{rounds} alternating rounds (medians)")
    ok = True
    for name in programs:
        ms = statistics.median(r[0] for r in results[name])
        mb = statistics.median(r[1] for r in results[name])
        print(f"  {name:18} {ms:7.1f} ms (x{ms / floor_ms:.2f})   peak {mb:6.1f} MiB "
              f"(x{mb / floor_mb:.2f})")
        ok = ok and ms <= TIME_GOAL * floor_ms and mb <= MEMORY_GOAL * floor_mb
    print("  in a translation: not measured, the program has no translation yet")
    goal = f"{TIME_GOAL} x the time, {MEMORY_GOAL} x the memory of the minimal window"
    print(f"within the goal ({goal})" if ok else f"OVER the goal ({goal})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
