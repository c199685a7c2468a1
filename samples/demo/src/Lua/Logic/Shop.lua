-- The market's wares and the harvest rules: what a crystal pays and what the player owns. No
-- scene objects here, only numbers.
local Shop = {}

-- Each item adds its bonus to every crystal harvested once it is owned.
Shop.items = {
    { id = "sword", name = "Star Sword", bonus = 1, price = 40, icon = "icons/items/sword.png" },
    { id = "shield", name = "Moon Shield", bonus = 2, price = 90, icon = "icons/items/shield.png" },
    { id = "potion", name = "Lucky Potion", bonus = 3, price = 160, icon = "icons/items/potion.png" },
    { id = "crown", name = "Royal Crown", bonus = 5, price = 300, icon = "icons/items/crown.png" },
}

-- Crystals by how often they grow (weight) and what they pay.
Shop.gems = {
    { id = "sapphire", value = 2, weight = 30 },
    { id = "emerald", value = 2, weight = 30 },
    { id = "ruby", value = 3, weight = 20 },
    { id = "amethyst", value = 4, weight = 14 },
    { id = "topaz", value = 6, weight = 6 },
}

function Shop.GemIcon(gem) return "icons/gems/" .. gem.id .. ".png" end

-- A crystal drawn by weight; `roll` is a number in [0, 1).
function Shop.PickGem(roll)
    local total = 0
    for _, g in ipairs(Shop.gems) do total = total + g.weight end
    local at = roll * total
    for _, g in ipairs(Shop.gems) do
        if at < g.weight then return g end
        at = at - g.weight
    end
    return Shop.gems[#Shop.gems]
end

function Shop.Bonus(player)
    local bonus = 0
    for _, item in ipairs(Shop.items) do
        if player.owned[item.id] then bonus = bonus + item.bonus end
    end
    return bonus
end

-- What harvesting `gem` pays the player now.
function Shop.Harvest(player, gem)
    local pay = gem.value + Shop.Bonus(player)
    player.coins = player.coins + pay
    player.score = player.score + 1
    return pay
end

-- Buys the item: true, or false and why not ("owned", or the coins still missing).
function Shop.Buy(player, item)
    if player.owned[item.id] then return false, "owned" end
    if player.coins < item.price then return false, item.price - player.coins end
    player.coins = player.coins - item.price
    player.owned[item.id] = true
    return true
end

return Shop
