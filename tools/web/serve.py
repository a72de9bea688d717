#!/usr/bin/env python3
"""Serves a folder of static files on loopback, as any static host would: the browser
version of the game. A file's .br or .gz beside it (tools/web/site.py makes them) is sent in
its place to a browser that takes that encoding. Usage: serve.py DIR [PORT] [--quiet]"""
import email.utils
import functools
import http.server
import os
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".json": "application/json", ".webmanifest": "application/manifest+json",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".svg": "image/svg+xml", ".png": "image/png", ".ogg": "audio/ogg",
         ".mp3": "audio/mpeg", ".wav": "audio/wav", ".woff2": "font/woff2",
         ".ttf": "font/ttf", ".txt": "text/plain; charset=utf-8"}
# The encodings sent, best first, and the file ending of each.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header takes (those with a quality above 0)."""
    took = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            took.add(name.strip().lower())
    return took


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # connections kept open: one round trip less a file
    quiet = False

    def end_headers(self):
        # A new build shows at the next reload (the offline worker keeps its own copy).
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def inside(self, path):
        """The real path of `path` when it lies inside the served folder, else None."""
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        return real if os.path.commonpath([root, real]) == root else None

    def send_head(self):
        url = urllib.parse.urlsplit(self.path)
        path = self.inside(self.translate_path(self.path))
        if path is None:
            self.send_error(404, "File not found")
            return None
        if os.path.isdir(path):
            if not url.path.endswith("/"):
                self.send_response(301)
                # One leading slash: "//host/x" would send the browser to another host.
                self.send_header("Location", urllib.parse.urlunsplit(
                    ("", "", "/" + url.path.lstrip("/") + "/", url.query, "")))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        ext = os.path.splitext(path)[1].lower()
        ctype = TYPES.get(ext) or self.guess_type(path)
        send, encoding, variants = path, None, False
        took = accepted(self.headers.get("Accept-Encoding"))
        for name, end in ENCODINGS:
            packed = self.inside(path + end)
            if packed is None or not os.path.isfile(packed):
                continue
            variants = True
            if encoding is None and name in took:
                send, encoding = packed, name
        try:
            f = open(send, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            st = os.fstat(f.fileno())
            since = self.headers.get("If-Modified-Since")
            if since and "If-None-Match" not in self.headers:
                try:
                    when = email.utils.parsedate_to_datetime(since).timestamp()
                except (TypeError, ValueError, IndexError, OverflowError):
                    when = None
                if when is not None and int(os.path.getmtime(path)) <= when:
                    self.send_response(304)
                    if variants:
                        self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    f.close()
                    return None
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            if encoding:
                self.send_header("Content-Encoding", encoding)
            if variants:
                self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(st.st_size))
            self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A page closed while its files were on the way is no fault of the server.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args:
        sys.exit(__doc__)
    Handler.quiet = "--quiet" in sys.argv
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(Handler, directory=args[0])
    with Server(("127.0.0.1", port), handler) as httpd:
        print(f"Whisker House is at http://127.0.0.1:{port}/ (Ctrl+C stops it)", flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
