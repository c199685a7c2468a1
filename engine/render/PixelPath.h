// render: the instruction sets the quad kernel is built for; Best is the widest this processor runs.
#pragma once

namespace engine::render {

enum class PixelPath { Best, Scalar, Sse2, Avx2, Neon, Generic };

}  // namespace engine::render
