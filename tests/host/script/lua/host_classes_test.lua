-- Host classes through the bindings: properties read and written, read-only ones refused,
-- overloads, statics, modules, callbacks into scripts, and destroyed objects.

test("AppConst variables are read and written, its paths and constants only read", function()
    eq(AppConst.OS, "android")
    eq(AppConst.AppVersion, "1.0.0")
    AppConst.Vtime = "20240101"
    eq(AppConst.Vtime, "20240101")
    AppConst.Vtime = nil                       -- a missing value reads as nil
    eq(AppConst.Vtime, nil)
    eq(AppConst.IsShowMessageBox, true)
    AppConst.IsShowMessageBox = false
    eq(AppConst.IsShowMessageBox, false)
    eq(AppConst.AppName, "Lumen")
    eq(AppConst.VerionName, "version.txt")
    assert(AppConst.CachePath:find("/cache/1.0.0/$"), AppConst.CachePath)
    eq(AppConst.Is32Bit, false)
    expect_error("the property 'CachePath' of 'AppConst' is read-only", function() AppConst.CachePath = "/x" end)
    expect_error("'AppConst' has no member 'BundleMode'", function() return AppConst.BundleMode end)
    assert(AppConst.New() ~= nil)
    AppConst.IsShowMessageBox = true
end)

test("AppFacade reaches the main object and the managers", function()
    local facade = AppFacade.Instance
    assert(facade == AppFacade.Instance)
    eq(facade.MainObject.name, "Main")
    assert(facade:HasCommand("Splash") == false)      -- a member of the framework's facade
    assert(LuaHelper.GetLuaManager() ~= nil)
    assert(LuaHelper.GetTimerManager().Interval == 1)
    assert(LuaHelper.GetSoundManager() == nil)
end)

test("GameConfig chooses Add by the kind of the value", function()
    GameConfig.Add("name", "lumen")
    GameConfig.Add("level", 12)
    GameConfig.Add("ratio", 1.5)
    GameConfig.Add("music", false)
    eq(GameConfig.Get("name"), "lumen")
    eq(GameConfig.GetInt("level"), 12)
    eq(GameConfig.GetFloat("ratio"), 1.5)
    eq(GameConfig.GetBool("music"), false)
    GameConfig.Set("IS_VERIFY = 1")
    eq(GameConfig.GetInt("IS_VERIFY"), 1)
    GameConfig.Set({ "a=1", "b = two" })
    eq(GameConfig.Get("b"), "two")
end)

test("Util helpers: numbers, texts, digests and scene lookups", function()
    eq(Util.md5("abc"), "900150983cd24fb0d6963f7d28e17f72")
    eq(Util.PadLeft("7", "0", 3), "007")
    eq(Util.Int("42"), 42)
    eq(Util.Int(3), 3)
    eq(Util.Uid("server_1234"), "1234")
    assert(Util.GetTime() > 1.6e12)
    local root = Engine.GameObject.New("Root")
    local child = Engine.GameObject.New("Leaf")
    child.transform:SetParent(root.transform)
    eq(Util.Child(root, "Leaf"), child)                -- a scene object ...
    eq(Util.Child(root.transform, "Leaf"), child)      -- ... or its transform
    eq(Util.FindSceneObject("Root/Leaf"), child)
    Util.SetLocalPosition(child, 1, 2, 3)
    eq(child.transform.localPosition, Engine.Vector3.New(1, 2, 3))
    eq(type(Util.NetAvailable), "boolean")
    expect_error("bad argument #1", function() Util.Int({}) end)
    assert(Util.New() ~= nil)
end)

test("modules hold their classes", function()
    eq(type(GameFramework.GFBehaviour), "table")
    eq(type(LM_Game), "table")
    eq(type(Engine.UI.Image), "table")
    eq(type(Tween.Tweens), "table")
    eq(Tween.Ease.Linear, 1)
end)

test("script functions are called back by the host", function()
    Test.Frames(1)                           -- the timer service has started
    local ticks = 0
    local info = TimerInfo.New("counter", function(i) ticks = ticks + 1; eq(i.className, "counter") end)
    local timer = LuaHelper.GetTimerManager()
    timer:AddTimerEvent(info)
    timer:StartTimer(0.1)
    Test.Frames(13, 0.025)                   -- 0.325 s: three ticks
    eq(ticks, 3)
    eq(info.tick, 3)
    timer:StopTimerEvent(info)
    Test.Frames(8, 0.025)
    eq(ticks, 3)
    timer:RemoveTimerEvent(info)

    local go = Engine.GameObject.New("Mover")
    local arrived = false
    Util.MoveTo(go, 10, 0, 0, 0.1, function() arrived = true end)
    Test.Frames(10)
    assert(arrived)
    eq(go.transform.localPosition.x, 10)
end)

test("a destroyed object is null and a clear error when used", function()
    local go = Engine.GameObject.New("Gone")
    local listener = LuaListener.Get(go)
    Engine.Object.DestroyImmediate(go)
    assert(IsNull(go) and IsNull(listener))
    eq(tostring(listener), "null")
    expect_error("attempt to use a destroyed Engine.GameObject", function() return go.activeSelf end)
    expect_error("attempt to use a destroyed LuaListener", function() listener.onClick = print end)
    expect_error("attempt to use a destroyed", function() LuaListener.Get(go) end)
    -- Deferred destruction: usable until the end of the frame.
    local later = Engine.GameObject.New("Later")
    Engine.Object.Destroy(later)
    assert(not IsNull(later))
    Test.Frames(1)
    assert(IsNull(later))
end)
