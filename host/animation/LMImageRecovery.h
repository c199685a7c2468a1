// animation: LMImageRecovery remembers the name of its image's sprite.
#pragma once
#include <string>

#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMImageRecovery : public GameFramework::GFBehaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Remembers the name of its image's sprite when told to Refresh.").Base(engine::As<GameFramework::GFBehaviour>);
        t.Field("custom", &LMImageRecovery::custom, "A text kept with the component; nothing reads it.")
            .Field("spriteName", &LMImageRecovery::spriteName,
                   "The name of the image's sprite at the last Refresh; empty when it showed none.")
            .Field("image", &LMImageRecovery::image,
                   "The image whose sprite is remembered; none takes the image on the same object at Refresh.");
    }

    // Stores the name of the image's current sprite (empty when it shows none).
    void Refresh();

    std::string custom;
    std::string spriteName;
    engine::Ref<engine::ui::Image> image;
};

}  // namespace LM_Game
