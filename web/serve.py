#!/usr/bin/env python3
"""Serves the game's static site on 127.0.0.1, handing out the brotli copy of a file (file.br,
written by scripts/web) to browsers that accept it, as a static host with compression would."""
import argparse
import email.utils
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        accepts = self.headers.get("Accept-Encoding", "")
        if not (os.path.isfile(path) and os.path.isfile(path + ".br") and "br" in accepts):
            return super().send_head()  # answers If-Modified-Since itself
        stamp = os.stat(path + ".br").st_mtime
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stamp) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        f = open(path + ".br", "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "br")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(stamp))
        self.end_headers()
        return f

    def end_headers(self):
        # Kept by the browser, asked again on each use: a new build is seen at once, an
        # unchanged file costs a 304.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def copyfile(self, source, outputfile):
        super().copyfile(source, outputfile)
        if self.server.count_bytes:
            size = os.fstat(source.fileno()).st_size
            print(f"sent {self.path} {size}", flush=True)

    def log_message(self, fmt, *args):
        if os.environ.get("UPSHOT_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--count-bytes", action="store_true", help="print each response body's size")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.count_bytes = args.count_bytes
    print(f"Upshot is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
