#!/usr/bin/env python3
"""A team's shared history on PostgreSQL, each figure against a reference of the same run.

A PostgreSQL server of the benchmark's own is started in a temporary folder (as the postgres
account when run as root, since initdb refuses root) and stopped at the end, however it ends.

Forwarding: a local history with FORWARD (10,000) records waiting, made from one Read Parameters
of the simulated instrument copied by sqlite3, is forwarded by `q720ctl history sync`, against
the server inserting the same number of such rows by itself (INSERT ... SELECT generate_series).
Goal: under 10 s.

Listing: `q720ctl history --serial N` from a shared database of RECORDS (1,000,000) records, of
which SERIAL_RECORDS (1,000) belong to N, against the same listing from a database that holds
only those records (both built on the server with generate_series); the median of ROUNDS runs
each, alternating. Goal: at most 2 x. Then the whole large history with --json once, for the
peak memory of a streamed listing. Goal: below 50 MiB. And File > History on both shared
histories (q720_history_window_bench, offscreen): the time until the shared rows are painted and
the program's peak memory. Goal: within 0.3 s and below 60 MiB, as on a local history.
Usage: shared_history_bench.py BIN_DIR [ROUNDS] [RECORDS]
"""
import atexit
import glob
import os
import pwd
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

PG_BIN = "/usr/lib/postgresql/15/bin"
FORWARD = 10_000
FORWARD_GOAL_S = 10.0
SERIAL = 10_000_001
SERIAL_RECORDS = 1_000
LIST_RATIO_GOAL = 2.0
LIST_MIB_GOAL = 50
# File > History: the first rows within 0.3 s, the program below 60 MiB, as on a local history.
WINDOW_MS_GOAL = 300
WINDOW_MIB_GOAL = 60


def as_server_user(argv):
    return ["runuser", "-u", "postgres", "--"] + argv if os.geteuid() == 0 else argv


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, folder):
        self.data = os.path.join(folder, "data")
        self.sockets = os.path.join(folder, "sockets")
        os.makedirs(self.sockets)
        if os.geteuid() == 0:
            pw = pwd.getpwnam("postgres")
            os.chmod(folder, 0o755)
            for path in (folder, self.sockets):
                os.chown(path, pw.pw_uid, pw.pw_gid)
        subprocess.run(as_server_user([f"{PG_BIN}/initdb", "-D", self.data, "-U", "postgres",
                                       "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"]),
                       check=True, stdout=subprocess.DEVNULL)
        self.port = free_port()
        subprocess.run(as_server_user([
            f"{PG_BIN}/pg_ctl", "start", "-w", "-D", self.data, "-l",
            os.path.join(folder, "server.log"), "-o",
            f"-p {self.port} -k {self.sockets} -c listen_addresses=127.0.0.1 -c fsync=off"]),
            check=True, stdout=subprocess.DEVNULL)
        atexit.register(self.stop)

    def stop(self):
        subprocess.run(as_server_user([f"{PG_BIN}/pg_ctl", "stop", "-D", self.data, "-m",
                                       "immediate"]), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def psql(self, database, sql):
        return subprocess.run(["psql", "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-h",
                               self.sockets, "-p", str(self.port), "-U", "postgres", "-d",
                               database, "-c", sql],
                              check=True, stdout=subprocess.PIPE).stdout.decode().strip()

    def uri(self, database):
        return f"postgresql://postgres@127.0.0.1:{self.port}/{database}"


def run(argv, env):
    """Wall seconds and peak resident MiB of one process, its output thrown away."""
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit(f"{' '.join(argv)}: status {proc.returncode}\n"
                     f"{proc.stderr.decode(errors='replace')}")
        return elapsed, int(peak.read().split()[-1]) / 1024


def home_for(folder, name, uri, history=None):
    """The environment of a q720ctl whose settings share `uri` (and record into `history`)."""
    home = os.path.join(folder, name)
    os.makedirs(os.path.join(home, "config", "Morvex"))
    with open(os.path.join(home, "config", "Morvex", "Tachometer Q720.conf"), "w") as conf:
        conf.write("[Settings]\nSharedHistory=" + uri + "\n")
        if history:
            conf.write("HistoryDatabase=" + history + "\n")
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_DATA_HOME=os.path.join(home, "data"))


# The shared table's rows for records i in generate_series, one in `every` of instrument SERIAL.
def shared_rows(count, every):
    return f"""
        INSERT INTO q720_records (uid, recorded_at, operation, model, serial_number, firmware,
                                  program, file, parameters, pc, user_name, local_id)
        SELECT md5('r' || i)::uuid, timestamptz '2020-09-13 12:26:40+00' + i * interval '1 min',
               1 + i % 4, '\\x51373230'::bytea,
               CASE WHEN i % {every} = 0 THEN {SERIAL} ELSE 20000000 + i % 5000 END, 1.24,
               'q720ctl', '/plant/unit ' || (i % 5000) || '.qxc',
               decode(repeat('ab', 300), 'hex'), 'pc-' || (i % 20), 'engineer', i
        FROM generate_series(1, {count}) AS i"""


def forwarding(folder, server, ctl):
    server.psql("postgres", "CREATE DATABASE forward")
    env = home_for(folder, "forward", server.uri("forward"))
    # One real record (this also makes the shared tables), then copies of it waiting.
    subprocess.run([ctl, "read", "--simulate=no-pace,serial=10000000", "-o",
                    os.path.join(folder, "read.qxc")], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    made = glob.glob(os.path.join(env["XDG_DATA_HOME"], "*", "*", "history.sqlite"))
    if len(made) != 1:
        sys.exit("q720ctl recorded no history")
    identity = ("lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || "
                "substr(hex(randomblob(2)), 2) || '-a' || substr(hex(randomblob(2)), 2) || '-' "
                "|| hex(randomblob(6)))")
    subprocess.run(["sqlite3", made[0]], check=True, stdout=subprocess.DEVNULL, input=f"""
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {FORWARD})
        INSERT INTO records (recorded_at, operation, model, serial_number, firmware, program,
                             file, parameters, uid, pc, user_name, forwarded)
        SELECT recorded_at, operation, model, serial_number + i, firmware, program, file,
               parameters, {identity}, pc, user_name, 0
        FROM n, (SELECT * FROM records WHERE id = 1);
        COMMIT;""".encode())
    seconds, _ = run([ctl, "history", "sync"], env)
    forwarded = int(server.psql("forward", "SELECT count(*) FROM q720_records"))
    if forwarded != FORWARD + 1:
        sys.exit(f"the server holds {forwarded} records, not {FORWARD + 1}")
    server.psql("postgres", "CREATE DATABASE reference TEMPLATE forward")
    start = time.perf_counter()
    server.psql("reference", "TRUNCATE q720_records; " + shared_rows(FORWARD, 1))
    reference = time.perf_counter() - start
    ok = seconds < FORWARD_GOAL_S
    print(f"Forwarding {FORWARD:,} waiting records (q720ctl history sync): {seconds:.2f} s, "
          f"{seconds / reference:.1f} x the server inserting them itself ({reference:.2f} s); "
          f"goal under {FORWARD_GOAL_S:.0f} s: {'met' if ok else 'MISSED'}")
    return ok


def listing(folder, server, ctl, rounds, records, bin_dir):
    # The shared tables as the program makes them: from the forwarding's database.
    for name, count, every in (("big", records, records // SERIAL_RECORDS),
                               ("small", SERIAL_RECORDS, 1)):
        server.psql("postgres", f"CREATE DATABASE {name} TEMPLATE forward")
        server.psql(name, f"TRUNCATE q720_records; {shared_rows(count, every)}; "
                          "ANALYZE q720_records")
    envs = {name: home_for(folder, "list-" + name, server.uri(name)) for name in ("big", "small")}
    counts = {name: int(server.psql(name, f"SELECT count(*) FROM q720_records WHERE "
                                          f"serial_number = {SERIAL}")) for name in envs}
    if counts["big"] != counts["small"]:
        sys.exit(f"instrument {SERIAL} has {counts} records")
    argv = [ctl, "history", "--serial", str(SERIAL)]
    times = {name: [] for name in envs}
    for _ in range(rounds):
        for name, env in envs.items():
            times[name].append(run(argv, env)[0])
    big, small = (statistics.median(times[n]) for n in ("big", "small"))
    ratio = big / small
    ok = ratio <= LIST_RATIO_GOAL
    print(f"Listing instrument {SERIAL}'s {counts['big']:,} records: {big * 1000:.0f} ms from "
          f"{records:,} shared records, {small * 1000:.0f} ms from only its own: "
          f"{ratio:.2f} x; goal at most {LIST_RATIO_GOAL:.0f} x: {'met' if ok else 'MISSED'}")
    seconds, mib = run([ctl, "history", "--json"], envs["big"])
    memory_ok = mib < LIST_MIB_GOAL
    print(f"Listing all {records:,} shared records (--json): {seconds:.1f} s, peak {mib:.0f} MiB; "
          f"goal below {LIST_MIB_GOAL} MiB: {'met' if memory_ok else 'MISSED'}")
    window_ok = window(folder, server, bin_dir, rounds, records)
    return ok and memory_ok and window_ok


def window(folder, server, bin_dir, rounds, records):
    """File > History on the large shared history against the same window on the one holding
    only one instrument's records: the time until the shared rows are painted (the server asked
    and its first page read) and the program's peak memory."""
    bench = os.path.join(bin_dir, "q720_history_window_bench")
    local = os.path.join(folder, "no-local-history.sqlite")  # this PC has recorded nothing
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    results = {name: [] for name in ("big", "small")}
    for _ in range(rounds):
        for name in results:
            with tempfile.NamedTemporaryFile(mode="r") as peak:
                proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name, bench, local,
                                       server.uri(name)], env=env, capture_output=True, text=True)
                if proc.returncode != 0:
                    sys.exit(f"{bench}: status {proc.returncode}\n{proc.stderr}")
                fields = dict(f.split("=") for f in proc.stdout.split())
                results[name].append((float(fields["first_rows_ms"]),
                                      int(peak.read().split()[-1]) / 1024))
    big_ms, small_ms = (statistics.median(r[0] for r in results[n]) for n in ("big", "small"))
    big_mib, small_mib = (statistics.median(r[1] for r in results[n]) for n in ("big", "small"))
    ok = big_ms <= WINDOW_MS_GOAL and big_mib < WINDOW_MIB_GOAL
    print(f"File > History on {records:,} shared records: first shared rows in {big_ms:.0f} ms "
          f"({small_ms:.0f} ms on {SERIAL_RECORDS:,}), program peak {big_mib:.1f} MiB "
          f"({small_mib:.1f} MiB); goal within {WINDOW_MS_GOAL} ms and below "
          f"{WINDOW_MIB_GOAL} MiB: {'met' if ok else 'MISSED'}")
    return ok


def main():
    bin_dir = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    records = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    for tool in (f"{PG_BIN}/initdb", "psql", "sqlite3", "/usr/bin/time"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: scripts/install-deps.sh installs it")
    ctl = os.path.join(bin_dir, "q720ctl")
    folder = tempfile.mkdtemp(prefix="q720-shared-bench-")
    atexit.register(shutil.rmtree, folder, True)
    server = Server(folder)
    forward_ok = forwarding(folder, server, ctl)
    list_ok = listing(folder, server, ctl, rounds, records, bin_dir)
    return 0 if forward_ok and list_ok else 1


if __name__ == "__main__":
    sys.exit(main())
