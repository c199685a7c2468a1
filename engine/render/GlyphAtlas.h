// render: glyphs of one font at one pixel size, rasterised with FreeType into a texture atlas.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/asset/Font.h"
#include "engine/core/Rect.h"
#include "engine/render/Rasterizer.h"

namespace engine::render {

struct Glyph {
    float advance = 0;  // pen advance in pixels
    int bearingX = 0;   // left edge of the bitmap from the pen
    int bearingY = 0;   // top edge of the bitmap above the baseline
    int width = 0;      // bitmap size in pixels
    int height = 0;
    Rect atlasRect;  // where the bitmap sits in the atlas, in pixels (bottom-left origin)
};

class GlyphAtlas {
public:
    // The atlas of `font` (null: the default font, DejaVu Sans) at `pixelSize`, made on first use
    // and kept for the process. Throws when FreeType cannot read the font.
    static GlyphAtlas& Get(const Font* font, int pixelSize);
    // Drops every atlas (fonts going away, tests); `epoch` then changes, and whoever kept an
    // atlas pointer must not use it again.
    static void ClearAll();
    static uint64_t epoch();

    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a Unicode code point; rasterised into the atlas the first time. A code point
    // the font lacks gives the font's missing-glyph box.
    const Glyph& GetGlyph(uint32_t codepoint);
    int pixelSize() const { return mPixelSize; }
    float ascender() const { return mAscender; }    // pixels above the baseline
    float descender() const { return mDescender; }  // pixels below the baseline (negative)
    float lineHeight() const { return mLineHeight; }
    // White pixels with the glyph coverage in alpha. Grows when full; `generation` then changes,
    // and meshes that hold atlas coordinates must be rebuilt. (Plain pixels, not a texture
    // object: atlases live for the process and are no scene asset.)
    TextureView texture() const;
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    uint64_t generation() const { return mGeneration; }
    // Changes whenever glyph pixels are added.
    uint64_t version() const { return mVersion; }

private:
    // A copy of `fontBytes` (a game font), or the default font from its file when null.
    GlyphAtlas(const std::string* fontBytes, int pixelSize);
    void Grow();
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int mPixelSize;
    float mAscender = 0, mDescender = 0, mLineHeight = 0;
    // RGBA rows, bottom-up, from zeroed pages: glyphs write alpha only, and the white colour
    // goes in when a drawing first looks (Whiten), so a run that draws no text (headless) never
    // touches the atlas's untouched pages at all.
    struct FreeBytes {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], FreeBytes> mPixels;
    size_t mBytes = 0;
    mutable int mWhiteRows = 0;  // rows from the bottom whose colour is white already
    void Resize(int height);
    int mWidth = 0, mHeight = 0;
    uint64_t mGeneration = 1;
    uint64_t mId = 0;  // this atlas among all made: stamps of two atlases never meet
    uint64_t mVersion = 1;
    std::unordered_map<uint32_t, Glyph> mGlyphs;
    int mPenX = 1, mPenY = 1, mRowHeight = 0;  // shelf packing, from the top-left of the atlas
};

}  // namespace engine::render
