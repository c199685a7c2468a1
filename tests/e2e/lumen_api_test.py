"""`lumen api`: the listing of what scripts see, as Markdown and as Lua stubs that load as Lua."""
import ctypes
import ctypes.util
import os
import re
import subprocess
import unittest

LUMEN = os.environ["LUMEN_BIN"]


def api(*extra):
    proc = subprocess.run([LUMEN, "api", *extra], capture_output=True, text=True, timeout=60)
    return proc.returncode, proc.stdout, proc.stderr


def section(markdown, name):
    """The member names listed under "## name"."""
    match = re.search(r"^## " + re.escape(name) + r"\n(.*?)(?=^## |\Z)", markdown, re.M | re.S)
    if not match:
        return None
    return re.findall(r"^\| `([^`]+)` \|", match.group(1), re.M)


def lua_syntax_error(source):
    """None when LuaJIT (the same library the player runs) compiles the text, else its message."""
    name = ctypes.util.find_library("luajit-5.1") or "libluajit-5.1.so.2"
    lua = ctypes.CDLL(name)
    lua.luaL_newstate.restype = ctypes.c_void_p
    lua.luaL_loadbuffer.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p]
    lua.lua_tolstring.restype = ctypes.c_char_p
    lua.lua_tolstring.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
    lua.lua_close.argtypes = [ctypes.c_void_p]
    state = lua.luaL_newstate()
    data = source.encode()
    try:
        if lua.luaL_loadbuffer(state, data, len(data), b"=stubs") == 0:
            return None
        return lua.lua_tolstring(state, -1, None).decode()
    finally:
        lua.lua_close(state)


class LumenApi(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        code, cls.markdown, err = api()
        assert code == 0, err
        code, cls.stubs, err = api("--stubs")
        assert code == 0, err

    def test_markdown_lists_the_script_classes_with_exactly_their_members(self):
        self.assertTrue(self.markdown.startswith("# Lumen script API"))
        self.assertEqual(section(self.markdown, "LuaListener"),
                         ["Get", "GetSceneObject", "OnPointerClick", "data", "onClick", "onStart", "onDestroy"])
        self.assertEqual(sorted(section(self.markdown, "DragListener")),
                         sorted(["Get", "SetCanvas", "OnBeginDrag", "OnDrag", "OnEndDrag", "OnPointerDown", "OnDrop",
                                 "onBeginDrag", "onDrag", "onEndDrag", "onPointerDown", "onDrop"]))
        self.assertEqual(section(self.markdown, "GameConfig"), ["Set", "Add", "Get", "GetInt", "GetFloat", "GetBool"])
        self.assertEqual(section(self.markdown, "Manager"), ["Initialize"])
        for name in ["Engine.GameObject", "Engine.Transform", "Engine.UI.RectTransform", "Engine.Vector3",
                     "Engine.Quaternion", "Engine.Color", "Engine.Rect", "Engine.Time", "Engine.PlayerPrefs",
                     "Engine.Resources", "Engine.Application", "Engine.UI.Button", "Tween.Tweens",
                     "GameFramework.GFBehaviour", "LuaManager", "TimerManager", "LuaHelper", "TDClient", "Util"]:
            self.assertIsNotNone(section(self.markdown, name), name)
        self.assertIn("| `Get` | static | `Get(go: Engine.GameObject): LuaListener`<br>", self.markdown)
        self.assertIn("Base: `Engine.Component`", self.markdown)
        util = section(self.markdown, "Util")
        for member in ["CallMethod", "ClearMemory", "Log", "md5", "NetAvailable", "IsWifi"]:
            self.assertIn(member, util)

    def test_stubs_annotate_classes_and_load_as_lua(self):
        self.assertTrue(self.stubs.startswith("---@meta"))
        self.assertIn("---@class LuaListener : Engine.Behaviour\n", self.stubs)
        self.assertIn("---@field onClick function\n", self.stubs)
        self.assertIn("---@overload fun(trans: Engine.Transform): LuaListener\n", self.stubs)
        self.assertIn("function LuaListener.Get(go) end\n", self.stubs)
        self.assertIn("function Engine.GameObject:SetActive(value) end\n", self.stubs)
        self.assertIn("---@enum Engine.NetworkReachability\n", self.stubs)
        self.assertIn("function Util.CallMethod(module, func, ...) end\n", self.stubs)
        self.assertIsNone(lua_syntax_error(self.stubs))

    def test_an_unknown_option_is_refused(self):
        code, out, err = api("--nonsense")
        self.assertEqual(code, 2)
        self.assertIn("usage: lumen api", err)
        self.assertEqual(out, "")


if __name__ == "__main__":
    unittest.main()
