#!/usr/bin/env python3
"""CPU time of the desktop program reading measure data every 250 ms, against `q720ctl measure
--interval 250` reading the same cycles, both from one paced simulated instrument (q720-sim) that
runs as a process of its own.

q720 runs with its window shown on a virtual X server (Xvfb), as users see it: once idle it
chooses Q720 > Start, and Stop and File > Exit after the given number of cycles
(Q720_MEASURE_CYCLES). The two programs alternate, each run with CYCLES + 1 cycles and with one
cycle: the difference is the CPU time of CYCLES cycles without start-up and exit. CPU time is user
plus system time of the child, from wait4. Reported: the medians and their ratio.
Goal: q720 within 1.5 x q720ctl.
Usage: polling_cpu_bench.py BIN_DIR [ROUNDS [CYCLES]]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import VirtualDisplay  # noqa: E402

INTERVAL_MS = 250
GOAL = 1.5


def cpu_seconds(argv, env, timeout):
    """Runs a program to its end; its CPU time (user + system) and wall time in seconds."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.perf_counter() - start > timeout:
            proc.kill()
            sys.exit(f"{' '.join(argv)}: still running after {timeout:.0f} s")
        time.sleep(0.05)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{' '.join(argv)}: status {status}: {proc.stderr.read().decode(errors='replace')}")
    proc.stderr.close()
    return usage.ru_utime + usage.ru_stime, wall


def desktop_settings(home, device):
    """The interface COM1 on the simulated instrument, the shortest display interval."""
    folder = os.path.join(home, ".config", "Morvex")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Tachometer Q720.conf"), "w", encoding="utf-8") as f:
        f.write(f"[Settings]\nCommPort=1\nDisplayInterval={INTERVAL_MS}\n\n"
                f"[Ports]\nCOM1={device}\n")


def main():
    bin_dir = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    cycles = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    work = tempfile.mkdtemp(prefix="q720-polling-")
    device = os.path.join(work, "q720")
    sim = subprocess.Popen([os.path.join(bin_dir, "q720-sim"), "--link", device],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        sim.stdout.readline()  # the terminal's path: it serves from now on
        with VirtualDisplay() as display:
            return measure(bin_dir, work, device, display, rounds, cycles)
    finally:
        sim.terminate()
        sim.wait(timeout=10)


def measure(bin_dir, work, device, display, rounds, cycles):
    home = os.path.join(work, "home")
    env = display.env(dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           LANG="C.UTF-8", LC_ALL="C.UTF-8"))
    env.pop("LANGUAGE", None)

    def desktop(n):
        desktop_settings(home, device)
        return cpu_seconds([os.path.join(bin_dir, "q720")],
                           dict(env, Q720_MEASURE_CYCLES=str(n)), 30 + 2 * n)

    def ctl(n):
        return cpu_seconds([os.path.join(bin_dir, "q720ctl"), "measure", "--port", device,
                            "--interval", str(INTERVAL_MS), "--count", str(n)], env, 30 + 2 * n)

    programs = {"q720 (window shown)": desktop, "q720ctl measure": ctl}
    for run in programs.values():  # one warm-up each, so the file cache is alike
        run(1)
    results = {name: [] for name in programs}
    for _ in range(rounds):
        for name, run in programs.items():
            long_cpu, long_wall = run(cycles + 1)
            short_cpu, short_wall = run(1)
            results[name].append((long_cpu - short_cpu, long_cpu, long_wall - short_wall))

    print(f"CPU time of {cycles} measure cycles at {INTERVAL_MS} ms against the paced simulated "
          f"instrument, X server {display.display}, {rounds} alternating rounds (medians)")
    medians = {}
    for name, rows in results.items():
        cpu = statistics.median(r[0] for r in rows)
        whole = statistics.median(r[1] for r in rows)
        wall = statistics.median(r[2] for r in rows)
        medians[name] = (cpu, whole)
        print(f"  {name:20} {cpu * 1000:8.1f} ms CPU  ({cpu / cycles * 1000:5.2f} ms a cycle, "
              f"{cpu / wall * 100:4.1f} % of one core; whole run with start-up "
              f"{whole * 1000:7.1f} ms)")
    desktop_cpu, desktop_whole = medians["q720 (window shown)"]
    ctl_cpu, ctl_whole = medians["q720ctl measure"]
    ratio = desktop_cpu / ctl_cpu
    print(f"  q720 / q720ctl: x{ratio:.2f} over the cycles (x{desktop_whole / ctl_whole:.2f} "
          f"with start-up and exit)")
    ok = ratio <= GOAL
    print(f"within the goal ({GOAL} x q720ctl)" if ok else f"OVER the goal ({GOAL} x q720ctl)")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
