"""The scripted animations in the real player: a test game packed with lumen-pack plays a
colour-coded sheet animation (UIImageAnimation), a sprite-list animation (UISpriteAnimation), a
character sheet (LM_Game.LMSpriteAnimation) and an elastic list (LM_Game.LMElasticList). Rates
are chosen so that no completion falls on a whole frame; the log says at which frame each one
completed, counted from the frame it was started, and the last screenshot shows the cells each
one must have stopped on."""
import os
import shutil
import subprocess
import tempfile
import unittest

import pixeldiff
from lumenrun import LUMEN, PACK, PLAYER_APP, SOURCE
from pngfile import encode_png, read_png

GAME = os.path.join(SOURCE, "tests", "data", "e2egame")
TIMEOUT = 180


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y counted from the top row, as image files have it."""
    rows = [b"".join(bytes(pixel(x, y)) + b"\xff" for x in range(width)) for y in range(height)]
    with open(path, "wb") as f:
        f.write(encode_png(width, height, rows))


# Sheet cell (column c, row r counted from the bottom of the texture, as UV space has it).
def sheet_colour(c, r):
    return (40 + 60 * c, 200 if r == 1 else 40, 90)


def hero_colour(c, r):
    return (20 + 60 * c, 30, 40 + 60 * r)


SPRITES = [(230, 30, 30), (30, 230, 30), (30, 30, 230)]


def prefab(name, position, components):
    import json
    return json.dumps({"name": name, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [40, 40], "anchoredPosition": list(position)}}] + components})


MAIN = r"""
-- Plays each scripted animation and logs, for each, the frame of its completion counted from
-- the frame it was started.
local assets, layers
local function spawn(path, parent)
    return Util.AddChild(parent or layers.UIModule, assets:LoadAsset(path, "Template"))
end

function main()
    assets = LuaHelper.GetAssetManager()
    layers = LuaHelper.GetLayerManager()
    local sheet = spawn("ui/anim/Sheet.prefab"):GetComponent("UIImageAnimation")
    local list = spawn("ui/anim/List.prefab"):GetComponent("UISpriteAnimation")
    list:SetSprites({ assets:LoadSprite("ui/anim/s0.png"), assets:LoadSprite("ui/anim/s1.png"),
        assets:LoadSprite("ui/anim/s2.png") })
    local holder = spawn("ui/anim/Hero.prefab")
    holder:GetComponent("LM_Game.LMSpriteAnimation"):SetAction(2)
    holder:GetComponent("LM_Game.LMSpriteAnimation"):SetStop(true)
    coroutine.start(function()
        coroutine.step()
        coroutine.step()  -- every component has run its start step
        local f0 = Engine.Time.frameCount
        sheet.times = 0
        sheet.onComplete = function()
            Util.Log("anim: sheet complete at +" .. (Engine.Time.frameCount - f0) .. " times " .. sheet.times)
        end
        sheet.isPlay = true
        Util.Log("anim: sheet Length " .. string.format("%.4f", sheet.Length))
        list.onComplete = function() Util.Log("anim: list complete at +" .. (Engine.Time.frameCount - f0)) end
        list.isPlay = true
        -- The character's clock is the game's time since start: start it once a frame's worth
        -- has long passed, so its first change comes in its first frame.
        coroutine.wait(0.7)
        local walker = spawn("ui/anim/Walker.prefab")
        local w = walker:GetComponent("LM_Game.LMSpriteAnimation")
        w:SetAction(1)
        Util.Log("anim: walker onceTime " .. string.format("%.4f", w.onceTime) .. " scale " .. w.localScale.x)
        local made = Engine.Time.frameCount
        while walker.activeSelf do coroutine.step() end
        Util.Log("anim: walker hidden at +" .. (Engine.Time.frameCount - made))

        local row = spawn("ui/anim/Row.prefab")
        local elastic = row:GetComponent("LM_Game.LMElasticList")
        local boxes = {}
        for i = 1, 5 do boxes[i] = spawn("ui/anim/Box.prefab", row.transform).transform end
        elastic:AddToStart(boxes, 40, true)
        elastic:Refresh({ 2, 0 })
        coroutine.wait(0.6)
        local xs = {}
        for _, t in ipairs(elastic.childs) do xs[#xs + 1] = tostring(t.localPosition.x) end
        Util.Log("anim: elastic " .. table.concat(xs, ",") .. " gone " .. tostring(IsNull(boxes[1]) and IsNull(boxes[3])))
        Util.Log("anim: done")
    end)
end
"""


@unittest.skipUnless(os.path.exists(PACK), "no lumen-pack")
class AnimationGame(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumen-anim-")
        self.src = os.path.join(self.dir, "src")
        self.app = os.path.join(self.dir, "app")
        shutil.copytree(GAME, self.src)
        shutil.copytree(PLAYER_APP, self.app)
        shutil.rmtree(os.path.join(self.app, "StreamingAssets"), ignore_errors=True)
        with open(os.path.join(self.src, "Lua", "main.lua"), "w") as f:
            f.write(MAIN)
        art = os.path.join(self.src, "Assets", "ui", "anim")
        os.makedirs(art)
        write_png(os.path.join(art, "sheet.png"), 128, 64, lambda x, y: sheet_colour(x // 32, 1 - y // 32))
        write_png(os.path.join(art, "hero.png"), 128, 128, lambda x, y: hero_colour(x // 32, 3 - y // 32))
        for i, colour in enumerate(SPRITES):
            write_png(os.path.join(art, "s%d.png" % i), 24, 24, lambda x, y, c=colour: c)
        tex = lambda name: {"asset": "path:ui/anim/%s.png#Texture2D" % name}
        files = {
            # 7 fps: a column every 8.57 frames, the pass of 4 ends in frame 35.
            "Sheet": prefab("Sheet", (-300, 100), [
                {"type": "RawImage"},
                {"type": "UIImageAnimation", "fields": {"m_Texture": tex("sheet"), "m_HCount": 4, "m_VCount": 2,
                                                        "m_FPS": 7, "m_Direction": 1, "m_IsPlay": False}}]),
            # 11 fps: three sprites end in frame 17 (16.4 frames).
            "List": prefab("List", (0, 100), [
                {"type": "Image"},
                {"type": "UISpriteAnimation", "fields": {"m_FPS": 11, "m_IsLoop": False, "m_IsPlay": False}}]),
            "Hero": prefab("Hero", (300, 100), [
                {"type": "LMSpriteAnimation", "fields": {"texture": tex("hero"), "ui": True}}]),
            # 7 frames a second, not repeating: a sprite in its first frame, then every 9 frames
            # (0.15 s is the first step past 1/7 s); hidden in frame 28.
            "Walker": prefab("Walker", (300, -100), [
                {"type": "LMSpriteAnimation", "fields": {"texture": tex("hero"), "ui": True, "frame": 7, "loop": False}}]),
            "Row": prefab("Row", (200, -250), [{"type": "LMElasticList"}]),
            "Box": prefab("Box", (0, 0), [{"type": "Image"}]),
        }
        for name, text in files.items():
            with open(os.path.join(art, name + ".prefab"), "w") as f:
                f.write(text)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_each_animation_completes_at_its_frame(self):
        packed = subprocess.run([PACK, self.src, "--out", os.path.join(self.dir, "server"), "--app", self.app],
                                capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(packed.returncode, 0, packed.stdout + packed.stderr)
        shot = os.path.join(self.dir, "shot.png")
        played = subprocess.run([LUMEN, "run", self.app, "--data", os.path.join(self.dir, "data"), "--headless",
                                 "--seconds", "8", "--screenshot", shot, *pixeldiff.gpu_args(shot)],
                                capture_output=True, text=True, timeout=TIMEOUT)
        log = played.stdout + played.stderr
        self.assertEqual(played.returncode, 0, log)
        pixeldiff.assert_gpu_alike(self, shot)
        self.assertNotIn("[Error]", log)
        for line in ("anim: sheet Length 0.5714", "anim: sheet complete at +35 times 0", "anim: list complete at +17",
                     "anim: walker onceTime 0.5714 scale 1", "anim: walker hidden at +28",
                     "anim: elastic 0,-50,-100 gone true", "anim: done"):
            self.assertIn(line, log)
        self.assertEqual(log.count("anim: sheet complete"), 1)
        self.assertEqual(log.count("anim: list complete"), 1)

        width, height, rows = read_png(shot)
        self.assertEqual((width, height), (1280, 720))
        at = lambda x, y: rows[y][x][:3]
        # The sheet stopped on its last column of the upper row, the list on its last sprite,
        # the held character on the first cell of its row 2; the walker is hidden.
        self.assertEqual(at(340, 260), sheet_colour(3, 1))
        self.assertEqual(at(640, 260), SPRITES[2])
        self.assertEqual(at(940, 260), hero_colour(0, 2))
        self.assertNotIn(at(940, 460), [hero_colour(c, r) for c in range(4) for r in range(4)])


if __name__ == "__main__":
    unittest.main()
