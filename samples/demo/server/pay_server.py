#!/usr/bin/env python3
"""The sample game's payment server for local play: answers the coin store's order requests
(POST /order, the form userid, serverid, uid, platformid, channel, orderid) with a new order
number, and its verification requests (POST /verify, the purchase data's members as a form)
with "0" when the purchase token is the one the desktop store hands out for that product, "1"
otherwise. Listens on 127.0.0.1 (a free port unless one is given) and prints its address as its
first line; logs one line per request.

    pay_server.py [--port P]
"""
import argparse
import itertools
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl

ORDER_FIELDS = ["userid", "serverid", "uid", "platformid", "channel", "orderid"]
MAX_BODY = 64 * 1024
orders = itertools.count(100001)
lock = threading.Lock()


class PayHandler(BaseHTTPRequestHandler):
    def answer(self, status, text):
        body = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length > MAX_BODY:
            return self.answer(413, "too large")
        fields = parse_qsl(self.rfile.read(length).decode("utf-8", "replace"), keep_blank_values=True)
        form = dict(fields)
        if self.path == "/order":
            if [k for k, _ in fields] != ORDER_FIELDS:
                return self.answer(400, "bad order")
            with lock:
                number = next(orders)
            print("order %s for %s: %d" % (form["orderid"], form["userid"], number), flush=True)
            return self.answer(200, str(number))
        if self.path == "/verify":
            product = form.get("productId", "")
            ok = product != "" and form.get("purchaseToken") == "demo-token-" + product
            print("verify %s: %s" % (product, "ok" if ok else "refused"), flush=True)
            return self.answer(200, "0" if ok else "1")
        self.answer(404, "not found")

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), PayHandler)
    print("Pay server on 127.0.0.1:%d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
