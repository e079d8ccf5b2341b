#!/usr/bin/python3
"""Measures the watching converter on a result file close to 85000 bytes,
written as html, pdf and json:
- the time from the input's last write (the rename that puts the new version
  in place) to the last output on disk, minus the settle time;
- the CPU time of the watcher over 10 idle seconds (all its threads);
- the growth of its resident memory over 1000 publications.
usage: bench/watch_bench.py BUILD_DIR [ROUNDS]"""
import os
import subprocess
import sys
import tempfile
import threading
import time

SETTLE_MS = 300
OUTPUTS = ("big.htm", "big.pdf", "big.json")


def cpu_ns(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
            total += int(f.read().split()[0])
    return total


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Watcher:
    def __init__(self, convert, folder, settle):
        self.process = subprocess.Popen(
            [convert, "--watch", "--settle", str(settle), "--format", "html,pdf,json", "--output-dir",
             os.path.join(folder, "out"), os.path.join(folder, "big.erg")],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = 0
        self.condition = threading.Condition()
        threading.Thread(target=self._count, daemon=True).start()

    def _count(self):
        for _ in self.process.stdout:
            with self.condition:
                self.lines += 1
                self.condition.notify_all()

    def wait_for(self, lines, timeout=30):
        with self.condition:
            if not self.condition.wait_for(lambda: self.lines >= lines, timeout):
                raise SystemExit("no publication %d" % lines)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def two_versions(build, folder):
    """The contents of two big result files that differ everywhere (curve and formula scoring)."""
    contents = []
    for variant, extra in (("a", []), ("b", ["--formula"])):
        path = os.path.join(folder, variant + ".erg")
        subprocess.run([os.path.join(build, "bench", "MakeBigResultFile")] + extra + [path], check=True,
                       stdout=subprocess.DEVNULL)
        with open(path, "rb") as f:
            contents.append(f.read())
    return contents


def put(folder, content):
    """Writes the next version beside the input and renames it into place; returns the wall
    clock just before that rename, the input's last write."""
    temporary = os.path.join(folder, "big.erg.neu")
    with open(temporary, "wb") as f:
        f.write(content)
    renamed = time.time()
    os.rename(temporary, os.path.join(folder, "big.erg"))
    return renamed


def output_ids(folder):
    ids = []
    for name in OUTPUTS:
        try:
            s = os.stat(os.path.join(folder, "out", name))
            ids.append((s.st_ino, s.st_mtime_ns))
        except FileNotFoundError:
            ids.append(None)
    return ids


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    convert = os.path.join(build, "vivure-convert")
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "out"))
        contents = two_versions(build, folder)
        put(folder, contents[0])

        watcher = Watcher(convert, folder, SETTLE_MS)
        watcher.wait_for(1)
        latencies = []
        for round_number in range(rounds):
            before = output_ids(folder)
            put(folder, contents[(round_number + 1) % 2])
            written = time.monotonic()
            # Every output replaced: each is a new file in place of the old one.
            while any(a == b for a, b in zip(output_ids(folder), before)):
                time.sleep(0.0002)
            latencies.append((time.monotonic() - written) * 1000 - SETTLE_MS)
            watcher.wait_for(round_number + 2)
            time.sleep(0.1)
        time.sleep(1)
        idle_start = cpu_ns(watcher.process.pid)
        time.sleep(10)
        idle_ms = (cpu_ns(watcher.process.pid) - idle_start) / 1e6
        watcher.stop()

        # Memory: publications one after another, with a settle time of 1 ms.
        watcher = Watcher(convert, folder, 1)
        watcher.wait_for(1)
        for number in range(1, 1001):
            put(folder, contents[(rounds + number) % 2])  # never the version the rounds left
            watcher.wait_for(number + 1)
            if number == 10:
                rss_start = rss_kib(watcher.process.pid)
        rss_end = rss_kib(watcher.process.pid)
        watcher.stop()

    latencies.sort()
    sizes = len(contents[0]), len(contents[1])
    print("input %d and %d bytes; formats html, pdf, json; settle time %d ms" % (sizes[0], sizes[1], SETTLE_MS))
    print("last write to last output on disk, minus the settle time, %d rounds: median %.1f ms, worst %.1f ms "
          "(target <= 50 ms)" % (rounds, latencies[len(latencies) // 2], latencies[-1]))
    print("CPU time of the watcher over 10 idle seconds: %.3f ms (target <= 10 ms)" % idle_ms)
    print("resident memory: %d KiB after 10 publications, %d KiB after 1000: growth %d KiB (target <= 2048 KiB)" %
          (rss_start, rss_end, rss_end - rss_start))


if __name__ == "__main__":
    main()
