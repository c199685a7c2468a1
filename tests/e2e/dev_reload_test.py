"""`lumen dev` reloads a saved script in place: the sample game, played under `lumen dev` to its
main screen, keeps its coins and its screen when the shop's rules change, and the next harvest
runs the new rules; R restarts the game on demand, and a reload that fails restarts it with the
reason."""
import os
import re
import shutil
import tempfile
import unittest

from devrun import DevRun, edit
from lumenrun import DEMO

# Plays to the main screen and harvests twice, then holds until the reload and harvests once more.
RELOAD_REPLAY = """
wait log "Crystal Quest: login screen"
0.5 click 640 360
0.6 text "Aria"
1.0 click 640 475
wait log "Crystal Quest: main screen"
0.5 click 116 274
0.9 click 232 390
wait 120 log "Lua/Logic/Shop.lua reloaded in place"
0.3 click 348 506
wait 200 log "the test ends the run"
"""

# Presses R on the login screen and waits for the login screen of the restarted game.
RESTART_REPLAY = """
wait log "Crystal Quest: login screen"
0.5 key r
wait 120 log "lumen dev: R pressed"
wait 120 log "Crystal Quest: login screen"
0.5 end
"""

HARVEST = re.compile(r"Crystal Quest: \+(\d+) coins \((\d+) now\)")


class DevReload(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lumen-devreload-")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.src = os.path.join(self.tmp, "src")
        shutil.copytree(os.path.join(DEMO, "src"), self.src)
        self.shop = os.path.join(self.src, "Lua", "Logic", "Shop.lua")

    def start(self, replay):
        path = os.path.join(self.tmp, "replay.txt")
        with open(path, "w") as f:
            f.write(replay)
        return DevRun(self, [self.src, "--app", os.path.join(DEMO, "app"), "--headless", "--seconds", "240",
                             "--input", path], seconds=120)

    def test_a_changed_shop_script_is_reloaded_with_the_coins_kept(self):
        dev = self.start(RELOAD_REPLAY)
        dev.wait_for(r"Crystal Quest: \+\d+ coins")
        coins = int(HARVEST.search(dev.wait_for(r"Crystal Quest: \+\d+ coins")[-1]).group(2))

        # The shop pays a thousand more per crystal from now on, and says so at the reload.
        edit(self, self.shop, "    local pay = gem.value + Shop.Bonus(player)",
             "    local pay = gem.value + Shop.Bonus(player) + 1000")
        lines = dev.wait_for(r"Lua/Logic/Shop.lua reloaded in place; shown \d+ ms after the change")
        self.assertFalse([l for l in lines if "restarting" in l or "login screen" in l], lines)
        hook = [l for l in lines if "Crystal Quest: reloaded Lua/Logic/Shop.lua" in l]
        self.assertEqual(len(hook), 1, lines)
        self.assertIn("with %d coins" % coins, hook[0])

        # The next harvest runs the new rule on the coins the game had.
        after = HARVEST.search(dev.wait_for(r"Crystal Quest: \+\d+ coins")[-1])
        pay, now = int(after.group(1)), int(after.group(2))
        self.assertGreaterEqual(pay, 1000)
        self.assertEqual(now, coins + pay)

        # A changed script whose top level fails is not half reloaded: the game restarts, and
        # the line says why.
        edit(self, self.shop, "\nreturn Shop\n", "\nerror('shop rules broken')\nreturn Shop\n")
        dev.wait_for(r"the reload in place failed: .*shop rules broken.*; restarting at frame")

    def test_r_restarts_the_game(self):
        dev = self.start(RESTART_REPLAY)
        dev.wait_for(r"lumen dev: R pressed; restarting at frame")
        dev.wait_for(r"Crystal Quest: login screen")
        self.assertEqual(dev.proc.wait(timeout=120), 0, dev.proc.stderr.read())


if __name__ == "__main__":
    unittest.main()
