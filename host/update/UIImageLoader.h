// update: UIImageLoader, a raw image that shows the texture of an asset path. While the texture's
// bundle is still to arrive as a patch it shows the placeholder of the same base name from
// "patch.ab" and waits on that bundle's patch event; when the patch is stored it shows the real
// texture and stops waiting.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "host/assets/AssetManager.h"
#include "host/update/GameManager.h"
#include "host/update/PatchAction.h"

namespace lumen {

class UIImageLoader : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("A raw image showing the texture at an asset path; a placeholder until the texture's patch arrives.")
            .Base(engine::As<engine::Behaviour>);
        t.Property("source", &UIImageLoader::source, &UIImageLoader::SetSource,
                   "The texture's asset path; setting it shows that texture (once the loader has started).");
    }

    const std::optional<std::string>& source() const { return m_Source; }
    // Stores the path and rebuilds at once once started (before that, at start). An empty path
    // is no path: the image keeps what it shows.
    void SetSource(std::optional<std::string> value);
    void SetDirty();

    // The bundle whose patch this loader waits for, if any.
    const std::optional<std::string>& eventName() const { return m_EventName; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Rebuild();
    void OnLoadComplete();
    // This loader's one listener: copies compare equal, so removal finds what was added.
    PatchAction Listener();

    std::optional<std::string> m_Source;
    engine::Ref<AssetManager> m_Asset;
    engine::Ref<GameManager> m_Game;
    engine::Ref<engine::ui::RawImage> m_Image;
    bool m_IsStart = false;
    bool m_IsDirty = false;
    std::optional<std::string> m_EventName;
};

}  // namespace lumen
