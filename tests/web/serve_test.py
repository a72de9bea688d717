#!/usr/bin/env python3
"""tools/web/serve.py as a browser meets it: a file's .br or .gz sent in its place to a
browser that takes that encoding (with the original's type, Vary, the right length), the file
itself to one that does not, and nothing from outside the served folder."""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools/web/serve.py")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        site = os.path.join(root, "site")
        os.makedirs(os.path.join(site, "art"))
        files = {"game.js": b"plain js", "game.js.br": b"br bytes", "game.js.gz": b"gz bytes",
                 "only.wasm": b"\0asm", "only.wasm.gz": b"gz wasm",
                 "index.html": b"<p>page</p>", "art/a.svg": b"<svg/>",
                 "app.webmanifest": b"{}"}
        for name, data in files.items():
            with open(os.path.join(site, name), "wb") as f:
                f.write(data)
        with open(os.path.join(root, "secret.txt"), "w") as f:
            f.write("not the site's")
        os.symlink(os.path.join(root, "secret.txt"), os.path.join(site, "link.txt"))
        cls.port = free_port()
        cls.server = subprocess.Popen([sys.executable, SERVE, site, str(cls.port), "--quiet"],
                                      stdout=subprocess.PIPE)
        cls.server.stdout.readline()  # "Whisker House is at ..."

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.tmp.cleanup()

    def get(self, path, **headers):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.putrequest("GET", path, skip_accept_encoding=True)
        for k, v in headers.items():
            c.putheader(k.replace("_", "-"), v)
        c.endheaders()
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_encodings(self):
        # (path, Accept-Encoding, body, Content-Encoding, Content-Type, Vary)
        cases = [
            ("/game.js", "gzip, deflate, br", b"br bytes", "br", "text/javascript", True),
            ("/game.js", "gzip", b"gz bytes", "gzip", "text/javascript", True),
            ("/game.js", "br;q=0, gzip;q=0.5", b"gz bytes", "gzip", "text/javascript", True),
            ("/game.js", "identity", b"plain js", None, "text/javascript", True),
            ("/game.js", None, b"plain js", None, "text/javascript", True),
            ("/only.wasm", "br, gzip", b"gz wasm", "gzip", "application/wasm", True),
            ("/art/a.svg", "br, gzip", b"<svg/>", None, "image/svg+xml", False),
            ("/app.webmanifest", "br", b"{}", None, "application/manifest+json", False),
            ("/", "br", b"<p>page</p>", None, "text/html", False),
        ]
        for path, accept, body, encoding, ctype, vary in cases:
            with self.subTest(path=path, accept=accept):
                r, got = self.get(path, **({"Accept_Encoding": accept} if accept else {}))
                self.assertEqual(r.status, 200)
                self.assertEqual(got, body)
                self.assertEqual(r.getheader("Content-Encoding"), encoding)
                self.assertTrue(r.getheader("Content-Type").startswith(ctype))
                self.assertEqual(r.getheader("Vary") == "Accept-Encoding", vary)
                self.assertEqual(int(r.getheader("Content-Length")), len(body))

    def test_nothing_from_outside(self):
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/art/../../secret.txt",
                     "/link.txt", "//secret.txt"]:
            with self.subTest(path=path):
                r, got = self.get(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b"not the site's", got)

    def test_folder_redirect_stays_on_this_host(self):
        # "//art/" would be the host "art".
        for path in ["/art", "//art"]:
            with self.subTest(path=path):
                r, _ = self.get(path)
                self.assertEqual((r.status, r.getheader("Location")), (301, "/art/"))

    def test_unchanged_file_is_not_sent_again(self):
        r, _ = self.get("/game.js", Accept_Encoding="br")
        r2, body = self.get("/game.js", Accept_Encoding="br",
                            If_Modified_Since=r.getheader("Last-Modified"))
        self.assertEqual((r2.status, body), (304, b""))
        self.assertEqual(r2.getheader("Vary"), "Accept-Encoding")


if __name__ == "__main__":
    unittest.main()
