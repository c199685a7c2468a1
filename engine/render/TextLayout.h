// render: lays out a text in a rectangle: lines, wrapping, alignment and colour tags. Every code
// point of the marked-up text gives one quad of four corners, in text order; tag characters,
// spaces and line feeds give quads of no area, so quad i always belongs to character i.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset/Font.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine::render {

class GlyphAtlas;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    const Font* font = nullptr;  // null: the default font
    int fontSize = 14;           // in layout units
    float pixelsPerUnit = 1;     // glyphs are rasterised at fontSize * pixelsPerUnit pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // wrap at the rectangle's width (horizontal overflow off)
    bool truncate = false;  // drop lines that do not fit the rectangle's height
    float lineSpacing = 1;
    bool richText = true;  // <color=...>, <b>, <i>, <size=...> tags
    Color color = Color::white();
    Rect extents;  // the rectangle to lay out in, in layout units
};

struct TextQuad {
    // Corners in layout units: top-left, top-right, bottom-right, bottom-left.
    std::array<Vector2, 4> corners;
    std::array<Vector2, 4> uvs;
    Color color;
    int line = 0;  // the line of the layout it stands on, from 0
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;  // one per code point, up to the last one shown
    const GlyphAtlas* atlas = nullptr;
    uint64_t atlasGeneration = 0;
    int lineCount = 0;
    float preferredWidth = 0;   // the widest line, unwrapped
    float preferredHeight = 0;  // all lines
};

class TextLayout {
public:
    static TextLayoutResult Layout(const std::string& utf8, const TextSettings& settings);
    // Width and height the text needs without wrapping.
    static Vector2 PreferredSize(const std::string& utf8, const TextSettings& settings);
    // UTF-8 to code points (bad bytes become U+FFFD).
    static std::vector<uint32_t> Decode(const std::string& utf8);
    // Parses a colour of a tag: "#RGB", "#RRGGBB", "#RRGGBBAA" or a name ("red", "blue", ...).
    static bool ParseColor(const std::string& value, Color& out);
};

}  // namespace engine::render
