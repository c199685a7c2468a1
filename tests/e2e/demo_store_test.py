"""The sample game's coin store, played headless: on the main screen the coin pouch is bought
through the host's native bridge. Without verification the desktop store's responder file (in
the sample's package) answers the purchase; with verification on, as scripts/demo-http plays it,
the sample's own payment server (samples/demo/server/pay_server.py) gives the order number and
verifies the purchase. The charm beside the store button tilts with the gyroscope fed by the
input file."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from pngfile import read_png

LUMEN = os.environ["LUMEN_BIN"]
PACK = os.environ.get("LUMEN_PACK_BIN") or os.path.join(os.path.dirname(os.path.dirname(LUMEN)),
                                                         "lumen-pack", "lumen-pack")
DEMO = os.path.join(os.environ["LUMEN_SOURCE_DIR"], "samples", "demo")

# Screen points of the 1280 x 720 layout, from the top-left corner.
START = (640, 475)
STORE = (1140, 155)
DIALOG_YES = (512, 464)
CHARM = (995, 135, 1035, 175)  # x0, y0, x1, y1


def after(lines, texts):
    """The indices at which `texts` occur in this order, or None for those that do not."""
    found, at = [], 0
    for t in texts:
        i = next((k for k in range(at, len(lines)) if t in lines[k]), None)
        found.append(i)
        if i is None:
            break
        at = i + 1
    return found


class DemoStore(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-demo-store-")
        self.server = os.path.join(self.tmp, "server")
        self.app = os.path.join(self.tmp, "app")
        self.data = os.path.join(self.tmp, "data")
        shutil.copytree(os.path.join(DEMO, "app"), self.app)
        proc = subprocess.run([PACK, os.path.join(DEMO, "src"), "--out", self.server, "--app", self.app],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.pay = None

    def tearDown(self):
        if self.pay:
            self.pay.terminate()
            self.pay.wait(timeout=10)
        shutil.rmtree(self.tmp, ignore_errors=True)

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
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.writelines(line + "\n" for line in steps)
        shot = os.path.join(self.tmp, name)
        proc = subprocess.run([LUMEN, "run", self.app, "--headless", "--frames", str(frames), "--data", self.data,
                               "--screenshot", shot, "--input", script],
                              capture_output=True, text=True, timeout=240)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        lines = proc.stdout.splitlines()
        self.assertFalse([l for l in lines if "[Error]" in l or "[Warning]" in l], proc.stdout)
        return lines, read_png(shot)[2]

    def buy_steps(self, tilt):
        return ["1f gyro 0 0 %d" % tilt, "20f click %d %d" % START, "60f click %d %d" % STORE,
                "80f click %d %d" % DIALOG_YES]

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
