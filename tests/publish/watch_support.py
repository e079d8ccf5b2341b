"""What the tests of the watching and uploading converter share: the converter
run in the background with its lines, reference outputs of complete versions,
a sampler that looks at the published files all the time, free ports."""
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest

CONVERT = os.environ["VIVURE_CONVERT"]
EXAMPLES = os.path.join(os.environ["VIVURE_SOURCE_DIR"], "examples")
FORMATS = ["html", "pdf", "json"]
EXTENSIONS = {"html": ".htm", "pdf": ".pdf", "json": ".json"}
SETTLE_MS = 150
# Reproducible outputs: the PDF's dates come from here.
os.environ["SOURCE_DATE_EPOCH"] = "946684800"


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        return f.read()


# Versions of the input a writer produces: current and older generations.
VERSIONS = [example(n) for n in ("Bezirksmeisterschaft-1997.erg", "Mannschaftswettbewerb-1997.erg",
                                 "Bezirksmeisterschaft-1996.erg", "Kreismeisterschaft-1995.erg",
                                 "Stadtwettkampf-PQN.erg")]


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(condition, timeout=15.0, step=0.01):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except (FileNotFoundError, IsADirectoryError):
        return None


def temporary_files(folder):
    return [n for n in os.listdir(folder) if n.startswith(".vivure") or n.endswith(".vivure-tmp")]


class References:
    """The outputs of each complete version, made by the converter without --watch."""

    def __init__(self, work, versions, stem="wk"):
        self.by_format = {f: {} for f in FORMATS}  # format -> content -> version number
        for number, content in enumerate(versions):
            folder = os.path.join(work, "ref%d" % number)
            os.makedirs(folder)
            source = os.path.join(folder, stem + ".erg")
            with open(source, "wb") as f:
                f.write(content)
            subprocess.run([CONVERT, "--format", ",".join(FORMATS), "--output-dir", folder, source],
                           check=True, capture_output=True)
            for fmt in FORMATS:
                self.by_format[fmt][read(os.path.join(folder, stem + EXTENSIONS[fmt]))] = number

    def version(self, fmt, content):
        return self.by_format[fmt].get(content)


class Sampler(threading.Thread):
    """Reads the published files over and over; every content seen must be the
    full conversion of a complete version, and a page never ahead of the files
    it goes with."""

    def __init__(self, folder, references, stem="wk", read_file=read):
        super().__init__(daemon=True)
        self.folder, self.references, self.stem, self.read_file = folder, references, stem, read_file
        self.bad = []
        self.samples = 0
        self.running = True

    def run(self):
        while self.running:
            seen = {}
            for fmt in ("html", "pdf", "json"):  # the page first: what it links to may only be newer
                content = self.read_file(os.path.join(self.folder, self.stem + EXTENSIONS[fmt]))
                if content is None:
                    continue
                number = self.references.version(fmt, content)
                if number is None:
                    self.bad.append("%s: %d bytes that are no complete version" % (fmt, len(content)))
                seen[fmt] = number
            if seen.get("html") is not None:
                for fmt in ("pdf", "json"):
                    if fmt in seen and seen[fmt] is not None and seen[fmt] < seen["html"]:
                        self.bad.append("page of version %d beside %s of version %d" % (seen["html"], fmt, seen[fmt]))
            self.samples += 1
            time.sleep(0.002)

    def stop(self):
        self.running = False
        self.join()


class Converter:
    """vivure-convert in the background; its lines are collected as they come."""

    def __init__(self, arguments, env=None):
        self.process = subprocess.Popen([CONVERT] + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=env, text=True)
        self.out, self.err = [], []
        self.lock = threading.Lock()
        self.readers = [threading.Thread(target=self._collect, args=(self.process.stdout, self.out), daemon=True),
                        threading.Thread(target=self._collect, args=(self.process.stderr, self.err), daemon=True)]
        for r in self.readers:
            r.start()

    def _collect(self, stream, lines):
        for line in stream:
            with self.lock:
                lines.append(line.rstrip("\n"))

    def lines(self, which="out"):
        with self.lock:
            return list(self.out if which == "out" else self.err)

    def wait_for(self, pattern, count=1, which="out", timeout=20.0):
        expression = re.compile(pattern)
        ok = wait_until(lambda: sum(1 for l in self.lines(which) if expression.search(l)) >= count, timeout)
        if not ok:
            raise AssertionError("no %d lines like %r; stdout %r stderr %r" %
                                 (count, pattern, self.lines("out"), self.lines("err")))

    def publications(self):
        return len([l for l in self.lines("out") if re.search(r": html pdf json$", l)])

    def stop(self, signal_number=signal.SIGTERM, timeout=20):
        if self.process.poll() is None:
            self.process.send_signal(signal_number)
        status = self.process.wait(timeout)
        for r in self.readers:
            r.join(5)
        self.process.stdout.close()
        self.process.stderr.close()
        return status


class Workspace:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vivure-watch-")
        self.inputs = os.path.join(self.root, "in")
        self.outputs = os.path.join(self.root, "out")
        os.makedirs(self.inputs)
        os.makedirs(self.outputs)
        self.input = os.path.join(self.inputs, "wk.erg")

    def output(self, fmt, stem="wk"):
        return os.path.join(self.outputs, stem + EXTENSIONS[fmt])

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


class WithReferences(unittest.TestCase):
    """The converter's outputs of every version, made once for the test class."""

    @classmethod
    def setUpClass(cls):
        cls.references_work = Workspace()
        cls.refs = References(cls.references_work.root, VERSIONS)

    @classmethod
    def tearDownClass(cls):
        cls.references_work.cleanup()


def replace_by_rename(path, content):
    temporary = path + ".neu"
    with open(temporary, "wb") as f:
        f.write(content)
    os.rename(temporary, path)


def write_in_pieces(path, content, pieces, pause, keep_open):
    """In place: truncated, then piece by piece, each followed by a pause longer
    than the settle time; the file stays open between the pieces, or is opened
    again for each one."""
    size = (len(content) + pieces - 1) // pieces
    parts = [content[i:i + size] for i in range(0, len(content), size)]
    if keep_open:
        with open(path, "wb", buffering=0) as f:
            for part in parts:
                f.write(part)
                time.sleep(pause)
        return
    for number, part in enumerate(parts):
        with open(path, "wb" if number == 0 else "ab", buffering=0) as f:
            f.write(part)
        time.sleep(pause)
