"""`lumen api`: the listing of what scripts see, as Markdown and as Lua stubs that load as Lua and
type what the sample game's scripts use precisely (Debian has no Lua language server to check
them with, so the types are read here)."""
import ctypes
import ctypes.util
import glob
import os
import re
import subprocess
import unittest

LUMEN = os.environ["LUMEN_BIN"]
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLE_SCRIPTS = os.path.join(ROOT, "samples", "demo", "src", "Lua")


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
        self.assertIn("---@field onClick fun(go: Engine.GameObject, data: any)", self.stubs)
        self.assertIn("---@overload fun(trans: Engine.Transform): LuaListener\n", self.stubs)
        self.assertIn("function LuaListener.Get(go) end\n", self.stubs)
        self.assertIn("function Engine.GameObject:SetActive(value) end\n", self.stubs)
        self.assertIn("---@enum Engine.NetworkReachability\n", self.stubs)
        self.assertIn("function Util.CallMethod(module, func, ...) end\n", self.stubs)
        # The frame loop and the other globals the host calls, with their arguments.
        self.assertIn("---@param dt number\n---@param udt number\nfunction Update(dt, udt) end\n", self.stubs)
        for call in ("main()", "LateUpdate()", "FixedUpdate(dt)", "onpause()", "onresume()", "onquit()", "onreload(changed)"):
            self.assertIn("\nfunction " + call + " end\n", self.stubs)
            self.assertIn("| `" + call.split("(")[0] + "(", self.markdown)
        self.assertIsNone(lua_syntax_error(self.stubs))

    def function_block(self, function):
        """The annotations of one function of the stubs, up to its "function" line."""
        at = self.stubs.find("\nfunction " + function + "(")
        self.assertGreaterEqual(at, 0, function)
        return self.stubs[self.stubs.rfind("\n\n", 0, at):self.stubs.find("\n", at + 1)]

    def class_block(self, cls):
        match = re.search(r"^---@class " + re.escape(cls) + r"( : [^\n]*)?\n(.*?)^" + re.escape(cls) + r" = \{\}",
                          self.stubs, re.M | re.S)
        self.assertIsNotNone(match, cls)
        return match.group(0)

    def test_every_manager_getter_answers_its_own_class(self):
        getters = {"GetLuaManager": "LuaManager", "GetTimerManager": "TimerManager", "GetNetManager": "NetworkManager",
                   "GetThreadManager": "ThreadManager", "GetGameManager": "GameManager",
                   "GetAssetManager": "AssetManager", "GetSoundManager": "SoundManager",
                   "GetPoolManager": "PoolManager", "GetLayerManager": "LayerManager"}
        for getter, cls in getters.items():
            self.assertIn("---@return " + cls + "\nfunction LuaHelper." + getter + "() end", self.stubs, getter)
            self.assertIn("---@class " + cls + " : Manager\n", self.stubs, cls)
        # And the sample game uses no getter the stubs do not type.
        used = set()
        for path in glob.glob(os.path.join(SAMPLE_SCRIPTS, "**", "*.lua"), recursive=True):
            with open(path, encoding="utf-8") as f:
                used |= set(re.findall(r"LuaHelper\.(Get\w+)", f.read()))
        self.assertTrue(used)
        self.assertLessEqual(used, set(getters))

    def test_component_lookups_answer_the_class_their_type_name_selects(self):
        self.assertIn('---@overload fun(self: Engine.GameObject, type: "Text"): Engine.UI.Text\n',
                      self.function_block("Engine.GameObject:GetComponent"))
        self.assertIn('---@overload fun(self: Engine.Component, type: "Text"): Engine.UI.Text\n',
                      self.function_block("Engine.Component:GetComponent"))
        bound = set(re.findall(r"^---@class (\S+)", self.stubs, re.M))
        short = {name.rsplit(".", 1)[-1] for name in bound}
        # Every type name the sample game's scripts pass to a lookup, when a script class stands for it.
        calls = set()
        for path in glob.glob(os.path.join(SAMPLE_SCRIPTS, "**", "*.lua"), recursive=True):
            with open(path, encoding="utf-8") as f:
                calls |= set(re.findall(r"[:.]((?:Get|Add)Component\w*)\(\s*[\"']([\w.]+)[\"']", f.read()))
        self.assertTrue(calls)
        for method, name in sorted(calls):
            if name not in bound and name not in short:
                continue  # a registered type without a script class reaches scripts as Engine.Component
            overloads = re.findall(r'---@overload fun\(self: Engine\.GameObject, type: "' + re.escape(name) +
                                   r'"[^)]*\): (\S+)', self.function_block("Engine.GameObject:" + method))
            self.assertEqual(len(overloads), 1, (method, name))
            self.assertNotEqual(overloads[0], "Engine.Component", (method, name))

    def test_the_sample_games_uses_of_typed_results_name_members_the_stubs_declare(self):
        """A small check of what a language server would flag: a member read on what a manager
        getter or a lookup by type name answers must be declared on that class or a base."""
        classes = {}
        for match in re.finditer(r"^---@class (\S+)(?: : (\S+))?\n((?:---@.*\n)*)(\S+) = \{\}", self.stubs, re.M):
            cls, base, annotations = match.group(1), match.group(2), match.group(3)
            members = set(re.findall(r"^---@field (\w+)", annotations, re.M))
            members |= set(re.findall(r"^function " + re.escape(cls) + r"[.:](\w+)\(", self.stubs, re.M))
            classes[cls] = (base, members)

        def declares(cls, member):
            while cls:
                base, members = classes[cls]
                if member in members:
                    return True
                cls = base
            return False

        def answer(function):
            return re.search(r"---@return (\S+)\nfunction " + re.escape(function) + r"\(", self.stubs).group(1)

        def lookup(name):
            block = self.function_block("Engine.GameObject:GetComponent")
            found = re.search(r'type: "' + re.escape(name) + r'"\): (\S+)', block)
            return found.group(1) if found else None

        sources = {}
        for path in glob.glob(os.path.join(SAMPLE_SCRIPTS, "**", "*.lua"), recursive=True):
            with open(path, encoding="utf-8") as f:
                sources[os.path.relpath(path, SAMPLE_SCRIPTS)] = f.read()
        # The game's own one-line wrappers of the getters ("function Managers.Assets() return ...").
        wrappers = {}
        for text in sources.values():
            wrappers.update(re.findall(r"function (\w+\.\w+)\(\) return LuaHelper\.(Get\w+)\(\) end", text))
        uses = []
        for path, text in sources.items():
            for getter, member in re.findall(r"LuaHelper\.(Get\w+)\(\)[.:](\w+)", text):
                uses.append((path, answer("LuaHelper." + getter), member))
            for wrapper, member in re.findall(r"\b(\w+\.\w+)\(\)[.:](\w+)", text):
                if wrapper in wrappers:
                    uses.append((path, answer("LuaHelper." + wrappers[wrapper]), member))
            for name, member in re.findall(r"GetComponent\(\"([\w.]+)\"\)[.:](\w+)", text):
                uses.append((path, lookup(name), member))
            for var, name in re.findall(r"local (\w+) = [\w.:]+GetComponent\(\"([\w.]+)\"\)", text):
                for member in re.findall(r"\b" + var + r"[.:](\w+)", text):
                    uses.append((path, lookup(name), member))
        self.assertGreater(len(uses), 10)
        for path, cls, member in uses:
            self.assertIsNotNone(cls, (path, member))
            self.assertNotIn(cls, ("Manager", "Engine.Component"), (path, member))
            self.assertTrue(declares(cls, member), "%s: %s has no member %s" % (path, cls, member))

    def test_value_types_list_their_fields_and_operators(self):
        vector = self.class_block("Engine.Vector3")
        # A field's line ends with its description.
        for line in ["---@field x number The x component.\n", "---@field z number ",
                     "---@operator add(Engine.Vector3): Engine.Vector3\n", "---@operator mul(number): Engine.Vector3\n",
                     "---@operator unm: Engine.Vector3\n"]:
            self.assertIn(line, vector)
        self.assertIn("---@field left integer ", self.class_block("Engine.RectOffset"))

    def test_the_thread_manager_is_bound_with_a_typed_callback(self):
        self.assertEqual(section(self.markdown, "ThreadManager"), ["AddEvent", "PendingCount"])
        self.assertIn("Base: `Manager`", self.markdown)
        add = self.function_block("ThreadManager:AddEvent")
        self.assertIn("---@param ev ThreadEvent\n---@param func fun(data: NotiData)\n", add)
        self.assertEqual(section(self.markdown, "ThreadEvent"), ["New", "Key", "evParams"])
        self.assertEqual(section(self.markdown, "NotiData"), ["New", "evName", "evParam"])
        self.assertIn("---@field onDrag fun(go: Engine.GameObject, eventData: Engine.UI.PointerEventData, "
                      "position: Engine.Vector2)", self.stubs)
        self.assertIn("---@param action fun()\n", self.function_block("GameManager:AddPatchEvent"))

    def test_an_unknown_option_is_refused(self):
        code, out, err = api("--nonsense")
        self.assertEqual(code, 2)
        self.assertIn("usage: lumen api", err)
        self.assertEqual(out, "")


if __name__ == "__main__":
    unittest.main()
