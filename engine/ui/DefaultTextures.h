// ui: the textures the toolkit draws with when a graphic has none of its own.
#pragma once
#include "engine/asset/Texture2D.h"

namespace engine::ui {

// A small opaque white texture, made on first use and kept for the process: sampling it leaves
// the vertex colours unchanged, so a graphic without a texture can still name one.
Texture2D* WhiteTexture();

}  // namespace engine::ui
