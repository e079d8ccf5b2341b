"""The converter watching its inputs: writers of every kind, a disappearing
input, an output folder that refuses writes, signals."""
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from watch_support import (CONVERT, FORMATS, SETTLE_MS, VERSIONS, Converter, Sampler, WithReferences,  # noqa: E402
                           Workspace, read, replace_by_rename, temporary_files, wait_until, write_in_pieces)

PAUSE = 3 * SETTLE_MS / 1000.0


class WatchTest(WithReferences):
    def setUp(self):
        self.work = Workspace()
        with open(self.work.input, "wb") as f:
            f.write(VERSIONS[0])

    def tearDown(self):
        if hasattr(self, "converter"):
            self.converter.stop(signal.SIGKILL)
            del self.converter
        self.work.cleanup()

    def reset(self):
        self.tearDown()
        self.setUp()

    def start(self, *extra):
        self.converter = Converter(["--watch", "--settle", str(SETTLE_MS), "--format", "html,pdf", "--format", "json",
                                    "--output-dir", self.work.outputs, *extra, self.work.input])
        self.converter.wait_for(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d .*wk\.erg: html pdf json")

    def assert_published(self, number):
        ok = wait_until(lambda: all(self.refs.version(f, read(self.work.output(f))) == number for f in FORMATS))
        self.assertTrue(ok, "outputs are not version %d; stderr %r" % (number, self.converter.lines("err")))

    def test_writers_never_get_a_half_version_published(self):
        # (writer, versions in the order written)
        cases = [
            ("rename", lambda c: replace_by_rename(self.work.input, c)),
            ("in place, kept open", lambda c: write_in_pieces(self.work.input, c, 4, PAUSE, keep_open=True)),
            ("in place, opened per piece", lambda c: write_in_pieces(self.work.input, c, 4, PAUSE, keep_open=False)),
        ]
        for name, writer in cases:
            with self.subTest(writer=name):
                self.reset()
                self.start()
                sampler = Sampler(self.work.outputs, self.refs)
                sampler.start()
                for number in (1, 2, 3, 4):
                    writer(VERSIONS[number])
                    self.assert_published(number)
                sampler.stop()
                self.assertEqual(sampler.bad, [])
                self.assertGreater(sampler.samples, 100)
                self.assertEqual(self.converter.stop(), 0)
                self.assertEqual(temporary_files(self.work.outputs), [])

    def test_each_problem_is_told_once(self):
        self.start()
        # Deleted: one line however many notifications, the outputs stay.
        before = {f: read(self.work.output(f)) for f in FORMATS}
        os.unlink(self.work.input)
        self.converter.wait_for("nicht mehr da", which="err")
        time.sleep(PAUSE)
        self.assertEqual({f: read(self.work.output(f)) for f in FORMATS}, before)
        # Back as another version: published again.
        replace_by_rename(self.work.input, VERSIONS[1])
        self.assert_published(1)
        # A file that does not load keeps the last outputs; its touch is not a second line.
        with open(self.work.input, "wb") as f:
            f.write(VERSIONS[0][:len(VERSIONS[0]) // 3])
        self.converter.wait_for(r"nicht veröffentlicht \(Fehler beim Laden der Datei\.\)", which="err")
        os.utime(self.work.input)
        time.sleep(PAUSE)
        self.assert_published(1)
        # An older generation that ends early loads in part: no complete version.
        with open(self.work.input, "wb") as f:
            f.write(VERSIONS[2][:len(VERSIONS[2]) * 2 // 3])
        self.converter.wait_for(r"nicht veröffentlicht \(Die Datei endet vorzeitig", which="err")
        self.assert_published(1)
        replace_by_rename(self.work.input, VERSIONS[2])
        self.assert_published(2)
        err = self.converter.lines("err")
        self.assertEqual(len([l for l in err if "nicht mehr da" in l]), 1, err)
        self.assertEqual(len([l for l in err if "nicht veröffentlicht" in l]), 2, err)
        self.assertEqual(self.converter.stop(), 0)

    def test_an_output_folder_that_refuses_writes(self):
        self.start()
        immutable = os.geteuid() == 0
        # Permissions do not stop root: the folder is made immutable instead.
        lock = ["chattr", "+i", self.work.outputs] if immutable else ["chmod", "555", self.work.outputs]
        unlock = ["chattr", "-i", self.work.outputs] if immutable else ["chmod", "755", self.work.outputs]
        if subprocess.run(lock, capture_output=True).returncode != 0:
            self.skipTest("the output folder cannot be made read-only here")
        try:
            replace_by_rename(self.work.input, VERSIONS[1])
            # With the system's reason for each output, as the plain converter gives it.
            self.converter.wait_for(r"nicht alles geschrieben \(.*wk\.pdf: [^;:]+: Fehler beim Speichern der Datei\.",
                                    which="err")
            self.assert_published(0)
        finally:
            subprocess.run(unlock, check=True)
        # Writable again: the version is published without another change.
        self.assert_published(1)
        self.assertEqual(len([l for l in self.converter.lines("err") if "nicht alles geschrieben" in l]), 1)
        self.assertEqual(self.converter.stop(), 0)
        self.assertEqual(temporary_files(self.work.outputs), [])

    def test_a_signal_ends_it_after_the_publication_under_way(self):
        # Every format of a larger file, signalled at points spread over the publication.
        for delay_ms in (0, 2, 5, 10, 20, 40):
            for number, signal_number in enumerate((signal.SIGTERM, signal.SIGINT, signal.SIGHUP)):
                with self.subTest(delay_ms=delay_ms, signal=signal_number):
                    self.start("--format", "xlsx,xls,dbf,csv,erg")
                    replace_by_rename(self.work.input, VERSIONS[1 + number])
                    time.sleep((SETTLE_MS + delay_ms) / 1000.0)
                    self.assertEqual(self.converter.stop(signal_number), 0, self.converter.lines("err"))
                    self.assertEqual(self.converter.lines("err"), ["vivure-convert: Veröffentlichung wird abgeschlossen…"])
                    self.assertEqual(temporary_files(self.work.outputs), [])
                    for fmt in FORMATS:
                        self.assertIn(self.refs.version(fmt, read(self.work.output(fmt))), (0, 1 + number))
                    self.reset()

    def test_an_input_that_is_a_link_or_in_a_folder_that_comes_back(self):
        # A link to a file elsewhere: a new version there is published.
        elsewhere = os.path.join(self.work.root, "daten")
        os.makedirs(elsewhere)
        target = os.path.join(elsewhere, "wk.erg")
        os.rename(self.work.input, target)
        os.symlink(target, self.work.input)
        self.start()
        replace_by_rename(target, VERSIONS[1])
        self.assert_published(1)
        # The input's folder goes and comes back with a new version.
        shutil.rmtree(self.work.inputs)
        self.converter.wait_for("der Ordner ist weg", which="err")
        os.makedirs(self.work.inputs)
        with open(self.work.input + ".neu", "wb") as f:
            f.write(VERSIONS[2])
        os.link(self.work.input + ".neu", self.work.input)  # put in place without a write
        self.converter.wait_for("der Ordner ist wieder da", which="err")
        self.assert_published(2)
        self.assertEqual(self.converter.stop(), 0)

    def test_only_the_first_publication_keeps_a_backup_of_what_was_there(self):
        foreign = b"%PDF eine Datei, die jemand anderes schrieb"
        with open(self.work.output("pdf"), "wb") as f:
            f.write(foreign)
        self.start()
        for number in (1, 2):
            replace_by_rename(self.work.input, VERSIONS[number])
            self.assert_published(number)
        self.assertEqual(read(self.work.output("pdf") + ".BAK"), foreign)
        self.assertEqual(sorted(n for n in os.listdir(self.work.outputs) if n.endswith(".BAK")), ["wk.pdf.BAK"])
        self.assertEqual(self.converter.stop(), 0)

    def test_lines_quote_the_input_and_give_the_reason(self):
        strange = os.path.join(self.work.inputs, "a\nb.erg")
        os.rename(self.work.input, strange)
        self.converter = Converter(["--watch", "--settle", str(SETTLE_MS), "--format", "pdf", "--output-dir",
                                    self.work.outputs, strange])
        self.converter.wait_for(re.escape("a'$'\\n''b.erg': pdf") + "$")
        self.assertEqual(len(self.converter.lines("out")), 1, self.converter.lines("out"))
        self.assertEqual(self.converter.stop(), 0)

    def test_wrong_calls(self):
        cases = [
            (["--watch", "--format", "html", self.work.input, "x.htm"], "--watch braucht --output-dir"),
            (["--format", "html,pdf", self.work.input, "x.htm"], "mehrere Formate nur mit --output-dir"),
            (["--watch", "--settle", "zwei", "--format", "html", "--output-dir", self.work.outputs, self.work.input],
             "--settle braucht Millisekunden"),
            (["--format", "html,gif", "--output-dir", self.work.outputs, self.work.input], "unbekanntes Format: gif"),
            (["--upload", "gopher://127.0.0.1/", "--format", "html", "--output-dir", self.work.outputs,
              self.work.input], "--upload kennt nur"),
            (["--watch", "--format", "erg", "--output-dir", self.work.inputs, self.work.input],
             "die Ausgabe wäre die Eingabe selbst"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                run = subprocess.run([CONVERT] + arguments, capture_output=True, text=True, timeout=20)
                self.assertEqual(run.returncode, 2)
                self.assertIn(message, run.stderr)

    def test_every_format_for_every_input_without_watch(self):
        second = os.path.join(self.work.inputs, "zwei.erg")
        with open(second, "wb") as f:
            f.write(VERSIONS[1])
        run = subprocess.run([CONVERT, "--format", "html", "--format", "pdf,json", "--output-dir", self.work.outputs,
                              self.work.input, second], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        for fmt in FORMATS:
            self.assertEqual(self.refs.version(fmt, read(self.work.output(fmt))), 0)
            self.assertEqual(self.refs.version(fmt, read(self.work.output(fmt, "zwei"))), 1)


if __name__ == "__main__":
    unittest.main()
