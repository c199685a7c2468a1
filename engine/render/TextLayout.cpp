/*
 * Turns marked-up UTF-8 text into positioned, coloured glyph quads. Layout decodes the bytes into
 * code points, makes one item for each while a stack of colours follows the tags, cuts the items
 * into lines, then aligns the lines and emits the quads. Items and quads keep the order of the
 * code points, so an index means the same character throughout. Glyph measures come in atlas
 * pixels and are scaled to layout units. PreferredSize takes the same path with wrapping and
 * truncation off.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/render/GlyphAtlas.h"

namespace engine::render {
namespace {

// Answers -1 for anything but a hex digit; ParseColor rejects the string on it before doing
// arithmetic with the digits.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A colour tag at `i` ("<color=...>" or "</color>"): answers its length in code points, 0 if none.
size_t MatchTag(const std::vector<uint32_t>& cps, size_t i, bool& closing, Color& color) {
    // Code points from 128 up become '?', so they cannot be mistaken for part of a tag or colour.
    auto ascii = [&](size_t from, size_t to) {
        std::string s;
        for (size_t k = from; k < to && k < cps.size(); ++k) s.push_back(cps[k] < 128 ? static_cast<char>(cps[k]) : '?');
        return s;
    };
    if (cps[i] != '<') return 0;
    // Another '<' ends the search, so a stray one before a tag stays plain text and the tag
    // matches at its own '<'. The '>' must come within 40 code points, which also bounds the scan.
    size_t end = i + 1;
    while (end < cps.size() && cps[end] != '>' && cps[end] != '<' && end - i < 40) ++end;
    if (end >= cps.size() || cps[end] != '>') return 0;
    std::string body = ascii(i + 1, end);
    if (body == "/color") {
        closing = true;
        return end - i + 1;
    }
    if (body.rfind("color=", 0) == 0) {
        std::string value = body.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // With an unknown colour the tag is no tag at all, and its characters are laid out as
        // visible text.
        if (!TextLayout::ParseColor(value, color)) return 0;
        closing = false;
        return end - i + 1;
    }
    return 0;
}

struct Item {
    uint32_t cp;
    bool tag;
    Color color;
    const Glyph* glyph;  // null for tags and line feeds
    float advance;       // in layout units
};

// Lines follow one another without gaps from item 0, which keeps quad indices equal to character
// indices.
struct Line {
    size_t begin, end;  // item range, end exclusive
    float width;        // up to the last visible character
};

}  // namespace

std::vector<uint32_t> TextLayout::Decode(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading one bits give the sequence length; 0 marks a byte that cannot start a
        // character, such as a stray continuation byte.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte adds six more. For C3 A9 that
        // is 0x03, then (0x03 << 6) | 0x29 = U+00E9.
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Skips one byte rather than n, so a good character right after a broken sequence is
            // still decoded.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool TextLayout::ParseColor(const std::string& value, Color& out) {
    static const std::map<std::string, Color> names = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
    };
    if (value.empty()) return false;
    // Names must match exactly, in lower case, while hex digits may be in either case.
    if (value[0] != '#') {
        auto it = names.find(value);
        if (it == names.end()) return false;
        out = it->second;
        return true;
    }
    std::string h = value.substr(1);
    for (char c : h)
        if (Hex(c) < 0) return false;
    auto byte = [&](size_t at) { return (Hex(h[at]) * 16 + Hex(h[at + 1])) / 255.0f; };
    if (h.size() == 3 || h.size() == 4) {
        // A single digit counts as two equal ones: F gives 15 * 17 = 255 and 8 gives 136, so #F80
        // equals #FF8800.
        auto nib = [&](size_t at) { return Hex(h[at]) * 17 / 255.0f; };
        out = {nib(0), nib(1), nib(2), h.size() == 4 ? nib(3) : 1.0f};
        return true;
    }
    if (h.size() == 6 || h.size() == 8) {
        out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
        return true;
    }
    return false;
}

TextLayoutResult TextLayout::Layout(const std::string& utf8, const TextSettings& st) {
    TextLayoutResult res;
    float ppu = st.pixelsPerUnit > 0 ? st.pixelsPerUnit : 1;
    // Whole pixels, at least 1: a size of 14 at 1.5 pixels per unit asks for an atlas of 21.
    int pixelSize = std::max(1, static_cast<int>(std::lround(st.fontSize * ppu)));
    GlyphAtlas& atlas = GlyphAtlas::Get(st.font, pixelSize);
    float unit = 1.0f / ppu;  // layout units per atlas pixel
    res.atlas = &atlas;

    std::vector<uint32_t> cps = Decode(utf8);
    std::vector<Item> items;
    items.reserve(cps.size());
    std::vector<Color> colors{st.color};
    for (size_t i = 0; i < cps.size();) {
        bool closing = false;
        Color tagColor;
        size_t tagLen = st.richText ? MatchTag(cps, i, closing, tagColor) : 0;
        if (tagLen) {
            if (closing) {
                // The base colour is never popped, so colors.back() stays valid after surplus
                // closing tags.
                if (colors.size() > 1) colors.pop_back();
            } else {
                // Scaling by the base alpha lets tagged text fade with the rest: 0.5 in a tag over
                // a base of 0.5 gives 0.25.
                colors.push_back({tagColor.r, tagColor.g, tagColor.b, tagColor.a * st.color.a});
            }
            for (size_t k = 0; k < tagLen; ++k) items.push_back({cps[i + k], true, colors.back(), nullptr, 0});
            i += tagLen;
            continue;
        }
        uint32_t cp = cps[i++];
        if (cp == '\n' || cp == '\r') {
            items.push_back({cp, false, colors.back(), nullptr, 0});
            continue;
        }
        // Changed before the item is made, so a tab is also a place to wrap.
        if (cp == '\t') cp = ' ';
        const Glyph& g = atlas.GetGlyph(cp);
        items.push_back({cp, false, colors.back(), &g, g.advance * unit});
    }
    // Read after all glyphs were requested, so it covers any change those requests made to the
    // atlas.
    res.atlasGeneration = atlas.generation();

    // Lines: break at line feeds, and at the width between words when wrapping.
    float maxWidth = st.extents.width;
    std::vector<Line> lines;
    size_t lineStart = 0;
    float pen = 0, visibleWidth = 0;
    size_t lastSpace = SIZE_MAX;
    auto endLine = [&](size_t end, float width) {
        lines.push_back({lineStart, end, width});
        lineStart = end;
    };
    auto widthOf = [&](size_t from, size_t to) {
        float w = 0, vis = 0;
        for (size_t k = from; k < to; ++k) {
            w += items[k].advance;
            if (items[k].glyph && items[k].cp != ' ') vis = w;
        }
        return vis;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == '\n' && !it.tag) {
            endLine(i + 1, visibleWidth);
            pen = visibleWidth = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (it.tag) continue;
        if (it.cp == ' ') {
            lastSpace = i;
            pen += it.advance;
            continue;
        }
        float next = pen + it.advance;
        // The 0.01 is slack for float rounding. Requiring i > lineStart leaves at least one item
        // on a line, so a character wider than the rectangle still gets placed.
        if (st.wrap && maxWidth > 0 && next > maxWidth + 0.01f && i > lineStart) {
            if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                // Break after the space; the word moves down.
                endLine(lastSpace + 1, widthOf(lineStart, lastSpace));
            } else {
                endLine(i, widthOf(lineStart, i));
            }
            // The characters moved down already take up room on the new line. With advances of 10
            // and a width of 50, "aaa bbb" breaks at the second b: the first line is 30 wide, and
            // pen restarts at 10 for the b carried over.
            pen = 0;
            for (size_t k = lineStart; k < i; ++k) pen += items[k].advance;
            visibleWidth = widthOf(lineStart, i);
            lastSpace = SIZE_MAX;
            next = pen + it.advance;
        }
        pen = next;
        visibleWidth = pen;
    }
    // Empty text still gets one line, while a final line feed opens no further one.
    if (lineStart < items.size() || lines.empty()) endLine(items.size(), visibleWidth);

    float lineHeight = atlas.lineHeight() * unit * st.lineSpacing;
    float ascent = atlas.ascender() * unit;
    float descent = -atlas.descender() * unit;
    // Line spacing counts only between baselines: 3 lines at 20 with ascent 12 and descent 4 make
    // 56.
    float textHeight = lines.empty() ? 0 : (lines.size() - 1) * lineHeight + ascent + descent;
    res.lineCount = static_cast<int>(lines.size());
    res.preferredHeight = textHeight;
    for (const auto& l : lines) res.preferredWidth = std::max(res.preferredWidth, l.width);

    // Relies on TextAnchor's order, three columns to a row: MiddleRight is 5, so column 2, row 1.
    int col = static_cast<int>(st.alignment) % 3, row = static_cast<int>(st.alignment) / 3;
    const Rect& r = st.extents;
    float top = r.yMax();
    if (row == 1) top = r.yMax() - (r.height - textHeight) / 2;
    if (row == 2) top = r.yMin() + textHeight;
    // Baselines and pens are snapped to whole atlas pixels so glyphs map one texel to one pixel.
    auto snap = [&](float v) { return std::round(v * ppu) / ppu; };

    size_t shownLines = lines.size();
    if (st.truncate) {
        shownLines = 0;
        for (size_t li = 0; li < lines.size(); ++li) {
            float bottom = top - li * lineHeight - ascent - descent;
            // The first line is kept even when it does not fit, and later ones may overhang by
            // half a unit. The line count and preferred size still include the dropped lines.
            if (li > 0 && bottom < r.yMin() - 0.5f) break;
            shownLines = li + 1;
        }
    }
    float tw = atlas.width(), th = atlas.height();
    res.quads.reserve(shownLines ? lines[shownLines - 1].end : 0);
    for (size_t li = 0; li < shownLines; ++li) {
        const Line& l = lines[li];
        float x = r.xMin();
        if (col == 1) x = r.xMin() + (r.width - l.width) / 2;
        if (col == 2) x = r.xMax() - l.width;
        x = snap(x);
        float baseline = snap(top - ascent - li * lineHeight);
        for (size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            TextQuad q;
            q.color = it.color;
            q.line = static_cast<int>(li);
            const Glyph* g = it.glyph;
            if (g && g->width > 0 && g->height > 0) {
                float gx = x + g->bearingX * unit, gy = baseline + g->bearingY * unit;
                float gw = g->width * unit, gh = g->height * unit;
                q.corners = {Vector2{gx, gy}, Vector2{gx + gw, gy}, Vector2{gx + gw, gy - gh}, Vector2{gx, gy - gh}};
                // Atlas rows run upwards like the layout, so the top corners take v1.
                float u0 = g->atlasRect.xMin() / tw, u1 = g->atlasRect.xMax() / tw;
                float v0 = g->atlasRect.yMin() / th, v1 = g->atlasRect.yMax() / th;
                q.uvs = {Vector2{u0, v1}, Vector2{u1, v1}, Vector2{u1, v0}, Vector2{u0, v0}};
            } else {
                // Tags, spaces and line feeds: a quad of no area at the pen.
                Vector2 p{x, baseline};
                // Keeps the index of each character intact and still records where the pen stood.
                q.corners = {p, p, p, p};
                q.uvs = {};
            }
            res.quads.push_back(q);
            x += it.advance;
        }
    }
    return res;
}

Vector2 TextLayout::PreferredSize(const std::string& utf8, const TextSettings& settings) {
    TextSettings s = settings;
    s.wrap = false;
    s.truncate = false;
    auto r = Layout(utf8, s);
    return {r.preferredWidth, r.preferredHeight};
}

}  // namespace engine::render
