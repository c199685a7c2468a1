"""Two players on one data folder, as two copies of a game a launcher started at once, against the
test game of tests/data/e2egame served by nginx: the cache folder's update session is locked across
processes (an exclusive flock on a lock file beside the folder), so that one player unpacks or
updates while the other says once that it waits, then checks again and finds nothing left to do.
Both end with the cache equal to the server's version, its list included, and no failure line;
every file is fetched once between them."""
import fcntl
import hashlib
import os
import subprocess
import sys
import threading
import unittest

import nginx_update_test as base

LUMEN = base.LUMEN
PACK = base.PACK
TIMEOUT = base.TIMEOUT
WAITS = "waits for another player's update session to end"


class Player:
    """A headless player whose output is read as it comes, so a test can wait for a line."""

    def __init__(self, test):
        self.proc = subprocess.Popen([LUMEN, "run", test.app, "--data", test.data, "--headless"],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []
        self.seen = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.proc.stdout:
            with self.seen:
                self.lines.append(line.rstrip("\n"))
                self.seen.notify_all()
        with self.seen:
            self.seen.notify_all()

    def wait_for(self, text, timeout):
        with self.seen:
            return self.seen.wait_for(lambda: any(text in l for l in self.lines) or self.proc.poll() is not None
                                      and not self.reader.is_alive(), timeout) and any(text in l for l in self.lines)

    def end(self, test):
        try:
            code = self.proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            code = "killed after %d s" % TIMEOUT
        self.reader.join(10)
        test.assertEqual(code, 0, "\n".join(self.lines[-40:]))
        return self.lines


@unittest.skipUnless(base.NGINX, "nginx is not installed (Debian package nginx-light; scripts/setup installs it)")
@unittest.skipUnless(PACK, "LUMEN_PACK_BIN is not set")
class SharedDataFolder(base.NginxUpdate):
    test_first_start_an_update_and_updates_that_stop_on_a_failed_file = None
    # The update's files come slowly, so one session lasts while the other player looks.
    MORE_LOCATIONS = "    location /android/ { limit_rate 1m; }\n"

    def add_big_file(self):
        self.write_src("Assets/data/big.txt", os.urandom(1 << 20).hex())

    def assert_ended_well(self, lines, main):
        self.assert_in_order(lines, "Check version finish...", main, "e2egame quit")
        self.assertEqual([l for l in lines if l.startswith("[Error]") or "Failed" in l or "Refused" in l], [],
                         "\n".join(lines))

    def assert_cache_is_the_servers(self):
        self.assertEqual(self.cached("version.txt"), self.published("version.txt"))
        for name, md5, size in base.read_list(self.cache("version.txt")):
            if name.startswith(base.OTHER_SCRIPTS):
                continue
            with open(self.cache(name), "rb") as f:
                self.assertEqual(hashlib.md5(f.read()).hexdigest(), md5, name)
        self.assertEqual(self.temporaries(), [])

    def test_an_update_one_player_makes_while_the_other_waits(self):
        v1 = self.pack(into_app=True)
        self.assert_ended_well(self.play(), "e2egame main v1: first words")
        self.change_game("v2", "second words", (200, 10, 10, 255))
        self.add_big_file()
        v2 = self.pack(into_app=False)
        wanted = base.to_fetch(v1, v2)

        # The test holds the folder first, so that both players surely meet a held lock.
        lock = open(self.path("data", "cache", "1.0.0.lock"), "a+")
        self.addCleanup(lock.close)
        fcntl.flock(lock, fcntl.LOCK_EX)
        players = [Player(self), Player(self)]
        for p in players:
            self.assertTrue(p.wait_for(WAITS, TIMEOUT), "\n".join(p.lines[-40:]))
        fcntl.flock(lock, fcntl.LOCK_UN)
        logs = [p.end(self) for p in players]

        for lines in logs:
            self.assert_ended_well(lines, "e2egame main v2: second words")
            self.assertEqual(len([l for l in lines if WAITS in l]), 1, "\n".join(lines))
        fetched = [self.update_names(lines) for lines in logs]
        # One of them made the whole update; the other found it made.
        self.assertEqual(sorted(map(len, fetched)), [0, len(wanted)], fetched)
        self.assertEqual(sorted(fetched[0] + fetched[1]), sorted(wanted))
        self.assert_cache_is_the_servers()

    def test_a_first_start_of_two_players_at_once(self):
        v1 = self.pack(into_app=True)
        self.change_game("v2", "second words", (200, 10, 10, 255))
        self.add_big_file()
        v2 = self.pack(into_app=False)
        players = [Player(self), Player(self)]
        logs = [p.end(self) for p in players]

        for lines in logs:
            self.assert_ended_well(lines, "e2egame main v2: second words")
        # One unpacked the package; the other, finding the folder held or the marker written, did not.
        self.assertEqual(sum(l.endswith("Extract zip file finish.") for lines in logs for l in lines), 1,
                         "\n".join(logs[0] + ["----"] + logs[1]))
        fetched = [self.update_names(lines) for lines in logs]
        self.assertEqual(sorted(fetched[0] + fetched[1]), sorted(base.to_fetch(v1, v2)))
        self.assert_cache_is_the_servers()


if __name__ == "__main__":
    sys.exit(unittest.main())
