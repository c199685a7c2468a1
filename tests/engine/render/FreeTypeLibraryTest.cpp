#include <gtest/gtest.h>

#include <string>

#include "engine/render/FreeTypeLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "support/Mapped.h"

namespace {

using testsupport::Mapped;

// One test, in order (ctest runs each case in a process of its own): FreeType comes into the
// process with the first text, not with the program, and then renders real glyphs.
TEST(FreeTypeLibraryTest, FreeTypeIsMappedOnlyWithTheFirstTextAndThenRenders) {
    EXPECT_FALSE(Mapped("libfreetype.so")) << "FreeType came with the program instead of at its first use";
    EXPECT_FALSE(Mapped("libpng16.so")) << "FreeType's own libraries came with the program";

    engine::render::GlyphAtlas& atlas = engine::render::GlyphAtlas::Get(nullptr, 32);
    EXPECT_TRUE(Mapped("libfreetype.so"));
    EXPECT_EQ(&engine::render::FreeType(), &engine::render::FreeType());
    const engine::render::Glyph& w = atlas.GetGlyph('W');
    const engine::render::Glyph& dot = atlas.GetGlyph('.');
    EXPECT_GT(w.width, dot.width);
    EXPECT_GT(w.advance, dot.advance);
    EXPECT_GT(atlas.lineHeight(), 30.0f);
}

}  // namespace
