/*
 * Copies the name of the image's current sprite, looking the image up on its own object when none
 * is set.
 */
#include "host/animation/LMImageRecovery.h"

#include "engine/core/GameObject.h"

namespace LM_Game {

void LMImageRecovery::Refresh() {
    if (!image) image = GetComponent<engine::ui::Image>();
    // Without an image the earlier spriteName is kept, not emptied.
    if (!image) return;
    engine::Sprite* s = image->sprite();
    spriteName = s ? s->name() : std::string();
}

}  // namespace LM_Game
