#!/usr/bin/python3
"""Measures the watching converter uploading to an FTP server on the loopback
interface (pyftpdlib, started here), for a result file close to 85000 bytes
written as web, html and pdf, with a new version every round:
- the time from the input's last write (the rename that puts the new version
  in place) to the last byte of the publication on the server (the rename of
  its last file there), minus the settle time: median of the rounds;
- the bytes sent per publication, against the files whose content changed
  plus the manifest and the site's version file.
usage: bench/upload_bench.py BUILD_DIR [ROUNDS]"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import textwrap
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from watch_bench import SETTLE_MS, put, two_versions  # noqa: E402

MANIFEST = "vivure-dateien.txt"
VERSION_FILE = "stand.json"

# Every file that takes its place on the server: when (wall clock), its name, its size.
SERVER = textwrap.dedent("""
    import os, sys, time
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    root, port, log = sys.argv[1], int(sys.argv[2]), open(sys.argv[3], "a", buffering=1)
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(root, perm="elradfmwMT")
    class Handler(FTPHandler):
        def on_file_received(self, path):
            log.write("stored %.6f %d %s\\n" % (time.time(), os.path.getsize(path), os.path.relpath(path, root)))
        def ftp_RNTO(self, path):
            answer = super().ftp_RNTO(path)
            log.write("renamed %.6f 0 %s\\n" % (time.time(), os.path.relpath(path, root)))
            return answer
    Handler.authorizer = authorizer
    FTPServer(("127.0.0.1", port), Handler).serve_forever()
""")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def events(log):
    """(kind, when, size, name) of every file taken in; a file is stored under its temporary name."""
    with open(log) as f:
        text = f.read()
    # A line the server is still writing is read once it is whole.
    return [(kind, float(when), int(size), re.sub(r"\.vivure-tmp-\w{6}$", "", name)) for kind, when, size, name in
            (line.split(" ", 3) for line in text[:text.rfind("\n") + 1].splitlines())]


def local_files(out):
    files = {}
    for folder, _, names in os.walk(out):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, out)] = f.read()
    return files


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as folder:
        root, out, log = os.path.join(folder, "server"), os.path.join(folder, "out"), os.path.join(folder, "log")
        os.makedirs(root)
        os.makedirs(out)
        contents = two_versions(build, folder)
        put(folder, contents[0])
        port = free_port()
        server = subprocess.Popen(["/usr/bin/python3", "-c", SERVER, root, str(port), log], stderr=subprocess.DEVNULL)
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), 0.2).close()
                break
            except OSError:
                time.sleep(0.05)
        converter = subprocess.Popen(
            [os.path.join(build, "vivure-convert"), "--watch", "--settle", str(SETTLE_MS), "--format", "web,html,pdf",
             "--output-dir", out, "--upload", "ftp://127.0.0.1:%d/erg/" % port, os.path.join(folder, "big.erg")],
            stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "stderr"), "w"), text=True)
        lines = []
        threading.Thread(target=lambda: lines.extend(converter.stdout), daemon=True).start()

        def manifest_renames():
            return sum(1 for e in events(log) if e[0] == "renamed" and e[3].endswith(MANIFEST))

        def settled(count, quiet=0.5):
            # The publication is on the server once its manifest took its place and nothing came since.
            while manifest_renames() < count:
                time.sleep(0.001)
            while True:
                last = events(log)[-1][1] if events(log) else 0
                if time.time() - last > quiet:
                    return
                time.sleep(0.05)

        settled(1, quiet=4)  # the first publication, and the removal of nothing
        latencies, sent, wanted = [], [], []
        before = local_files(out)
        for number in range(rounds):
            start = len(events(log))
            renames = manifest_renames()
            written = put(folder, contents[(number + 1) % 2])
            settled(renames + 1)
            new = events(log)[start:]
            latencies.append((max(e[1] for e in new) - written) * 1000 - SETTLE_MS)
            sent.append(sum(e[2] for e in new if e[0] == "stored"))
            after = local_files(out)
            changed = sum(len(c) for name, c in after.items() if before.get(name) != c)
            extra = sum(e[2] for e in new if e[0] == "stored" and
                        (e[3].endswith(MANIFEST) or e[3].endswith(VERSION_FILE)))
            wanted.append(changed + extra)
            if os.environ.get("BENCH_DEBUG"):
                names = sorted(e[3] for e in new if e[0] == "stored")
                print(number, ["%s %.0f" % (e[3], (e[1] - written) * 1000) for e in new if e[0] == "renamed"],
                      file=sys.stderr)
            before = after
        converter.terminate()
        converter.wait(30)
        with open(os.path.join(folder, "stderr")) as f:
            problems = [l for l in f.read().splitlines() if "abgeschlossen" not in l]
        server.terminate()
        server.wait(10)

    latencies.sort()
    for line in problems:
        print("converter: " + line)
    print("input %d and %d bytes; formats web, html, pdf to ftp on the loopback interface; settle time %d ms" %
          (len(contents[0]), len(contents[1]), SETTLE_MS))
    print("last write to the last byte of the publication on the server, minus the settle time, %d rounds: "
          "median %.1f ms, worst %.1f ms (target <= 50 ms)" % (rounds, latencies[len(latencies) // 2], latencies[-1]))
    over = [s - w for s, w in zip(sent, wanted) if s > w]
    print("bytes sent per publication: median %d, changed files plus manifest and version file: median %d; "
          "publications that sent more: %d of %d (target 0)" %
          (sorted(sent)[len(sent) // 2], sorted(wanted)[len(wanted) // 2], len(over), rounds))


if __name__ == "__main__":
    main()
