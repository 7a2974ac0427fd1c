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

With --steady SETTLE WINDOW the two poll side by side, each from its own simulated instrument,
and the CPU time each spends in the same WINDOW seconds after SETTLE seconds of polling is
compared (from the kernel's per-thread run times), as the median of its six parts: after five
minutes the trend holds a full window of samples, as it does for the rest of a long run.
Usage: polling_cpu_bench.py BIN_DIR [ROUNDS [CYCLES]]
       polling_cpu_bench.py BIN_DIR --steady SETTLE WINDOW
"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import VirtualDisplay  # noqa: E402

INTERVAL_MS = 250
GOAL = 1.5
PARTS = 6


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


def run_seconds(pid):
    """CPU time of all the threads of a running process so far, in seconds."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat", encoding="ascii") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended
    return total / 1e9


def steady(bin_dir, settle, window):
    work = tempfile.mkdtemp(prefix="q720-polling-")
    sims, devices = [], []
    try:
        for name in ("desktop", "ctl"):
            device = os.path.join(work, name)
            sims.append(subprocess.Popen([os.path.join(bin_dir, "q720-sim"), "--link", device],
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL))
            sims[-1].stdout.readline()
            devices.append(device)
        with VirtualDisplay() as display:
            home = os.path.join(work, "home")
            env = display.env(dict(os.environ, HOME=home,
                                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                   LANG="C.UTF-8", LC_ALL="C.UTF-8"))
            env.pop("LANGUAGE", None)
            desktop_settings(home, devices[0])
            desktop = subprocess.Popen([os.path.join(bin_dir, "q720")],
                                       env=dict(env, Q720_MEASURE_CYCLES="1000000"),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            ctl = subprocess.Popen([os.path.join(bin_dir, "q720ctl"), "measure", "--port",
                                    devices[1], "--interval", str(INTERVAL_MS), "--count",
                                    "1000000"], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
            lines = [0]

            def count():
                for _ in ctl.stdout:
                    lines[0] += 1
            threading.Thread(target=count, daemon=True).start()
            marks = []
            try:
                time.sleep(settle)
                # The window in parts: the machine's other load comes and goes, and falls on
                # both programs alike within a part.
                for _ in range(PARTS + 1):
                    marks.append((run_seconds(desktop.pid), run_seconds(ctl.pid), lines[0]))
                    time.sleep(window / PARTS)
            finally:
                desktop.kill()
                ctl.kill()
                desktop.wait()
                ctl.wait()
    finally:
        for sim in sims:
            sim.terminate()
            sim.wait(timeout=10)
    desktop_cpu, ctl_cpu, cycles = (e - s for e, s in zip(marks[-1], marks[0]))
    ratios = [(b[0] - a[0]) / (b[1] - a[1]) for a, b in zip(marks, marks[1:])]
    ratio = statistics.median(ratios)
    print(f"CPU time in {window:.0f} s of polling at {INTERVAL_MS} ms after {settle:.0f} s, side "
          f"by side ({cycles} cycles of q720ctl), in {PARTS} parts")
    print(f"  q720 (window shown)  {desktop_cpu * 1000:8.1f} ms CPU ({desktop_cpu / cycles * 1000:.2f} "
          f"ms a cycle)")
    print(f"  q720ctl measure      {ctl_cpu * 1000:8.1f} ms CPU ({ctl_cpu / cycles * 1000:.2f} ms a "
          f"cycle)")
    print(f"  q720 / q720ctl: x{ratio:.2f} (median of the parts; "
          f"{' '.join(f'{r:.2f}' for r in ratios)}; whole window x{desktop_cpu / ctl_cpu:.2f})")
    ok = ratio <= GOAL
    print(f"within the goal ({GOAL} x q720ctl)" if ok else f"OVER the goal ({GOAL} x q720ctl)")
    return 0 if ok else 1


def main():
    bin_dir = sys.argv[1]
    if len(sys.argv) == 5 and sys.argv[2] == "--steady":
        return steady(bin_dir, float(sys.argv[3]), float(sys.argv[4]))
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
