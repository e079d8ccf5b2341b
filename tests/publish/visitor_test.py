"""A visitor who keeps loading the results web site over HTTP from the folder
the uploader fills (FTP), while the result file changes and while the
converter is ended by each signal at many moments: every page they load is a
whole version, and every link on it leads to a file of the same or a newer
version, never to a missing one."""
import functools
import http.server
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
    """The site of every version, made by the converter without uploading."""

    def __init__(self, work):
        self.versions = {}  # file name -> content -> versions
        self.index = []
        for number, content in enumerate(VERSIONS):
            source = os.path.join(work, "v%d.erg" % number)
            with open(source, "wb") as f:
                f.write(content)
            site = os.path.join(work, "v%d" % number)
            subprocess.run([CONVERT, "--format", "web", source, site], check=True, capture_output=True)
            for name in os.listdir(site):
                self.versions.setdefault(name, {}).setdefault(read(os.path.join(site, name)), set()).add(number)
            self.index.append(read(os.path.join(site, "index.html")))

    def of(self, name, content):
        return self.versions.get(name, {}).get(content, set())


class Visitor(threading.Thread):
    def __init__(self, base, references):
        super().__init__(daemon=True)
        self.base, self.references = base, references
        self.bad, self.visits, self.running = [], 0, True

    def get(self, name):
        try:
            with urllib.request.urlopen(self.base + name, timeout=5) as answer:
                return answer.read()
        except urllib.error.HTTPError as error:
            if error.code == 404:
                return None
            raise

    def look(self, name, page_versions, back=False):
        content = self.get(name)
        if content is None:
            self.bad.append("%s: missing, linked from a page of version %s" % (name, sorted(page_versions)))
            return None
        versions = self.references.of(name, content)
        if not versions:
            self.bad.append("%s: %d bytes of no version" % (name, len(content)))
        elif max(versions) < min(page_versions) and not back:
            self.bad.append("%s of version %s linked from a page of version %s" %
                            (name, sorted(versions), sorted(page_versions)))
        return content, versions

    def run(self):
        while self.running:
            index = self.get("index.html")
            if index is not None:
                versions = self.references.of("index.html", index)
                if not versions:
                    self.bad.append("index.html: %d bytes of no version" % len(index))
                    continue
                for link in sorted(set(LINK.findall(index.decode()))):
                    seen = self.look(link, versions)
                    # One step further: what the age-class pages link to.
                    if seen and link.endswith(".html") and link != "index.html" and seen[1]:
                        # The way back to the overview leads to the one before while the new one is on its way.
                        for inner in sorted(set(LINK.findall(seen[0].decode()))):
                            self.look(inner, seen[1], back=inner == "index.html")
                self.visits += 1

    def stop(self):
        self.running = False
        self.join(20)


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
        ok = wait_until(lambda: read(os.path.join(self.site, "index.html")) == self.references.index[number], 30)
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
        visitor = Visitor("http://127.0.0.1:%d/ergebnisse/wk/" % self.http.server_address[1], self.references)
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
        expected = sorted(n for n, c in self.references.versions.items() if any(3 in v for v in c.values()))
        wait_until(lambda: sorted(os.listdir(self.site)) == expected, 10)
        left = [n for n in os.listdir(self.site) if ".vivure-" not in n]
        self.assertEqual(sorted(left), expected, "the pages of the earlier versions are gone")
        self.assertEqual(self.converter.stop(), 0)


if __name__ == "__main__":
    unittest.main()
