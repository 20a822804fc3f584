#!/usr/bin/env python3
"""A small static server for the browser build, on 127.0.0.1 only.

Serves a folder (the web preset's site/) with the right MIME types (.wasm as application/wasm),
gzip for text and code when the browser accepts it, and revalidated caching: every answer
carries an ETag and "Cache-Control: no-cache", so a reload gets "304 Not Modified" for the
unchanged asset pack instead of downloading it again. Prints its address, then one line per
request ("GET /path 200 12345").
"""
import argparse
import gzip
import http.server
import os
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
}
# The asset pack is mostly PNG and MP3, already compressed: gzip would only cost time.
COMPRESS = {".html", ".js", ".css", ".wasm", ".json"}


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
        self.send_header("Cache-Control", "no-cache")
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
        wants_gzip = ext in COMPRESS and "gzip" in self.headers.get("Accept-Encoding", "")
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
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("ETag", etag)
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
                self.say(f"{self.command} {self.path} 200 aborted")
                self.close_connection = True
                return
        self.log_request(200, len(data))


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
