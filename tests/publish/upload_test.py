"""The converter uploading what it publishes, to real servers on 127.0.0.1
that the test starts: FTP (pyftpdlib), WebDAV (nginx), SFTP (a private
OpenSSH server) and a file:// folder."""
import getpass
import os
import shutil
import signal
import subprocess
import sys
import textwrap
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from watch_support import (CONVERT, FORMATS, SETTLE_MS, VERSIONS, Converter, Sampler, WithReferences, Workspace,  # noqa: E402
                           free_port, read, replace_by_rename, wait_until)

USER = "publisher"
PASSWORD = "geheim-Kennwort-42"


def on_loopback(scheme, port, path="/ergebnisse/", user=None, password=None):
    """An address of a server this test started on 127.0.0.1, with a user and password when given."""
    login = "" if user is None else user + ("" if password is None else ":" + password) + "@"
    return f"{scheme}://{login}127.0.0.1:{port}{path}"
PYTHON = "/usr/bin/python3"

# Kinds: "" as it comes, "norename" refuses every rename, "slow" takes 8 KB a second,
# "vanish" ends at the first rename, "single" takes one connection at a time, "tls" asks for TLS on the control and the data connection
# (certificate and key after the kind).
FTP_SERVER = textwrap.dedent("""
    import sys
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    root, port, user, password, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    class Handler(FTPHandler):
        def ftp_RNTO(self, path):
            if kind == "norename":
                return self.respond("550 Umbenennen nicht erlaubt.")
            if kind == "vanish":
                import os
                os._exit(0)
            return super().ftp_RNTO(path)
    if kind == "slow":
        ThrottledDTPHandler.read_limit = 8000
        ThrottledDTPHandler.ac_in_buffer_size = 2048
        Handler.dtp_handler = ThrottledDTPHandler
    if kind == "tls":
        from pyftpdlib.handlers import TLS_FTPHandler
        class Handler(TLS_FTPHandler):
            certfile, keyfile = sys.argv[6], sys.argv[7]
            tls_control_required = True
            tls_data_required = True
    Handler.authorizer = authorizer
    if kind == "single":
        FTPServer.max_cons_per_ip = 1
    FTPServer(("127.0.0.1", port), Handler).serve_forever()
""")


def descendants(pid):
    """The processes a server started for its connections, found by their parent."""
    found = []
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            children = [int(c) for c in f.read().split()]
    except OSError:
        return found
    for child in children:
        found += [child] + descendants(child)
    return found


class Server:
    """A server process on a free port, stopped and started again on the same one."""
    folder = "ergebnisse"

    def __init__(self, work):
        self.work = work
        self.root = os.path.join(work, "site")
        os.makedirs(self.root, exist_ok=True)
        self.port = free_port()
        self.process = None

    def command(self):
        raise NotImplementedError

    def ready(self):
        import socket
        try:
            socket.create_connection(("127.0.0.1", self.port), 0.2).close()
            return True
        except OSError:
            return False

    def start(self):
        with open(os.path.join(self.work, "server.log"), "ab") as log:
            self.process = subprocess.Popen(self.command(), stdout=subprocess.DEVNULL, stderr=log)
        if not wait_until(lambda: self.ready() or self.process.poll() is not None, 10) or self.process.poll() is not None:
            raise unittest.SkipTest("%s does not start: %s" % (type(self).__name__, self.log()))

    def log(self):
        return (read(os.path.join(self.work, "server.log")) or b"").decode(errors="replace")[-600:]

    def stop(self):
        if self.process and self.process.poll() is None:
            # Connections a server keeps in processes of their own end with it.
            children = descendants(self.process.pid)
            self.process.terminate()
            for child in children:
                try:
                    os.kill(child, signal.SIGTERM)
                except ProcessLookupError:
                    pass
            self.process.wait(10)
        wait_until(lambda: not self.ready(), 5)


class FtpServer(Server):
    scheme = "ftp"
    kind = ""
    tls_files = []

    def command(self):
        return [PYTHON, "-c", FTP_SERVER, self.root, str(self.port), USER, PASSWORD, self.kind] + self.tls_files

    def url(self):
        return "ftp://127.0.0.1:%d/ergebnisse/" % self.port


class WebDavServer(Server):
    scheme = "http"
    folder = "live/ergebnisse"  # no folder there yet: made on the way

    def __init__(self, work, tls=False):
        super().__init__(work)
        self.tls = tls
        listen = "%d" % self.port
        if tls:
            # A certificate that no authority of the system signed.
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                            "/CN=127.0.0.1", "-keyout", os.path.join(work, "key.pem"), "-out",
                            os.path.join(work, "cert.pem")], check=True, capture_output=True)
            listen += " ssl;\n ssl_certificate %s/cert.pem;\n ssl_certificate_key %s/key.pem" % (work, work)
        with open(os.path.join(work, "htpasswd"), "w") as f:
            f.write("%s:{PLAIN}%s\n" % (USER, PASSWORD))
        for folder in ("body", "logs"):
            os.makedirs(os.path.join(work, folder), exist_ok=True)
        user = "user root;\n" if os.geteuid() == 0 else ""
        with open(os.path.join(work, "nginx.conf"), "w") as f:
            f.write(textwrap.dedent("""\
                %sdaemon off;
                worker_processes 1;
                pid %s/nginx.pid;
                error_log %s/logs/error.log;
                events { worker_connections 64; }
                http {
                  access_log off;
                  client_body_temp_path %s/body;
                  proxy_temp_path %s/body; fastcgi_temp_path %s/body; uwsgi_temp_path %s/body; scgi_temp_path %s/body;
                  server {
                    listen 127.0.0.1:%s;
                    root %s;
                    location / {
                      dav_methods PUT DELETE MKCOL COPY MOVE;
                      dav_access user:rw group:r all:r;
                      auth_basic "Ergebnisse";
                      auth_basic_user_file %s/htpasswd;
                    }
                  }
                }
                """) % ((user,) + (work,) * 7 + (listen, self.root, work)))

    def command(self):
        return ["nginx", "-p", self.work, "-e", os.path.join(self.work, "logs/error.log"), "-c",
                os.path.join(self.work, "nginx.conf")]

    def url(self):
        return "%s://127.0.0.1:%d/live/ergebnisse/" % ("https" if self.tls else "http", self.port)


class SftpServer(Server):
    scheme = "sftp"

    def __init__(self, work, home):
        super().__init__(work)
        ssh = os.path.join(home, ".ssh")
        os.makedirs(ssh, mode=0o700, exist_ok=True)
        key = os.path.join(ssh, "id_ecdsa")
        host_key = os.path.join(work, "host_key")
        for path, kind in ((key, ["-t", "ecdsa", "-m", "PEM"]), (host_key, ["-t", "ecdsa"])):
            subprocess.run(["ssh-keygen", "-q", "-N", "", "-f", path] + kind, check=True)
        shutil.copy(key + ".pub", os.path.join(work, "authorized_keys"))
        self.known_hosts = os.path.join(ssh, "known_hosts")
        with open(host_key + ".pub") as f:
            self.host_line = "[127.0.0.1]:%d %s" % (self.port, " ".join(f.read().split()[:2]))
        with open(self.known_hosts, "w") as f:
            f.write(self.host_line + "\n")
        with open(os.path.join(work, "sshd_config"), "w") as f:
            f.write(textwrap.dedent("""\
                ListenAddress 127.0.0.1:%d
                HostKey %s
                PidFile %s/sshd.pid
                AuthorizedKeysFile %s/authorized_keys
                PasswordAuthentication no
                KbdInteractiveAuthentication no
                PermitRootLogin prohibit-password
                UsePAM no
                StrictModes no
                Subsystem sftp internal-sftp
                """) % (self.port, host_key, work, work))
        if os.geteuid() == 0:
            os.makedirs("/run/sshd", mode=0o755, exist_ok=True)  # its privilege separation folder

    def command(self):
        return ["/usr/sbin/sshd", "-D", "-e", "-f", os.path.join(self.work, "sshd_config")]

    def url(self):
        return on_loopback("sftp", self.port, self.root + "/ergebnisse/", getpass.getuser())


class FolderTarget(Server):
    scheme = "file"

    def start(self):
        pass

    def stop(self):
        pass

    def url(self):
        return "file://%s/ergebnisse/" % self.root


class UploadTest(WithReferences):
    def setUp(self):
        self.work = Workspace()
        self.home = os.path.join(self.work.root, "home")
        os.makedirs(self.home)
        self.netrc = os.path.join(self.work.root, "netrc")
        with open(self.netrc, "w") as f:
            f.write("machine 127.0.0.1 login %s password %s\n" % (USER, PASSWORD))
        os.chmod(self.netrc, 0o600)
        with open(self.work.input, "wb") as f:
            f.write(VERSIONS[0])
        self.steady = os.path.join(self.work.inputs, "zwei.erg")
        with open(self.steady, "wb") as f:
            f.write(VERSIONS[1])
        self.server = None
        self.converter = None

    def tearDown(self):
        if self.converter:
            self.converter.stop(signal.SIGKILL)
        if self.server:
            self.server.stop()
        self.work.cleanup()

    def make_server(self, kind):
        folder = os.path.join(self.work.root, "server")
        os.makedirs(folder, exist_ok=True)
        return SftpServer(folder, self.home) if kind is SftpServer else kind(folder)

    def run_converter(self, url, *extra):
        env = dict(os.environ, HOME=self.home)
        # Credentials over plain FTP and HTTP only when the call allows it.
        cleartext = ["--allow-cleartext"] if url.startswith(("ftp:", "http:")) else []
        self.converter = Converter(["--watch", "--settle", str(SETTLE_MS), "--format", "json,pdf,html", "--output-dir",
                                    self.work.outputs, "--upload", url, "--netrc-file", self.netrc, *cleartext,
                                    *extra, self.work.input, self.steady], env=env)

    def remote(self, fmt, stem="wk"):
        return os.path.join(self.server.root, self.server.folder, stem + {"html": ".htm", "pdf": ".pdf", "json": ".json"}[fmt])

    def assert_uploaded(self, number, stem="wk"):
        ok = wait_until(lambda: all(self.refs.version(f, read(self.remote(f, stem))) == number for f in FORMATS), 30)
        self.assertTrue(ok, "server has not version %d; stderr %r; server %s" %
                        (number, self.converter.lines("err"), self.server.log()))

    def test_every_protocol(self):
        for kind in (FtpServer, WebDavServer, SftpServer, FolderTarget):
            with self.subTest(protocol=kind.scheme):
                self.tearDown()
                self.setUp()
                self.check_protocol(kind)

    def check_protocol(self, kind):
        self.server = self.make_server(kind)
        try:
            self.server.start()
        except unittest.SkipTest as reason:
            print("skipped %s: %s" % (kind.scheme, reason), file=sys.stderr)
            return
        self.run_converter(self.server.url())
        self.assert_uploaded(0)
        self.assert_uploaded(1, "zwei")
        steady = [os.stat(self.remote(f, "zwei")) for f in FORMATS]
        sampler = Sampler(os.path.join(self.server.root, self.server.folder), self.refs)
        sampler.start()
        for number in (2, 3):
            replace_by_rename(self.work.input, VERSIONS[number])
            self.assert_uploaded(number)
        if kind is not FolderTarget:
            # The server away: local publishing goes on, one line; back: one line, and the upload.
            self.server.stop()
            replace_by_rename(self.work.input, VERSIONS[4])
            self.converter.wait_for(r"wk\.erg: json pdf html", count=4)
            self.assertEqual(self.refs.version("html", read(self.work.output("html"))), 4)
            self.converter.wait_for("Hochladen nach .* misslungen", which="err")
            time.sleep(2)
            self.server.start()
            self.converter.wait_for("Hochladen nach .* geht wieder", which="err", timeout=30)
            self.assert_uploaded(4)
        sampler.stop()
        self.assertEqual(sampler.bad, [])
        # Files that did not change were not sent again.
        self.assertEqual([(s.st_ino, s.st_mtime_ns) for s in steady],
                         [(s.st_ino, s.st_mtime_ns) for s in (os.stat(self.remote(f, "zwei")) for f in FORMATS)])
        self.assertEqual(self.converter.stop(), 0)
        err = self.converter.lines("err")
        self.assertLessEqual(len([l for l in err if "misslungen" in l]), 1, err)
        left = [n for n in os.listdir(os.path.join(self.server.root, self.server.folder)) if ".vivure-" in n]
        self.assertEqual(left, [], err)
        self.assertNotIn(PASSWORD, "\n".join(self.converter.lines("out") + err))

    def test_credentials_and_peers(self):
        # A password in the address works, with a warning that does not show it.
        self.server = self.make_server(FtpServer)
        self.server.start()
        url = on_loopback("ftp", self.server.port, user=USER, password=PASSWORD)
        os.unlink(self.netrc)
        with open(self.netrc, "w") as f:
            f.write("")
        os.chmod(self.netrc, 0o600)
        self.run_converter(url)
        self.assert_uploaded(0)
        self.converter.stop()
        err = self.converter.lines("err")
        self.assertTrue(any("Warnung: das Kennwort in der Adresse" in l for l in err), err)
        self.assertNotIn(PASSWORD, "\n".join(self.converter.lines("out") + err))
        # A wrong password: refused, said once, nothing uploaded, and still not printed.
        shutil.rmtree(os.path.join(self.server.root, "ergebnisse"))
        self.run_converter(url.replace(PASSWORD, "falsch"))
        self.converter.wait_for("Hochladen nach ftp://127.0.0.1:%d/ergebnisse/ misslungen" % self.server.port,
                                which="err")
        self.converter.stop()
        self.assertFalse(os.path.exists(self.remote("html")))
        self.assertNotIn("falsch", "\n".join(l for l in self.converter.lines("err") if "Warnung" not in l))
        self.server.stop()

    def run_once(self, url, *extra, formats="json,pdf,html", inputs=None):
        env = dict(os.environ, HOME=self.home)
        return subprocess.run([CONVERT, "--format", formats, "--output-dir", self.work.outputs, "--upload", url,
                               "--netrc-file", self.netrc, *extra] + (inputs or [self.work.input]),
                              capture_output=True, text=True, env=env, timeout=120)

    def server_names(self):
        names = []
        for folder, _, files in os.walk(os.path.join(self.server.root, self.server.folder)):
            names += [os.path.relpath(os.path.join(folder, f), os.path.join(self.server.root, self.server.folder))
                      for f in files]
        return sorted(names)

    def test_a_server_that_refuses_renames_keeps_its_files(self):
        self.server = self.make_server(FtpServer)
        self.server.kind = "norename"
        self.server.start()
        folder = os.path.join(self.server.root, self.server.folder)
        os.makedirs(folder)
        with open(os.path.join(folder, "wk.pdf"), "wb") as f:
            f.write(b"alt")
        run = self.run_once(self.server.url(), "--allow-cleartext")
        self.assertEqual(run.returncode, 1, run.stderr)
        lines = run.stderr.splitlines()
        failed = [l for l in lines if "misslungen" in l]
        self.assertEqual(len(failed), 1, lines)
        self.assertNotIn("Versuch", failed[0], "no retry is promised where none follows")
        self.assertTrue(lines[-1].startswith("vivure-convert: nicht auf dem Stand der letzten vollständigen Fassung: "
                                             "der Server ftp://"), lines)
        self.assertEqual(self.server_names(), ["wk.pdf"], "every temporary file removed again")
        self.assertEqual(read(os.path.join(folder, "wk.pdf")), b"alt")

    def test_two_inputs_to_a_server_that_refuses_renames_promise_no_retry(self):
        # The first input's upload begins while the second is converted, before the end is asked for.
        self.server = self.make_server(FtpServer)
        self.server.kind = "norename"
        self.server.start()
        run = self.run_once(self.server.url(), "--allow-cleartext", formats="web,json,pdf,html",
                            inputs=[self.work.input, self.steady])
        self.assertEqual(run.returncode, 1, run.stderr)
        lines = run.stderr.splitlines()
        failed = [l for l in lines if "misslungen" in l]
        self.assertTrue(failed, lines)
        self.assertEqual([l for l in lines if "Versuch" in l], [], "no retry is promised where none follows")
        self.assertTrue(lines[-1].startswith("vivure-convert: nicht auf dem Stand der letzten vollständigen Fassung: "
                                             "der Server ftp://"), lines)
        self.assertEqual([n for n in self.server_names() if ".vivure-tmp" in n], [], "every temporary file removed")

    def test_a_server_that_takes_one_connection_gets_every_file(self):
        # The files of a step go over several connections at once; where the server takes only
        # one, they go over the first, and the publication is whole.
        self.server = self.make_server(FtpServer)
        self.server.kind = "single"
        self.server.start()
        self.run_converter(self.server.url())
        self.assert_uploaded(0)
        self.assert_uploaded(1, stem="zwei")
        replace_by_rename(self.work.input, VERSIONS[1])
        self.assert_uploaded(1)
        self.assertEqual([n for n in self.server_names() if ".vivure-" in n], [])
        self.assertEqual([l for l in self.converter.lines("err") if "Warnung" not in l], [])
        self.assertEqual(self.converter.stop(), 0)

    def test_what_a_server_that_went_away_holds_is_tidied_when_it_is_back(self):
        self.server = self.make_server(FtpServer)
        self.server.kind = "vanish"
        self.server.start()
        self.run_converter(self.server.url())
        self.converter.wait_for("Hochladen nach .* misslungen", which="err")
        self.server.kind = ""
        self.server.start()
        self.converter.wait_for("Hochladen nach .* geht wieder", which="err", timeout=30)
        self.assert_uploaded(0)
        self.assertEqual([n for n in self.server_names() if ".vivure-" in n], [],
                         "the temporary file of the broken connection is gone")
        self.assertEqual(self.converter.stop(), 0)

    def test_stale_files_go_and_a_restart_sends_only_what_differs(self):
        self.server = self.make_server(FtpServer)
        self.server.start()
        url = self.server.url()
        folder = os.path.join(self.server.root, self.server.folder)
        # Files of someone else in the folders we upload to are never ours to remove.
        os.makedirs(os.path.join(folder, "wk"))
        for name in ("eigen.txt", "wk/eigene.html"):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(b"eigen")
        local = os.path.join(self.work.outputs, "wk")
        for number in (0, 1):
            with open(self.work.input, "wb") as f:
                f.write(VERSIONS[number])
            run = self.run_once(url, "--allow-cleartext", formats="web")
            self.assertEqual(run.returncode, 0, run.stderr)
            # The server holds the site as it was published here, and nothing of the one before.
            published = {n: read(os.path.join(local, n)) for n in os.listdir(local)}
            expected = sorted(["eigen.txt", "vivure-dateien.txt", "wk/eigene.html"] + ["wk/" + n for n in published])
            self.assertEqual(self.server_names(), expected)
            for name, content in published.items():
                self.assertEqual(read(os.path.join(folder, "wk", name)), content, name)
        # A new start with the same version: the manifest says it is there, nothing is sent.
        before = {n: os.stat(os.path.join(folder, n)).st_mtime_ns for n in self.server_names()}
        time.sleep(0.05)
        self.assertEqual(self.run_once(url, "--allow-cleartext", formats="web").returncode, 0)
        self.assertEqual({n: os.stat(os.path.join(folder, n)).st_mtime_ns for n in self.server_names()}, before)
        # As a crash in the middle leaves it: a page half-sent, its content unknown to the manifest.
        with open(os.path.join(folder, "wk/index.html"), "wb") as f:
            f.write(b"<!DOCTYPE html>\n<ha")
        manifest = os.path.join(folder, "vivure-dateien.txt")
        with open(manifest) as f:
            lines = [("0" * 16 + " wk/index.html") if l.endswith(" wk/index.html") else l for l in f.read().splitlines()]
        with open(manifest, "w") as f:
            f.write("\n".join(lines) + "\n")
        self.assertEqual(self.run_once(url, "--allow-cleartext", formats="web").returncode, 0)
        self.assertEqual(read(os.path.join(folder, "wk/index.html")), read(os.path.join(local, "index.html")))

    def test_credentials_never_go_in_clear_unless_allowed(self):
        self.server = self.make_server(FtpServer)
        self.server.start()
        # Plain FTP with credentials: TLS is asked for and refused; no password was sent.
        run = self.run_once(self.server.url())
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("misslungen", run.stderr)
        self.assertNotIn("logged in", self.server.log())
        self.assertFalse(os.path.exists(os.path.join(self.server.root, self.server.folder)))
        # Allowed: it works, with a warning.
        run = self.run_once(self.server.url(), "--allow-cleartext")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("Warnung: die Zugangsdaten für ftp://127.0.0.1:%d/ergebnisse/ gehen unverschlüsselt" %
                      self.server.port, run.stderr)
        # Refused as wrong calls, before anything is made.
        shutil.rmtree(self.work.outputs)
        cases = [("http://127.0.0.1:%d/ergebnisse/" % self.server.port, "nur über https://"),
                 (on_loopback("http", self.server.port, user=USER, password=PASSWORD), "nur über https://")]
        for url, message in cases:
            with self.subTest(url=url):
                run = self.run_once(url)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(message, run.stderr)
                self.assertNotIn(PASSWORD, run.stderr)
        os.chmod(self.netrc, 0o644)
        run = self.run_once(self.server.url(), "--allow-cleartext")
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn("netrc: Gruppe oder andere haben Zugriff", run.stderr)
        self.assertFalse(os.path.exists(self.work.outputs))
        os.chmod(self.netrc, 0o600)
        # A password in the address is read, then no longer shown in the process list.
        url = on_loopback("ftp", self.server.port, user=USER, password=PASSWORD)
        self.run_converter(url)
        self.converter.wait_for(r"wk\.erg: json pdf html")
        with open("/proc/%d/cmdline" % self.converter.process.pid, "rb") as f:
            shown = f.read().decode()
        self.assertNotIn(PASSWORD, shown)
        self.assertIn(on_loopback("ftp", self.server.port, user=USER, password="*" * len(PASSWORD)), shown)

    def test_ftp_with_credentials_logs_in_through_tls(self):
        # A test authority that the converter trusts in a mount namespace of its own.
        work = os.path.join(self.work.root, "tls")
        os.makedirs(work)
        ca, key, request, cert = (os.path.join(work, n) for n in ("ca", "key.pem", "req.pem", "cert.pem"))
        commands = [
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=Testbehoerde",
             "-keyout", ca + ".key", "-out", ca + ".pem"],
            ["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out",
             request],
            ["openssl", "x509", "-req", "-in", request, "-CA", ca + ".pem", "-CAkey", ca + ".key", "-CAcreateserial",
             "-days", "1", "-extfile", "/dev/stdin", "-out", cert],
        ]
        for command in commands:
            subprocess.run(command, check=True, capture_output=True, input=b"subjectAltName=IP:127.0.0.1\n")
        bundle = os.path.join(work, "bundle.crt")
        with open(bundle, "wb") as out:
            out.write((read("/etc/ssl/certs/ca-certificates.crt") or b"") + read(ca + ".pem"))
        if subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode != 0:
            self.skipTest("no mount namespace here")
        self.server = self.make_server(FtpServer)
        self.server.kind, self.server.tls_files = "tls", [cert, key]
        self.server.start()
        env = dict(os.environ, HOME=self.home)
        run = subprocess.run(["unshare", "-m", "sh", "-c",
                              'mount --bind "$0" /etc/ssl/certs/ca-certificates.crt && exec "$@"', bundle, CONVERT,
                              "--format", "json", "--output-dir", self.work.outputs, "--upload", self.server.url(),
                              "--netrc-file", self.netrc, self.work.input],
                             capture_output=True, text=True, env=env, timeout=60)
        # The server takes a login only over TLS: the credentials went through it. (Its TLS data
        # connections do not work with libcurl, so the transfer itself is not looked at.)
        self.assertIn("USER '%s' logged in" % USER, self.server.log(), run.stderr)
        self.assertNotIn("Warnung", run.stderr)

    def test_a_slow_upload_ends_honestly(self):
        # (what ends it, the stop timeout) -> status
        for name, second_signal, stop_timeout in (("stop timeout", False, "1"), ("second signal", True, "30")):
            with self.subTest(ending=name):
                self.tearDown()
                self.setUp()
                self.server = self.make_server(FtpServer)
                self.server.kind = "slow"
                self.server.start()
                self.run_converter(self.server.url(), "--stop-timeout", stop_timeout)
                self.converter.wait_for(r"wk\.erg: json pdf html")
                time.sleep(0.3)
                started = time.monotonic()
                self.converter.process.send_signal(signal.SIGTERM)
                if second_signal:
                    self.converter.wait_for("Veröffentlichung wird abgeschlossen", which="err")
                    self.converter.process.send_signal(signal.SIGTERM)
                # No third signal: it would end the cleanup at once.
                self.converter.process.wait(20)
                status = self.converter.stop(timeout=20)
                took = time.monotonic() - started
                err = [l for l in self.converter.lines("err") if "Warnung" not in l]
                self.converter = None
                self.assertEqual(status, 1, err)
                self.assertLess(took, 8, "ended within the stop timeout and a moment")
                self.assertEqual(err[0], "vivure-convert: Veröffentlichung wird abgeschlossen…")
                self.assertTrue(err[-1].startswith("vivure-convert: nicht auf dem Stand der letzten vollständigen "
                                                   "Fassung: der Server"), err)
                self.assertEqual(len([l for l in err if "nicht auf dem Stand" in l]), 1, err)
                self.assertEqual([n for n in self.server_names() if ".vivure-" in n], [])

    def test_a_writer_that_opens_the_input_never_ends_a_one_shot_upload(self):
        # Its open breaks the read lease (SIGIO); the converter goes on and says what it did.
        import threading
        running = [True]

        def writer():
            while running[0]:
                with open(self.work.input, "ab"):
                    time.sleep(0.001)

        thread = threading.Thread(target=writer, daemon=True)
        thread.start()
        target = os.path.join(self.work.root, "ziel")
        try:
            for _ in range(30):
                run = self.run_once("file://%s/" % target, formats="json")
                self.assertIn(run.returncode, (0, 1), run.stderr)
        finally:
            running[0] = False
            thread.join()

    def test_an_unsigned_certificate_is_refused(self):
        folder = os.path.join(self.work.root, "server")
        os.makedirs(folder)
        self.server = WebDavServer(folder, tls=True)
        self.server.start()
        self.run_converter(self.server.url())
        self.converter.wait_for(r"Hochladen nach https://.* misslungen \(.*certificate", which="err")
        self.converter.stop()
        self.assertFalse(os.path.exists(self.remote("html")))

    def test_an_unknown_host_key_is_refused(self):
        self.server = self.make_server(SftpServer)
        try:
            self.server.start()
        except unittest.SkipTest as reason:
            self.skipTest(str(reason))
        # Another key of the same kind for this host and port.
        other = os.path.join(self.work.root, "other_key")
        subprocess.run(["ssh-keygen", "-q", "-N", "", "-t", "ecdsa", "-f", other], check=True)
        with open(other + ".pub") as f, open(self.server.known_hosts, "w") as known:
            known.write("[127.0.0.1]:%d %s\n" % (self.server.port, " ".join(f.read().split()[:2])))
        self.run_converter(self.server.url())
        self.converter.wait_for("Hochladen nach .* misslungen", which="err")
        self.converter.stop()
        self.assertFalse(os.path.exists(self.remote("html")))


if __name__ == "__main__":
    unittest.main()
