#!/usr/bin/env python3
"""The fixed cost of one q720ctl call against a minimal QCoreApplication, in the same run.

A production line calls q720ctl once per instrument and file, so what a short command costs is
mostly starting the program. Each round runs the floor (q720_minimal_core: a QCoreApplication
linking Qt Core and Qt Serial Port, as q720ctl's core does) beside one command, for each of
`show`, `new`, `check` and `diff` of two files in turn, the floor first in one round and second
in the next, so every command has floor runs beside it. Reported: the median wall time from
start to exit and the median CPU time (user + system) of each, with its ratio to the floor's,
and, when valgrind is installed, the instructions of one run of the floor and of `show`, which
do not depend on what else the machine does. Goal: `show` within 1.3 x the floor's wall time.
Usage: ctl_call_bench.py BIN_DIR [ROUNDS] [--ctl PROGRAM]
  ROUNDS   rounds of alternating runs (default 60, at least 30)
  --ctl    measure another q720ctl build (an older one, say) against the same floor
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 1.3


def run(argv, env, devnull, expected=0):
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != expected:
        sys.exit(f"{' '.join(argv)} ended with status {os.waitstatus_to_exitcode(status)}")
    return elapsed * 1000, (usage.ru_utime + usage.ru_stime) * 1000  # ms, ms


def instructions(argv, env, work):
    """Instructions of one run under callgrind, or None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    out = os.path.join(work, "callgrind.out")
    done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + argv,
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = re.search(r"Collected : (\d+)", done.stderr) or re.search(r"refs:\s+([\d,]+)",
                                                                      done.stderr)
    return int(found.group(1).replace(",", "")) if found else None


def main():
    args = sys.argv[1:]
    ctl = None
    if "--ctl" in args:
        at = args.index("--ctl")
        ctl = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    bin_dir = args[0]
    rounds = max(30, int(args[1]) if len(args) > 1 else 60)
    ctl = ctl or os.path.join(bin_dir, "q720ctl")
    floor = [os.path.join(bin_dir, "q720_minimal_core")]

    work = tempfile.mkdtemp(prefix="q720-ctl-bench-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    a, b, c = (os.path.join(work, name) for name in ("a.qxc", "b.qxc", "c.qxc"))
    subprocess.run([ctl, "new", a], env=env, check=True)
    subprocess.run([ctl, "set", a, "machineFactor=2.5", "-o", b], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    # Each command with its exit status: the two files differ in one parameter.
    commands = {"show FILE": ([ctl, "show", a], 0), "new FILE": ([ctl, "new", c], 0),
                "check FILE": ([ctl, "check", a], 0), "diff A B": ([ctl, "diff", a, b], 1)}

    devnull = os.open(os.devnull, os.O_WRONLY)
    floor_runs, runs = [], {name: [] for name in commands}
    load_before = os.getloadavg()[0]
    for argv, expected in [(floor, 0)] + list(commands.values()):  # warm-up: a file cache alike
        run(argv, env, devnull, expected)
    for turn in range(rounds):
        for name, (argv, expected) in commands.items():
            # Which of the two goes first alternates too, so neither gains from its place.
            if turn % 2:
                runs[name].append(run(argv, env, devnull, expected))
            floor_runs.append(run(floor, env, devnull))
            if not turn % 2:
                runs[name].append(run(argv, env, devnull, expected))

    floor_ms = statistics.median(r[0] for r in floor_runs)
    floor_cpu = statistics.median(r[1] for r in floor_runs)
    # Wall times of a few milliseconds grow with what else runs: the load tells how far to trust
    # them (the CPU times and instructions hardly move).
    print(f"One q720ctl call against a minimal QCoreApplication (Qt Core, Qt Serial Port), "
          f"{rounds} alternating rounds, medians; load average {load_before:.1f} before the "
          f"runs, {os.getloadavg()[0]:.1f} after")
    print(f"  {'floor':22} {floor_ms:6.2f} ms wall          {floor_cpu:6.2f} ms CPU")
    ratios = {}
    for name in commands:
        ms = statistics.median(r[0] for r in runs[name])
        cpu = statistics.median(r[1] for r in runs[name])
        ratios[name] = ms / floor_ms
        cpu_ratio = f"(x{cpu / floor_cpu:.2f})" if floor_cpu > 0 else ""
        print(f"  {'q720ctl ' + name:22} {ms:6.2f} ms wall (x{ratios[name]:.2f})  {cpu:6.2f} ms CPU "
              f"{cpu_ratio}")
    floor_ir = instructions(floor, env, work)
    show_ir = instructions(commands["show FILE"][0], env, work)
    if floor_ir and show_ir:
        print(f"  instructions (callgrind, one run): floor {floor_ir:,}, q720ctl show "
              f"{show_ir:,} (x{show_ir / floor_ir:.2f})")
    os.close(devnull)
    shutil.rmtree(work, ignore_errors=True)
    ok = ratios["show FILE"] <= GOAL
    print(f"show {'within' if ok else 'OVER'} the goal ({GOAL} x the floor's wall time)")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
