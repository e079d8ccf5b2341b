"""A visitor who keeps loading the results web site over HTTP from the folder
the uploader fills (FTP), while the result file changes and while the
converter is ended by each signal at many moments: every page they load is a
whole version, and every link on it leads to a file of the same or a newer
version, never to a missing one."""
import functools
import http.server
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
from upload_test import PASSWORD, USER, FtpServer  # noqa: E402
from watch_support import (CONVERT, SETTLE_MS, VERSIONS, Converter, Workspace, read, replace_by_rename,  # noqa: E402
                           wait_until)

LINK = re.compile(r'(?:href|src)="([^":#?]+)"')


class SiteReferences:
    """The JSON export of every version's site, made by the converter without uploading:
    it tells which version a site holds (its pages also show what changed since the one before)."""

    def __init__(self, work):
        self.data = []
        for number, content in enumerate(VERSIONS):
            source = os.path.join(work, "v%d.erg" % number)
            with open(source, "wb") as f:
                f.write(content)
            site = os.path.join(work, "v%d" % number)
            subprocess.run([CONVERT, "--format", "web", source, site], check=True, capture_output=True)
            self.data.append(read(os.path.join(site, "ergebnisse.json")))


class Visitor(threading.Thread):
    """Loads the start page and every page and file it links to, and the version file and every
    data file it names: each is whole and there; a data file holds the version the version file
    names, or one that a later version file names."""

    def __init__(self, base):
        super().__init__(daemon=True)
        self.base = base
        self.bad, self.visits, self.running = [], 0, True
        self.newer = []  # (read, id, hash) of data files not of the version file read just before them
        self.stands = []  # what each version file read named, in the order read: sets of (id, hash)

    def get(self, name):
        try:
            with urllib.request.urlopen(self.base + name, timeout=5) as answer:
                return answer.read()
        except urllib.error.HTTPError as error:
            if error.code == 404:
                return None
            raise

    def page(self, name, linked_from):
        content = self.get(name)
        if content is None:
            self.bad.append("%s: missing, linked from %s" % (name, linked_from))
        elif name.endswith(".html") and not content.rstrip().endswith(b"</html>"):
            self.bad.append("%s: %d bytes, not a whole page" % (name, len(content)))
        return content

    def json(self, name, named_by):
        content = self.get(name)
        if content is None:
            self.bad.append("%s: missing, named by %s" % (name, named_by))
            return None
        try:
            return json.loads(content)
        except ValueError:
            self.bad.append("%s: %d bytes, not whole" % (name, len(content)))
            return None

    def run(self):
        while self.running:
            index = self.get("index.html")
            if index is None:
                continue
            for link in sorted(set(LINK.findall(index.decode()))):
                content = self.page(link, "index.html")
                if content is not None and link.endswith(".html"):
                    for inner in sorted(set(LINK.findall(content.decode()))):
                        self.page(inner, link)
            stand = self.json("stand.json", "the site")
            if stand:
                classes = [(c["id"], c["hash"]) for c in stand["ageClasses"]]
                self.stands.append(set(classes))
                for identifier, hash_value in classes:
                    data = self.json(identifier + ".json", "stand.json")
                    if data and data["hash"] != hash_value:
                        self.newer.append((len(self.stands) - 1, identifier, data["hash"]))
            self.visits += 1

    def stop(self):
        self.running = False
        self.join(20)
        # A data file ahead of its version file belongs to a version that a later version file named.
        self.bad += ["%s.json older than the version file read before it" % i for k, i, h in self.newer
                     if not any((i, h) in named for named in self.stands[k:])]


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class VisitorTest(unittest.TestCase):
    def setUp(self):
        self.work = Workspace()
        self.references = SiteReferences(self.work.root)
        self.netrc = os.path.join(self.work.root, "netrc")
        with open(self.netrc, "w") as f:
            f.write("machine 127.0.0.1 login %s password %s\n" % (USER, PASSWORD))
        os.chmod(self.netrc, 0o600)
        server_folder = os.path.join(self.work.root, "server")
        os.makedirs(server_folder)
        self.ftp = FtpServer(server_folder)
        self.ftp.start()
        handler = functools.partial(Quiet, directory=self.ftp.root)
        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()
        self.site = os.path.join(self.ftp.root, "ergebnisse", "wk")
        self.converter = None

    def tearDown(self):
        if self.converter:
            self.converter.stop(signal.SIGKILL)
        self.http.shutdown()
        self.http.server_close()
        self.ftp.stop()
        self.work.cleanup()

    def start(self):
        self.converter = Converter(["--watch", "--settle", str(SETTLE_MS), "--format", "web,html,pdf", "--output-dir",
                                    self.work.outputs, "--upload", self.ftp.url(), "--netrc-file", self.netrc,
                                    "--allow-cleartext", self.work.input])
        # Running, its signals taken: a signal before that would find a program not yet started.
        self.converter.wait_for(r"wk\.erg: web html pdf$")

    def assert_on_server(self, number):
        ok = wait_until(lambda: read(os.path.join(self.site, "ergebnisse.json")) == self.references.data[number] and
                        read(os.path.join(self.site, "stand.json")) == read(os.path.join(self.work.outputs, "wk",
                                                                                         "stand.json")), 30)
        self.assertTrue(ok, "server has not version %d; %r" % (number, self.converter.lines("err")))

    def leftovers(self):
        found = []
        for root in (self.ftp.root, self.work.outputs):
            for folder, folders, files in os.walk(root):
                found += [n for n in files + folders if ".vivure-" in n]
        return found

    def test_a_visitor_always_finds_a_whole_version(self):
        with open(self.work.input, "wb") as f:
            f.write(VERSIONS[0])
        self.start()
        self.assert_on_server(0)
        visitor = Visitor("http://127.0.0.1:%d/ergebnisse/wk/" % self.http.server_address[1])
        visitor.start()
        # Versions with other age classes: their pages come and go.
        for number in (1, 2, 3, 4, 0, 1):
            replace_by_rename(self.work.input, VERSIONS[number])
            self.assert_on_server(number)
        # Ended by each signal at many moments of a publication, then started again.
        current = 1
        for delay_ms in (0, 20, 60, 120, 200, 400):
            for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                with self.subTest(delay_ms=delay_ms, signal=signal_number):
                    current = (current + 1) % len(VERSIONS)
                    replace_by_rename(self.work.input, VERSIONS[current])
                    time.sleep((SETTLE_MS + delay_ms) / 1000.0)
                    status = self.converter.stop(signal_number)
                    err = [l for l in self.converter.lines("err") if "Warnung" not in l]
                    self.converter = None
                    self.assertIn(status, (0, 1), err)
                    self.assertEqual(err[0], "vivure-convert: Veröffentlichung wird abgeschlossen…")
                    if status == 0:
                        self.assertEqual(len(err), 1, err)
                    else:
                        self.assertEqual(len([l for l in err if "nicht auf dem Stand" in l]), 1, err)
                    self.assertEqual(self.leftovers(), [])
                    self.start()
                    self.assert_on_server(current)
        visitor.stop()
        self.assertEqual(visitor.bad, [])
        self.assertGreater(visitor.visits, 50)
        self.assertEqual(self.converter.stop(), 0)

    def test_a_restart_after_a_kill_repairs_the_server(self):
        with open(self.work.input, "wb") as f:
            f.write(VERSIONS[0])
        for number in (1, 2, 3):
            self.start()
            replace_by_rename(self.work.input, VERSIONS[number])
            time.sleep((SETTLE_MS + 30 * number) / 1000.0)
            self.converter.stop(signal.SIGKILL)
            self.converter = None
        self.start()
        self.assert_on_server(3)
        # The server holds what was published here, and nothing of the earlier versions. (A
        # temporary file of a killed upload stays: no manifest names it.)
        local = os.path.join(self.work.outputs, "wk")
        expected = {n: read(os.path.join(local, n)) for n in os.listdir(local)}

        def ours():
            return {n: read(os.path.join(self.site, n)) for n in os.listdir(self.site) if ".vivure-" not in n}

        wait_until(lambda: ours() == expected, 20)
        self.assertEqual(ours(), expected)
        self.assertEqual(self.converter.stop(), 0)


if __name__ == "__main__":
    unittest.main()
