-- The coin store: coin pouches bought with real money through the phone's store. The host's
-- SDKClient carries the flow and reports each step to sdkmanager.onmessage; this module drives
-- it: with the server configuration's IS_VERIFY on, an order number from the payment server
-- (AppConst.Pay_ip) first, then the store purchase, then the server's verification of it;
-- with it off, the store purchase alone.
local Store = {}

Store.pouch = { id = "coin_pouch", name = "Coin Pouch", coins = 200, price = "$0.99" }

local pending  -- the running purchase's step handler

sdkmanager = sdkmanager or {}

function sdkmanager.onmessage(kind, payload)
    Util.Log("Crystal Quest: store says " .. tostring(kind))
    if pending then pending(kind, payload or "") end
end

local function payUrl(path) return "http://" .. tostring(AppConst.Pay_ip) .. path end

-- Buys `item` for `player`; done(true) once the store (and the server, when verifying) agreed,
-- done(false, why) otherwise. One purchase at a time.
function Store.Buy(player, item, done)
    if pending then return false end
    Util.Log("Crystal Quest: buying " .. item.id)
    local sdk = SDKClient.GetInstance()
    local verify = AppConst.IsVerify
    local function finish(ok, why)
        pending = nil
        done(ok, why)
    end
    pending = function(kind, payload)
        if kind == "GENERATE_ORDER" then
            sdk:Purchase(item.id)
        elseif kind == "GENERATE_ORDER_FAILED" then
            finish(false, "The store could not open an order.")
        elseif kind == "PURCHASE_SUCCEED" then
            if verify then sdk:Verify(payUrl("/verify"), payload) else finish(true) end
        elseif kind == "PURCHASE_FAILED" then
            finish(false, "The purchase was cancelled.")
        elseif kind == "VERIFY_SUCCEED" then
            finish(true)
        elseif kind == "VERIFY_FAILED" then
            finish(false, "The purchase could not be verified.")
        end
    end
    if verify then
        local order = "cq" .. tostring(Util.GetTime())
        local name = player.name ~= "" and player.name or "guest"
        sdk:GenerateOrder(payUrl("/order"), table.concat({ name, "valley", "1", "1", AppConst.AppChannel, order }, ","))
    else
        sdk:Purchase(item.id)
    end
    return true
end

return Store
