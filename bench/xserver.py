"""A virtual X server (Xvfb) for the benchmarks of the desktop program, so that it is measured
with its window shown as users see it. Debian's xvfb package, installed by
scripts/install-deps.sh.
"""
import os
import shutil
import subprocess
import sys


class VirtualDisplay:
    """Starts Xvfb on a free display for the length of a `with` block."""

    def __enter__(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            sys.exit("no Xvfb: run scripts/install-deps.sh")
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            [xvfb, "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()  # written once the server takes clients
        if not number:
            self.proc.kill()
            sys.exit("Xvfb gave no display")
        self.display = ":" + number
        return self

    def env(self, base):
        """`base` with the programs pointed at this server."""
        env = dict(base, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait(timeout=10)
