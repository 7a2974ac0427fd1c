#!/usr/bin/env python3
"""How long q720ctl takes to report a line that goes dead, at the default and the largest answer
delay.

The simulated instrument (q720-sim, at the pace of 2400 baud, on a pseudo-terminal) stops
answering from a chosen request on and stays silent: at the start of a read, at a parameter
write (the analog output, the seventh request of a write) and at the EEPROM store; and the
terminal itself closes at the store (q720-sim ends there), as when the program of a network relay
ends or an adapter is pulled. q720ctl talks to it through --port with an empty settings folder and
--answer-delay given.

Reported for each case: the time from the first unanswered request reaching the instrument to
q720ctl's "No answer" message, the whole command, the requests the instrument saw from that one
on (three sends of it and nothing after, or the line says so), and beside them what the engine's
retry rule itself takes for it: three sends, each 10 ms after the last wait and as long on the
wire as its bytes take at 2400 baud, two receive windows after each of the extra read time + the
answer delay + 10 ms per expected byte, and the answer delay of quiet before each resend. The
same commands on a healthy line are the reference of the same run.
Usage: dead_line_bench.py BIN_DIR [ROUNDS [DELAY_MS ...]]  (delays: 0 and 5000 unless given)
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

DEFAULT_DELAY_MS = 0  # nothing stored beside the interface: a direct line
LARGEST_DELAY_MS = 5000  # the largest the Interface dialog and --answer-delay take
NO_ANSWER = "No answer from Q720 received !"

# name, q720ctl command, requests answered first, the request that meets the dead line, its
# length and its expected response's length in bytes, its extra read time in ms, and how the line
# dies: "silent" (the instrument stops answering: the port cannot tell) or "gone" (the terminal
# is closed under the port, as when the relay program ends or an adapter is pulled)
CASES = [
    ("read, dead from its first request", "read", 0, "<", 9, 4 + 7, 0, "silent"),
    ("write, dead at the analog output", "write", 6, "F", 26 + 9, 7, 0, "silent"),
    ("write, dead at the EEPROM store", "write", 11, "@", 9, 7, 4000, "silent"),
    ("write, terminal gone at the store", "write", 11, "@", 9, 7, 4000, "gone"),
]


def rule_ms(request, response, extra, delay):
    wire = request * 10 * 1000 / 2400
    window = extra + delay + 10 * response
    return 3 * (10 + wire + 2 * window) + 2 * delay


class Lines(threading.Thread):
    """Collects a stream's lines with the moment each arrived, telling `hook` of each."""

    def __init__(self, stream, hook=None):
        super().__init__(daemon=True)
        self.stream, self.hook, self.lines = stream, hook, []

    def run(self):
        for raw in self.stream:
            line = raw.decode("latin-1").rstrip("\n")
            self.lines.append((time.perf_counter(), line))
            if self.hook:
                self.hook(line)


def command_of(request_line):
    return chr(bytes.fromhex(request_line[3:].replace(" ", ""))[5])


def start_simulator(bin_dir, folder, fault, end_at):
    """q720-sim on a terminal linked at FOLDER/line; it ends on seeing request `end_at`."""
    link = os.path.join(folder, "line")
    argv = [os.path.join(bin_dir, "q720-sim"), "--link", link, "--verbose"]
    if fault:
        argv += ["--fault", fault]
    sim = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if not sim.stdout.readline():  # the device path, once it serves
        sys.exit(f"q720-sim did not start: {sim.stderr.read().decode()}")

    def hook(line):
        if end_at and line.startswith("-> ") and command_of(line) == end_at:
            sim.send_signal(signal.SIGTERM)  # closes the terminal's far end

    trace = Lines(sim.stderr, hook)
    trace.start()
    return sim, trace, link


def stop_simulator(sim, trace):
    if sim.poll() is None:
        sim.send_signal(signal.SIGTERM)
    sim.wait(timeout=30)
    trace.join(timeout=5)


def requests(trace):
    """(moment, command character, answered) of each request the instrument saw; an answer is
    what it meant to send, also when it ended before."""
    seen = []
    lines = trace.lines
    for i in range(len(lines)):
        moment, request = lines[i]
        if not request.startswith("-> "):
            continue
        reply = lines[i + 1][1] if i + 1 < len(lines) else ""
        seen.append((moment, command_of(request), reply.startswith("<- ") and
                     not reply.startswith("<- (nothing)")))
    return seen


def run_case(bin_dir, env, folder, command, skip=None, delay=0, how="silent", dead=None):
    fault = f"no-answer:all:always:0:{skip}" if skip is not None and how == "silent" else ""
    sim, trace, link = start_simulator(bin_dir, folder, fault, dead if how == "gone" else None)
    argv = [os.path.join(bin_dir, "q720ctl"), command, "--port", link,
            "--answer-delay", str(delay)]
    argv += ["-o", os.path.join(folder, "read.q720")] if command == "read" else \
        [os.path.join(folder, "standard.q720")]
    start = time.perf_counter()
    ctl = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    errors = Lines(ctl.stderr)
    errors.start()
    status = ctl.wait(timeout=600)
    end = time.perf_counter()
    errors.join(timeout=5)
    stop_simulator(sim, trace)
    reported = next((t for t, line in errors.lines if NO_ANSWER in line), None)
    return status, start, end, reported, requests(trace)


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    home = tempfile.mkdtemp(prefix="q720-dead-line-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    ctl = os.path.join(bin_dir, "q720ctl")
    subprocess.run([ctl, "new", os.path.join(home, "standard.q720")], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    # The limits these figures stand for are still the program's.
    for delay, status in ((LARGEST_DELAY_MS, 1), (LARGEST_DELAY_MS + 1, 2)):
        got = subprocess.run([ctl, "info", "--port", os.path.join(home, "none"),
                              "--answer-delay", str(delay)], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        if got != status:
            sys.exit(f"--answer-delay {delay} gave status {got}, not {status}: "
                     f"LARGEST_DELAY_MS is out of date")

    delays = [int(d) for d in sys.argv[3:]] or [DEFAULT_DELAY_MS, LARGEST_DELAY_MS]
    print(f"A line that goes dead, q720ctl against q720-sim at 2400 baud, {rounds} round(s); "
          "seconds, median")
    print(f"{'case':36} {'delay':>6} {'to report':>10} {'command':>8} {'rule':>6}  seen after")
    # A healthy line does not wait for the answer delay: once is enough.
    for command in ("read", "write"):
        times = []
        for _ in range(rounds):
            status, start, end, _, _ = run_case(bin_dir, env, home, command, delay=delays[0])
            if status != 0:
                sys.exit(f"{command} on a healthy line: status {status}")
            times.append(end - start)
        print(f"{command + ', healthy line (reference)':36} {delays[0]:6} {'':>10} "
              f"{statistics.median(times):8.1f}")
    failed = False
    for delay in delays:
        for name, command, skip, dead, request, response, extra, how in CASES:
            to_report, whole, notes = [], [], set()
            for _ in range(rounds):
                status, start, end, reported, seen = run_case(bin_dir, env, home, command, skip,
                                                              delay, how, dead)
                if status != 1 or reported is None or len(seen) <= skip:
                    sys.exit(f"{name} at {delay} ms: status {status}, "
                             f"{'reported' if reported else 'no report'}")
                # Silent: the rule's three sends unanswered and nothing after. Gone: the
                # instrument saw the one request it ended on.
                after = seen[skip:]
                expected = [(dead, False)] * 3 if how == "silent" else [(dead, after[0][2])]
                if [(c, answered) for _, c, answered in after] != expected:
                    failed = True
                    notes.add("UNEXPECTED " + "".join(c for _, c, _ in after))
                to_report.append(reported - after[0][0])
                whole.append(end - start)
            rule = f"{rule_ms(request, response, extra, delay) / 1000:6.1f}" \
                if how == "silent" else f"{'-':>6}"
            seen_after = f"3 x {dead}" if how == "silent" else f"1 x {dead}, then gone"
            print(f"{name:36} {delay:6} {statistics.median(to_report):10.1f} "
                  f"{statistics.median(whole):8.1f} {rule}  {' '.join(sorted(notes)) or seen_after}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
