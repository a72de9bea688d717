#!/usr/bin/env python3
"""Serves a folder of static files on loopback, as any static host would: the browser
version of the game. Usage: serve.py DIR [PORT] [--quiet]"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".svg": "image/svg+xml", ".ogg": "audio/ogg", ".mp3": "audio/mpeg",
                      ".ttf": "font/ttf", ".json": "application/json"}
    quiet = False

    def end_headers(self):
        # A new build shows at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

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
