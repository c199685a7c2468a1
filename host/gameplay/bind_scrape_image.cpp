// Script bindings of the scratch card.
#include "engine/lua/Lua.h"
#include "engine/lua/LuaUITypes.h"
#include "engine/lua/LuaUIValues.h"
#include "host/gameplay/ScrapeImage.h"
#include "host/gameplay/ScrapeImageBindings.h"

namespace lumen {

namespace {

void BindScrapeImage(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    b.Class<ScrapeImage>("ScrapeImage")
        .Base<engine::Behaviour>()
        .Method("OnPointerDown", &ScrapeImage::OnPointerDown, V{"data"})
        .Method("OnPointerUp", &ScrapeImage::OnPointerUp, V{"data"})
        .Method("Reset", &ScrapeImage::Reset)
        .Property("onStart", &ScrapeImage::onStart)
        .Property("onFinish", &ScrapeImage::onFinish)
        .Property("padding", &ScrapeImage::padding)
        .Property("percent", &ScrapeImage::percent)
        .Property("radius", &ScrapeImage::radius);
}

}  // namespace

void RegisterScrapeImageBindings() { engine::lua::LuaBindings::Add("ScrapeImage", &BindScrapeImage); }

}  // namespace lumen
