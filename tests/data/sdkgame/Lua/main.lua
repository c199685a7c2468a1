-- The native bridge's end-to-end test game: it logs in through the native activity, asks the
-- payment server (AppConst.Pay_ip, "host:port") for an order, buys through the activity and has
-- the purchase verified, logging every message it gets; meanwhile a tilting object follows the
-- gyroscope. It quits once the purchase is verified (or refused) and the tilt has settled.
local sdk
local verified = false

sdkmanager = {}

function sdkmanager.onmessage(kind, payload)
    Util.Log("sdkgame got " .. kind .. " " .. tostring(payload))
    local pay = "http://" .. AppConst.Pay_ip
    if kind == "LOGIN_SUCCEED" then
        sdk:GenerateOrder(pay .. "/order", "u1,s2,9,3,store,o77")
    elseif kind == "GENERATE_ORDER" then
        sdk:Purchase("gem_pack")
    elseif kind == "PURCHASE_SUCCEED" then
        sdk:Verify(pay .. "/verify", payload)
    elseif kind == "VERIFY_SUCCEED" or kind == "VERIFY_FAILED" or kind == "GENERATE_ORDER_FAILED" then
        verified = true
    end
end

function main()
    Util.Log("sdkgame main")
    local tilt = Engine.GameObject.New("Tilt")
    tilt:AddComponent("GyroChange")
    sdk = SDKClient.GetInstance()
    sdk:SetData("x", 5)
    sdk:PlayAD(2, "k")
    sdk:Login(1)
    coroutine.start(function()
        for _ = 1, 10 do coroutine.step() end
        Util.Log(string.format("sdkgame tilt %.1f", tilt.transform.eulerAngles.z))
        while not verified do coroutine.step() end
        for _ = 1, 60 do coroutine.step() end
        Util.Log(string.format("sdkgame tilt %.1f", tilt.transform.eulerAngles.z))
        Util.Log("sdkgame quit")
        Engine.Application.Quit()
    end)
end
