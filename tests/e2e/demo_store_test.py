"""The sample game's coin store, played headless: opened from the main screen's feature menu,
its coin pouch is bought through the host's native bridge. Without verification the desktop
store's responder file (in the sample's package) answers the purchase; with verification on, as
scripts/demo-http plays it, the sample's own payment server (samples/demo/server/pay_server.py)
gives the order number and verifies the purchase. The store's charm tilts with the gyroscope fed by the input file."""
import json
import os
import shutil
import subprocess
import sys
import unittest

from lumenrun import DEMO, LOGIN, after, open_feature, pack_demo, play, quiet_lines

# Screen points of the 1280 x 720 layout, from the top-left corner.
START = (640, 475)
BUY = (970, 615)
DIALOG_YES = (512, 464)
CHARM = (280, 380, 330, 430)  # x0, y0, x1, y1: the charm's left half, clear of the dialog


class DemoStore(unittest.TestCase):
    def setUp(self):
        self.tmp = pack_demo(self, "lumen-demo-store-")
        self.server = os.path.join(self.tmp, "server")
        self.app = os.path.join(self.tmp, "app")
        self.data = os.path.join(self.tmp, "data")
        self.pay = None

    def tearDown(self):
        if self.pay:
            self.pay.terminate()
            self.pay.wait(timeout=10)

    def start_pay_server(self):
        """The sample's payment server, and the served configuration pointed at it."""
        self.pay = subprocess.Popen([sys.executable, os.path.join(DEMO, "server", "pay_server.py")],
                                    stdout=subprocess.PIPE, text=True)
        first = self.pay.stdout.readline()
        self.assertTrue(first.startswith("Pay server on 127.0.0.1:"), first)
        address = first.split(" on ")[1].strip()
        config = os.path.join(self.server, "1.0.0", "config.txt")
        with open(config) as f:
            lines = f.read().split("\n")
        lines = ["PAY_IP=" + address if l.startswith("PAY_IP=") else
                 "IS_VERIFY=1" if l.startswith("IS_VERIFY=") else l for l in lines]
        with open(config, "w") as f:
            f.write("\n".join(lines))
        return address

    def play(self, frames, steps, name="shot.png"):
        """Plays `steps` and ends at frame `frames` from the login screen."""
        proc, rows = play(self, self.app, self.data, os.path.join(self.tmp, name), os.path.join(self.tmp, "input.txt"),
                          steps + ["%df end" % frames])
        return quiet_lines(self, proc), rows

    def buy_steps(self, tilt):
        return (["1f gyro 0 0 %d" % tilt, LOGIN, "20f click %d %d" % START] + open_feature(40, "store") +
                ["60f click %d %d" % BUY, "80f click %d %d" % DIALOG_YES])

    def test_the_responder_answers_the_purchase_without_verification(self):
        lines, rows = self.play(200, self.buy_steps(0))
        self.assertNotIn(None, after(lines, [
            "Crystal Quest: main screen", "Crystal Quest: buying coin_pouch", 'Native call: purchase("coin_pouch")',
            'OnMessage:PURCHASE_SUCCEED|{"productId":"coin_pouch","purchaseToken":"***"',
            "Crystal Quest: store says PURCHASE_SUCCEED", "Crystal Quest: bought coin_pouch"]), "\n".join(lines))
        self.assertFalse([l for l in lines if "请求生成订单" in l or "Request Verify" in l])
        with open(os.path.join(self.data, "native.jsonl")) as f:
            self.assertEqual([json.loads(l) for l in f], [{"method": "purchase", "args": ["coin_pouch"]}])
        still = [rows[y][x] for y in range(CHARM[1], CHARM[3]) for x in range(CHARM[0], CHARM[2])]

        # The same screen with the phone turned by 45 degrees: the charm is drawn turned.
        shutil.rmtree(self.data)
        _, rows = self.play(200, self.buy_steps(45), "tilted.png")
        tilted = [rows[y][x] for y in range(CHARM[1], CHARM[3]) for x in range(CHARM[0], CHARM[2])]
        changed = sum(1 for a, b in zip(still, tilted) if sum(abs(a[k] - b[k]) for k in range(3)) > 60)
        self.assertGreater(changed, 100, "the charm follows the gyroscope")

    def test_the_sample_pay_server_orders_and_verifies_the_purchase(self):
        address = self.start_pay_server()
        lines, _ = self.play(400, self.buy_steps(0))
        self.assertNotIn(None, after(lines, [
            "Crystal Quest: buying coin_pouch", "请求生成订单:http://%s/order" % address, "订单号返回:100001",
            "Crystal Quest: store says GENERATE_ORDER", 'Native call: purchase("coin_pouch")',
            "Crystal Quest: store says PURCHASE_SUCCEED", "Request Verify: http://%s/verify" % address,
            "Verify Result: 0", "Crystal Quest: store says VERIFY_SUCCEED", "Crystal Quest: bought coin_pouch"]),
            "\n".join(lines))


if __name__ == "__main__":
    unittest.main()
