// animation: LMImageRecovery remembers the name of its image's sprite.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "host/util/GFBehaviour.h"

namespace LM_Game {

class LMImageRecovery : public GameFramework::GFBehaviour {
public:
    static void Describe(engine::TypeBuilder<LMImageRecovery>& t);

    // Stores the name of the image's current sprite (empty when it shows none).
    void Refresh();

    std::string custom;
    std::string spriteName;
    engine::Ref<engine::ui::Image> image;
};

}  // namespace LM_Game
