#!/usr/bin/env python3
"""A small static server for the browser build, on 127.0.0.1 only.

Serves a folder (the web preset's site/) with the right MIME types (.wasm as application/wasm),
gzip for text, code and the asset pack's parts when the browser accepts it (not for a range),
and caching by name: a file whose name
carries a content hash ("rougeline-1a2b3c4d5e6f.wasm", "pack/level-....bin") never changes, so it
is sent as immutable for a year; everything else (the page, site.json, the service worker, the
web manifest) as "no-cache", revalidated by its ETag ("304 Not Modified"). A "Range: bytes=N-"
request gets the rest of an uncompressed file ("206 Partial Content"), so a download cut off
resumes where it stopped. Prints its address, then one line per request ("GET /path 200 12345").
"""
import argparse
import gzip
import http.server
import os
import re
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".bin": "application/octet-stream",
}
# The asset pack's parts are mostly PNG and MP3, but gzip still takes a quarter off the first
# (its fonts) and a tenth off the rest, so they are compressed too; a range of one (a resumed
# download) is sent as it is.
COMPRESS = {".html", ".js", ".css", ".wasm", ".json", ".webmanifest", ".bin"}
HASHED = re.compile(r"-[0-9a-f]{12}\.[a-z]+$")
RANGE = re.compile(r"^bytes=(\d+)-(\d*)$")


class Handler(http.server.SimpleHTTPRequestHandler):
    server_version = "rougeline-serve"
    gzipped = {}  # (path, mtime_ns, size) -> gzip bytes
    lock = threading.Lock()

    def log_message(self, fmt, *args):  # one line per request on stdout, see log_request
        pass

    def log_request(self, code="-", size="-"):
        # send_response() calls this without a size; serve() calls it again once the size is known.
        if size != "-":
            self.say(f"{self.command} {self.path} {code} {size}")

    def say(self, line):
        # Requests are answered on several threads at once; print() writes the text and its newline
        # separately, so two answers' lines could run into one. One locked write a line keeps them apart.
        with self.lock:
            sys.stdout.write(line + "\n")
            sys.stdout.flush()

    def end_headers(self):
        immutable = HASHED.search(self.path.split("?", 1)[0]) is not None
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if immutable else "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def do_GET(self):
        self.serve(body=True)

    def do_HEAD(self):
        self.serve(body=False)

    def serve(self, body):
        path = self.translate_path(self.path)  # stays inside the served folder
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1].lower()
        try:
            st = os.stat(path)
            if not os.path.isfile(path):
                raise FileNotFoundError(path)
        except OSError:
            self.send_error(404, "Not found")
            self.log_request(404, 0)
            return
        etag = f'"{st.st_mtime_ns:x}-{st.st_size:x}"'
        wants_gzip = (ext in COMPRESS and "gzip" in self.headers.get("Accept-Encoding", "")
                      and not self.headers.get("Range"))
        if wants_gzip:
            etag = etag[:-1] + '-gz"'
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            self.log_request(304, 0)
            return
        if wants_gzip:
            key = (path, st.st_mtime_ns, st.st_size)
            with self.lock:
                data = self.gzipped.get(key)
            if data is None:
                with open(path, "rb") as f:
                    data = gzip.compress(f.read(), compresslevel=9, mtime=0)
                with self.lock:
                    self.gzipped[key] = data
        else:
            with open(path, "rb") as f:
                data = f.read()
        code = 200
        content_range = None
        wanted = RANGE.match(self.headers.get("Range", "").strip())
        if wanted and not wants_gzip:
            start = int(wanted.group(1))
            end = int(wanted.group(2)) if wanted.group(2) else len(data) - 1
            if start >= len(data) or end < start:
                self.send_response(416)
                self.send_header("Content-Range", f"bytes */{len(data)}")
                self.send_header("Content-Length", "0")
                self.end_headers()
                self.log_request(416, 0)
                return
            end = min(end, len(data) - 1)
            content_range = f"bytes {start}-{end}/{len(data)}"
            data = data[start:end + 1]
            code = 206
        self.send_response(code)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("ETag", etag)
        if not wants_gzip:
            self.send_header("Accept-Ranges", "bytes")
        if content_range:
            self.send_header("Content-Range", content_range)
        if ext in COMPRESS:
            self.send_header("Vary", "Accept-Encoding")
        if wants_gzip:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if body:
            try:
                self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError):
                # The page went away mid-download (a reload, a closed tab): nothing to answer.
                self.say(f"{self.command} {self.path} {code} aborted")
                self.close_connection = True
                return
        self.log_request(code, len(data))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the folder to serve (build/web/site)")
    parser.add_argument("--port", type=int, default=8080, help="port on 127.0.0.1 (0: any free one)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        print(f"serve: {args.folder} has no index.html (build the web preset first)", file=sys.stderr)
        return 1
    os.chdir(args.folder)

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True
        allow_reuse_address = True

    try:
        httpd = Server(("127.0.0.1", args.port), Handler)
    except OSError as e:
        print(f"serve: cannot listen on 127.0.0.1:{args.port} ({e.strerror})", file=sys.stderr)
        return 1
    print(f"Serving the game at http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
