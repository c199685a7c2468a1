"""Packs the native bridge's test game (tests/data/sdkgame) and plays it headless against a
payment server on 127.0.0.1 written here: the script logs in through the desktop activity,
which answers from the responder file in the data folder, generates an order, buys and has the
purchase verified. The log shows every message in order, the server saw the form fields in
order, the activity recorded its calls with their types, and the gyroscope fed by the input
file tilts an object whose label shows in the screenshot."""
import json
import os
import shutil
import subprocess
import tempfile
import threading
import unittest
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import pixeldiff
from lumenrun import LUMEN, SOURCE, copy_unpacked_app, pack
from pngfile import read_png

GAME = os.path.join(SOURCE, "tests", "data", "sdkgame")
TIMEOUT = 120

RESPONDER = {
    "answers": [
        {"call": "login", "replies": [{"delay": 0.1, "message": "LOGIN_SUCCEED|player$1"}]},
        {"call": "purchase", "arg": "gem_pack", "replies": [{"delay": 0.2, "message":
            'PURCHASE_SUCCEED|{"orderId":"o77","productId":"$1","purchaseToken":"tok-1"}'}]},
    ]
}


class PayServer(ThreadingHTTPServer):
    """Answers /order with an order number and /verify with "0"; keeps every form body."""

    def __init__(self):
        self.forms = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), PayHandler)


class PayHandler(BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode()
        with self.server.lock:
            self.server.forms.append((self.path, self.headers.get("Content-Type"), body))
        answer = {"/order": b"12345", "/verify": b"0"}.get(self.path)
        self.send_response(200 if answer else 404)
        self.send_header("Content-Length", str(len(answer or b"")))
        self.end_headers()
        self.wfile.write(answer or b"")

    def log_message(self, *args):
        pass


class SdkFlow(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-sdk-flow-")
        self.server = PayServer()
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        if not os.environ.get("KEEP"): shutil.rmtree(self.tmp, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def test_login_order_purchase_and_verification_reach_the_script_in_order(self):
        src = self.path("src")
        shutil.copytree(GAME, src)
        with open(os.path.join(src, "lumen-pack.json")) as f:
            manifest = json.load(f)
        manifest["config"]["PAY_IP"] = "127.0.0.1:%d" % self.server.server_address[1]
        with open(os.path.join(src, "lumen-pack.json"), "w") as f:
            json.dump(manifest, f)
        app = self.path("app")
        copy_unpacked_app(app)
        pack(self, src, self.path("server"), app, timeout=TIMEOUT)
        data = self.path("data")
        os.makedirs(data)
        with open(os.path.join(data, "native-responder.json"), "w") as f:
            json.dump(RESPONDER, f)
        with open(self.path("input.txt"), "w") as f:
            f.write("0 gyro 0 0 90\n")
        shot = self.path("shot.png")

        proc = subprocess.run([LUMEN, "run", app, "--data", data, "--headless", "--frames", "100000",
                               "--input", self.path("input.txt"), "--screenshot", shot, *pixeldiff.gpu_args(shot)],
                              capture_output=True, text=True, timeout=TIMEOUT)
        lines = proc.stdout.splitlines()
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        pixeldiff.assert_gpu_alike(self, shot)
        self.assertEqual([l for l in lines if "[Error]" in l], [], proc.stdout)

        token_free = '{"orderId":"o77","productId":"gem_pack","purchaseToken":"***"}'
        expected = [
            'Native call: setData("x")',
            'Native call: playAD(2, "k")',
            "Native call: login(1)",
            "OnMessage:LOGIN_SUCCEED|player1",
            "sdkgame got LOGIN_SUCCEED player1",
            "请求生成订单:http://127.0.0.1:%d/order   u1,s2,9,3,store,o77" % self.server.server_address[1],
            "订单号返回:12345",
            "OnMessage:GENERATE_ORDER|o77,12345",
            "sdkgame got GENERATE_ORDER o77,12345",
            'Native call: purchase("gem_pack")',
            "OnMessage:PURCHASE_SUCCEED|" + token_free,
            "Verify Result: 0",
            "OnMessage:VERIFY_SUCCEED|" + token_free,
            "sdkgame got VERIFY_SUCCEED " + '{"orderId":"o77","productId":"gem_pack","purchaseToken":"tok-1"}',
            "sdkgame quit",
        ]
        at = 0
        for text in expected:
            found = next((i for i in range(at, len(lines)) if lines[i].endswith(text)), None)
            self.assertIsNotNone(found, "%r missing after line %d:\n%s" % (text, at, proc.stdout))
            at = found + 1
        self.assertNotIn("tok-1", "\n".join(l for l in lines if "OnMessage:" in l or "Request Verify" in l))

        form = "application/x-www-form-urlencoded"
        self.assertEqual(self.server.forms, [
            ("/order", form, "userid=u1&serverid=s2&uid=9&platformid=3&channel=store&orderid=o77"),
            ("/verify", form, "orderId=o77&productId=gem_pack&purchaseToken=tok-1"),
        ])
        with open(os.path.join(data, "native.jsonl")) as f:
            calls = [json.loads(line) for line in f]
        self.assertEqual(calls, [
            {"method": "setData", "args": ["x"]},
            {"method": "playAD", "args": [2, "k"]},
            {"method": "login", "args": [1]},
            {"method": "purchase", "args": ["gem_pack"]},
        ])

        # Ten frames after the tilt appeared it has covered most of the way; then all of it.
        tilts = [float(l.rsplit(" ", 1)[1]) for l in lines if "sdkgame tilt " in l]
        self.assertEqual(len(tilts), 2, proc.stdout)
        self.assertTrue(70 < tilts[0] < 86, tilts)
        self.assertAlmostEqual(tilts[1], 90, delta=0.5)
        # The debug label: light text at x 50, y 100 over the dark frame, nothing below it.
        _, _, rows = read_png(shot)
        lit = lambda box: sum(1 for y in range(box[1], box[3]) for x in range(box[0], box[2])
                              if sum(rows[y][x][:3]) > 450)
        self.assertGreater(lit((50, 100, 550, 120)), 100)
        self.assertEqual(lit((50, 130, 550, 150)), 0)


if __name__ == "__main__":
    unittest.main()
