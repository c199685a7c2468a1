/*
 * Keeps a raw image showing the texture at an asset path, with a placeholder while that texture
 * cannot be loaded. Until Start has fetched the managers and the image, setting a path only marks
 * the loader dirty; from then on each change rebuilds at once. When Rebuild finds no texture it
 * listens for the bundle's patch event, and OnLoadComplete or OnDestroy takes that listener off
 * again.
 */
#include "host/update/UIImageLoader.h"

#include "engine/core/GameObject.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"

namespace lumen {
namespace {

// "ui/icons/sword.png" -> "sword": the placeholder of a path has its base name.
std::string BaseName(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the file name.
    std::string file = path.substr(path.find_last_of('/') + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

void UIImageLoader::SetSource(std::optional<std::string> value) {
    if (value && value->empty()) value.reset();
    m_Source = std::move(value);
    SetDirty();
}

void UIImageLoader::SetDirty() {
    m_IsDirty = true;
    if (m_IsStart) Rebuild();
}

PatchAction UIImageLoader::Listener() {
    engine::Ref<UIImageLoader> self = this;
    return PatchAction(this, [self] {
        if (UIImageLoader* loader = self.Get()) loader->OnLoadComplete();
    });
}

void UIImageLoader::Start() {
    AppFacade* facade = AppFacade::Instance();
    m_Asset = facade->GetManager<AssetManager>();
    m_Game = facade->GetManager<GameManager>();
    m_Image = gameObject()->GetComponent<engine::ui::RawImage>();
    m_IsStart = true;
    if (m_IsDirty) Rebuild();
}

void UIImageLoader::Rebuild() {
    m_IsDirty = false;
    AssetManager* assets = m_Asset.Get();
    if (!assets || !m_Source) return;
    engine::Texture2D* tex = assets->LoadTexture(*m_Source);
    if (!tex) {
        tex = assets->LoadAsset<engine::Texture2D>(AppConst::PatchAsset, BaseName(*m_Source));
        GameManager* game = m_Game.Get();
        // The old listener must go before m_EventName is overwritten: OnLoadComplete and OnDestroy
        // know only the current name and could no longer remove it.
        if (m_EventName && game) game->RemovePatchEvent(*m_EventName, Listener());
        // A path that names no bundle has no patch to wait for.
        m_EventName = assets->GetAssetBundleName(*m_Source);
        if (m_EventName && game) game->AddPatchEvent(*m_EventName, Listener());
    }
    if (auto* image = m_Image.Get()) image->SetTexture(tex);
}

void UIImageLoader::OnLoadComplete() {
    AssetManager* assets = m_Asset.Get();
    if (auto* image = m_Image.Get()) image->SetTexture(assets && m_Source ? assets->LoadTexture(*m_Source) : nullptr);
    if (GameManager* game = m_Game.Get(); game && m_EventName) game->RemovePatchEvent(*m_EventName, Listener());
    m_EventName.reset();
}

void UIImageLoader::OnDestroy() {
    if (GameManager* game = m_Game.Get(); game && m_EventName) {
        game->RemovePatchEvent(*m_EventName, Listener());
        m_EventName.reset();
    }
}

}  // namespace lumen
