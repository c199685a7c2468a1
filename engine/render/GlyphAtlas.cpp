#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/render/FreeTypeLibrary.h"

namespace engine::render {
namespace {

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) throw std::runtime_error("FreeType cannot start");
        return l;
    }();
    return lib;
}

struct AtlasKey {
    ObjectId font;
    int size;
    bool operator<(const AtlasKey& o) const {
        if (font.index != o.font.index) return font.index < o.font.index;
        if (font.generation != o.font.generation) return font.generation < o.font.generation;
        return size < o.size;
    }
};

std::map<AtlasKey, std::unique_ptr<GlyphAtlas>>& Atlases() {
    static std::map<AtlasKey, std::unique_ptr<GlyphAtlas>> a;
    return a;
}

// Game fonts that failed to open, by object id (a new font object gets a new id).
std::set<std::pair<uint32_t, uint32_t>>& BrokenFonts() {
    static std::set<std::pair<uint32_t, uint32_t>> fonts;
    return fonts;
}

constexpr int ATLAS_WIDTH = 512;

}  // namespace

struct GlyphAtlas::Impl {
    std::string bytes;  // a game font: FreeType reads the face from this memory while it lives
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

GlyphAtlas& GlyphAtlas::Get(const Font* font, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The default font is read from its file here rather than through Font::Default, so that
    // drawing text makes no engine object that outlives a scene.
    AtlasKey key{font ? font->GetInstanceID() : ObjectId{}, pixelSize};
    auto& all = Atlases();
    auto it = all.find(key);
    if (it != all.end()) return *it->second;
    if (font) {
        // A font FreeType cannot read is said once and then drawn in the default font: the
        // layout asks again every frame, and a bad asset must not cost a line each time.
        auto& broken = BrokenFonts();
        const std::pair<uint32_t, uint32_t> id{key.font.index, key.font.generation};
        if (broken.count(id)) return Get(nullptr, pixelSize);
        try {
            std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(&font->bytes(), pixelSize));
            auto& ref = *atlas;
            all.emplace(key, std::move(atlas));
            return ref;
        } catch (const std::exception& e) {
            broken.insert(id);
            Debug::LogError(std::string(e.what()) + " \"" + font->name() + "\" (" + std::to_string(font->bytes().size()) +
                            " bytes); its texts are drawn in the default font");
            return Get(nullptr, pixelSize);
        }
    }
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(nullptr, pixelSize));
    auto& ref = *atlas;
    all.emplace(key, std::move(atlas));
    return ref;
}

namespace {
uint64_t& Epoch() {
    static uint64_t e = 1;
    return e;
}
}  // namespace

void GlyphAtlas::ClearAll() {
    Atlases().clear();
    ++Epoch();
}

uint64_t GlyphAtlas::epoch() { return Epoch(); }

GlyphAtlas::GlyphAtlas(const std::string* fontBytes, int pixelSize)
    : mImpl(std::make_unique<Impl>()), mPixelSize(pixelSize) {
    static std::atomic<uint64_t> made{0};
    mId = ++made;
    if (fontBytes) {
        mImpl->bytes = *fontBytes;
        if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(mImpl->bytes.data()),
                               static_cast<FT_Long>(mImpl->bytes.size()), 0, &mImpl->face))
            throw std::runtime_error("FreeType cannot read the font");
    } else {
        // FreeType maps the default font's file and reads only the tables and glyphs it needs;
        // a copy in memory would cost the whole file, per atlas, at every start.
        if (!std::ifstream(Font::DEFAULT_FONT_PATH, std::ios::binary))
            throw std::runtime_error(std::string("cannot open the default font ") + Font::DEFAULT_FONT_PATH);
        if (FT_New_Face(Library(), Font::DEFAULT_FONT_PATH, 0, &mImpl->face))
            throw std::runtime_error("FreeType cannot read the font");
    }
    FT_Set_Pixel_Sizes(mImpl->face, 0, static_cast<FT_UInt>(pixelSize));
    const auto& m = mImpl->face->size->metrics;
    mAscender = m.ascender / 64.0f;
    mDescender = m.descender / 64.0f;
    mLineHeight = m.height / 64.0f;
    mWidth = pixelSize > 48 ? 1024 : ATLAS_WIDTH;
    mHeight = pixelSize > 48 ? 1024 : 256;
    Resize(mHeight);
}

void GlyphAtlas::FreeBytes::operator()(uint8_t* p) const { std::free(p); }

void GlyphAtlas::Resize(int height) {
    // calloc hands large blocks over as fresh zero pages, which cost nothing until written.
    size_t bytes = static_cast<size_t>(mWidth) * height * 4;
    std::unique_ptr<uint8_t[], FreeBytes> grown(static_cast<uint8_t*>(std::calloc(bytes, 1)));
    if (!grown) throw std::bad_alloc();
    if (mPixels) std::memcpy(grown.get(), mPixels.get(), mBytes);
    mPixels = std::move(grown);
    mBytes = bytes;
    mHeight = height;
}

TextureView GlyphAtlas::texture() const {
    // White everywhere: the glyph coverage lives in alpha only.
    if (mWhiteRows < mHeight) {
        uint8_t* p = mPixels.get() + static_cast<size_t>(mWhiteRows) * mWidth * 4;
        uint8_t* end = mPixels.get() + mBytes;
        for (; p < end; p += 4) p[0] = p[1] = p[2] = 255;
        mWhiteRows = mHeight;
    }
    // The top bit keeps atlas stamps apart from textures' (which never set it) and tells a GPU
    // backend the pixels are glyphs; the atlas's own number keeps two atlases of one epoch apart,
    // which a GPU texture cache keyed by stamp would otherwise mix up.
    return {mPixels.get(), mWidth, mHeight,
            ((epoch() << 52) ^ (mId << 36) ^ (mGeneration << 24) ^ mVersion) | TextureView::GLYPHS};
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Grow() {
    // Rows are bottom-up and glyphs are packed from the bottom, so a taller atlas keeps every
    // glyph's pixel rectangle; only the texture coordinates change.
    Resize(mHeight * 2);
    ++mGeneration;
}

const Glyph& GlyphAtlas::GetGlyph(uint32_t codepoint) {
    auto it = mGlyphs.find(codepoint);
    if (it != mGlyphs.end()) return it->second;
    Glyph g;
    FT_Face face = mImpl->face;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Full-width forms of ASCII (U+FF01..U+FF5E, common in texts written for CJK markets) are
    // drawn with the ASCII glyph when the font lacks them, rather than as a missing-glyph box.
    if (index == 0 && codepoint >= 0xFF01 && codepoint <= 0xFF5E) index = FT_Get_Char_Index(face, codepoint - 0xFEE0);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = slot->advance.x / 64.0f;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        if (g.width > 0 && g.height > 0) {
            int W = mWidth;
            if (mPenX + g.width + 1 > W) {
                mPenX = 1;
                mPenY += mRowHeight + 1;
                mRowHeight = 0;
            }
            while (mPenY + g.height + 1 > mHeight) Grow();
            int x0 = mPenX, y0 = mPenY;
            uint8_t* px = mPixels.get();
            for (int r = 0; r < g.height; ++r) {
                // FreeType gives the top row first; the atlas keeps rows bottom-up.
                int ty = y0 + g.height - 1 - r;
                const unsigned char* src = bm.buffer + r * bm.pitch;
                for (int c = 0; c < g.width; ++c) px[(static_cast<size_t>(ty) * W + x0 + c) * 4 + 3] = src[c];
            }
            g.atlasRect = Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(g.width),
                               static_cast<float>(g.height));
            mPenX += g.width + 1;
            mRowHeight = std::max(mRowHeight, g.height);
            ++mVersion;
        }
    }
    return mGlyphs.emplace(codepoint, g).first->second;
}

}  // namespace engine::render
