// Glyph atlases from FreeType and the text layout on top of them.
#include <gtest/gtest.h>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"

namespace {

using namespace engine;
using namespace engine::render;

TEST(GlyphAtlasTest, RasterisesGlyphsOfTheDefaultFont) {
    // The atlas is shared by everything that asks for this font and size, so its glyphs outlive a
    // test. The growth tests below use sizes 40 and 44 to stay clear of what is loaded here.
    GlyphAtlas& atlas = GlyphAtlas::Get(nullptr, 32);
    EXPECT_EQ(&atlas, &GlyphAtlas::Get(nullptr, 32)) << "one atlas per font and size";
    const Glyph& a = atlas.GetGlyph('A');
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    // bearingY is the height of the glyph's top above the baseline. It equals the glyph's full
    // height only when the bottom edge rests on that line; the 2 allows for rounding and
    // antialiasing.
    EXPECT_NEAR(a.bearingY, a.height, 2) << "capitals stand on the baseline";
    EXPECT_GT(a.advance, a.width * 0.8f);
    // A space has no pixels to place but must still move the pen, or words would run together.
    EXPECT_EQ(atlas.GetGlyph(' ').width, 0);
    EXPECT_GT(atlas.GetGlyph(' ').advance, 0);
    EXPECT_GT(atlas.ascender(), 20);
    EXPECT_LT(atlas.descender(), 0);
    // The glyph's pixels are in the atlas: some coverage inside its rectangle.
    TextureView t = atlas.texture();
    int covered = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int px = static_cast<int>(a.atlasRect.x) + x, py = static_cast<int>(a.atlasRect.y) + y;
            // Pixels are four bytes each with coverage in the last, row by row across the whole
            // atlas. With a width of 512, pixel (3, 2) has its coverage at (2 * 512 + 3) * 4 + 3 =
            // 4111.
            covered += t.pixels[(static_cast<size_t>(py) * t.width + px) * 4 + 3] > 128;
        }
    EXPECT_GT(covered, a.width * a.height / 5);
}

TEST(GlyphAtlasTest, FullWidthFormsTheFontLacksUseTheirAsciiGlyphs) {
    GlyphAtlas& atlas = GlyphAtlas::Get(nullptr, 32);
    const Glyph& ascii = atlas.GetGlyph('?');
    // Full-width forms sit 0xFEE0 above their ASCII characters: 0xFF1F - 0xFEE0 = 0x3F, '?'. The
    // test holds only while the default font has no glyph of its own for this one.
    const Glyph& wide = atlas.GetGlyph(0xFF1F);  // the full-width question mark
    EXPECT_EQ(wide.width, ascii.width);
    EXPECT_EQ(wide.height, ascii.height);
    EXPECT_EQ(wide.advance, ascii.advance);
}

TEST(GlyphAtlasTest, GrowsWithoutMovingGlyphs) {
    GlyphAtlas& atlas = GlyphAtlas::Get(nullptr, 40);
    // Copied by value, so the last check compares with the place held before growth.
    Rect first = atlas.GetGlyph('Q').atlasRect;
    uint64_t generation = atlas.generation();
    int height = atlas.height();
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) atlas.GetGlyph(cp);  // more than one page of glyphs
    for (uint32_t cp = 0x20; cp < 0x250; ++cp) atlas.GetGlyph(cp);
    EXPECT_GT(atlas.height(), height);
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_EQ(atlas.GetGlyph('Q').atlasRect, first);
}

// The colour goes in when a drawing first looks; what it sees is white everywhere, before and
// after the atlas grows, with the coverage of glyphs placed on either side of that first look.
TEST(GlyphAtlasTest, DrawingsSeeWhitePixelsWithCoverageInAlphaAcrossGrowth) {
    GlyphAtlas& atlas = GlyphAtlas::Get(nullptr, 44);
    auto allWhite = [](const TextureView& t) {
        for (size_t i = 0; i < static_cast<size_t>(t.width) * t.height; ++i)
            if (t.pixels[i * 4] != 255 || t.pixels[i * 4 + 1] != 255 || t.pixels[i * 4 + 2] != 255) return false;
        return true;
    };
    // Asks for the texture on each call, so after growth it reads the present pixels and not an
    // earlier view. The exact sum shows up lost or shifted coverage.
    auto coverage = [&](const Glyph& g) {
        TextureView t = atlas.texture();
        long sum = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                sum +=
                    t.pixels[((static_cast<size_t>(g.atlasRect.y) + y) * t.width + static_cast<size_t>(g.atlasRect.x) + x) *
                                 4 +
                             3];
        return sum;
    };
    // 'W' must be placed before anything calls texture(), since coverage() below is the first
    // look. The glyphs loaded later cover the other side of it.
    const Glyph& before = atlas.GetGlyph('W');
    long beforeCoverage = coverage(before);
    EXPECT_GT(beforeCoverage, 0);
    EXPECT_TRUE(allWhite(atlas.texture()));
    EXPECT_EQ(atlas.texture().pixels[3], 0) << "no coverage outside glyphs";
    int height = atlas.height();
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) atlas.GetGlyph(cp);
    // Without growth the checks below would prove nothing, so the test stops here.
    ASSERT_GT(atlas.height(), height);
    TextureView grown = atlas.texture();
    EXPECT_TRUE(allWhite(grown)) << "rows added by growing are white too";
    EXPECT_EQ(coverage(atlas.GetGlyph('W')), beforeCoverage);
    EXPECT_GT(coverage(atlas.GetGlyph(0x4E00 + 399)), 0);
    // The alpha of the bottom right pixel, in the rows that growing added and beyond the glyphs
    // placed so far.
    EXPECT_EQ(grown.pixels[(static_cast<size_t>(grown.height) * grown.width - 1) * 4 + 3], 0);
}

TEST(TextLayoutTest, UTF8DecodingAndColours) {
    // One character for each UTF-8 length, from one byte to four.
    EXPECT_EQ(TextLayout::Decode("aé€😀"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
    // The literal is split because "\xffa" would read the 'a' as another hex digit. The bad byte
    // becomes one U+FFFD and decoding resumes at the next byte.
    EXPECT_EQ(TextLayout::Decode("\xff"
                                 "a"),
              (std::vector<uint32_t>{0xFFFD, 'a'}));
    struct Case {
        const char* text;
        bool ok;
        Color c;
    } cases[] = {{"#ff0000", true, {1, 0, 0, 1}},
                 {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
                 {"#fff", true, {1, 1, 1, 1}},
                 {"blue", true, {0, 0, 1, 1}},
                 {"#ff00", true, {1, 1, 0, 0}},
                 {"#ggg", false, {}},
                 {"sky", false, {}}};
    // Short forms double each digit, so "#ff00" is red ff, green ff, blue 00, alpha 00. The
    // tolerance is below one 8-bit step, 1/255.
    for (const auto& c : cases) {
        Color out;
        EXPECT_EQ(TextLayout::ParseColor(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(out.r, c.c.r, 1e-3) << c.text;
            EXPECT_NEAR(out.a, c.c.a, 1e-3) << c.text;
        }
    }
}

TEST(TextLayoutTest, SharperAtMorePixelsPerUnitButTheSameSize) {
    TextSettings s;
    s.fontSize = 20;
    s.extents = {0, 0, 500, 100};
    s.wrap = false;
    Vector2 at1 = TextLayout::PreferredSize("Measure me", s);
    s.pixelsPerUnit = 2;
    auto at2 = TextLayout::Layout("Measure me", s);
    // Sizes come back in layout units, not pixels. The 5% is for glyph advances that do not scale
    // exactly from one pixel size to another.
    EXPECT_NEAR(at2.preferredWidth, at1.x, at1.x * 0.05f);
    // 20 units at 2 pixels each take glyphs from the 40 pixel atlas.
    EXPECT_EQ(at2.atlas->pixelSize(), 40);
    // Ten characters, ten quads: the space gets one too.
    EXPECT_EQ(at2.quads.size(), 10u);
}

}  // namespace
