#!/usr/bin/env python3
"""A stand-in for the update service: HTTPS on 127.0.0.1:443, one answer for GET /updates.

An empty answer file makes it a hanging service: it logs the request and never answers.

Every request is appended to the log as one JSON line once it is answered. The server ends with the process that
started it (the program, which the launcher runs in its place), so nothing outlives a test.
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse


def main():
    cert, key, answer_path, log_path, ready_path = sys.argv[1:6]
    with open(answer_path, "rb") as answer_file:
        answer = answer_file.read()
    log_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            if not answer:
                self.log_request_record(url)
                while True:
                    time.sleep(1)
            if url.path == "/updates":
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(answer)))
                self.end_headers()
                self.wfile.write(answer)
                self.wfile.flush()
            else:
                self.send_error(404)
            # Logged once answered, so that a reader of the log knows the answer is on its way.
            self.log_request_record(url)

        def log_request_record(self, url):
            record = {"path": url.path, "query": urllib.parse.parse_qsl(url.query, keep_blank_values=True),
                      "user_agent": self.headers.get("User-Agent", "")}
            with log_lock, open(log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(record) + "\n")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 443), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)

    parent = os.getppid()

    def stop_with_parent():
        while os.getppid() == parent:
            time.sleep(0.2)
        server.shutdown()

    threading.Thread(target=stop_with_parent, daemon=True).start()
    with open(ready_path, "w", encoding="utf-8"):
        pass
    server.serve_forever()


if __name__ == "__main__":
    main()
