#include "host/ui/HyperlinkText.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <algorithm>
#include <stdexcept>

#include <pcre2.h>

#include "engine/render/TextLayout.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace lumen {

namespace {

// The link pattern, compiled once for UTF-8 with the dot matching line feeds, so a link text may
// span lines. Invalid UTF-8 never fails a match: links are found in the valid parts around it.
pcre2_code* HrefRegex() {
    static pcre2_code* s_HrefRegex = [] {
        int err = 0;
        PCRE2_SIZE offset = 0;
        const char* pattern = "<a href=([^>\\n\\s]+)>(.*?)(</a>)";
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                         PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOTALL, &err, &offset, nullptr);
        if (!code) throw std::logic_error("HyperlinkText: the link pattern does not compile");
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // faster when available; plain matching otherwise
        return code;
    }();
    return s_HrefRegex;
}

// A lazy group over a long text without closing tags costs a scan per opening tag; the limit
// keeps a hostile label from stalling a frame (what follows is then shown as written).
pcre2_match_context* MatchContext() {
    static pcre2_match_context* ctx = [] {
        pcre2_match_context* c = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(c, 10'000'000);
        return c;
    }();
    return ctx;
}

// Characters as the text layout counts them (one per code point, one per bad byte), so vertex
// indices stay right after non-ASCII text.
int32_t Chars(const std::string& s, size_t from, size_t to) {
    return static_cast<int32_t>(engine::render::TextLayout::Decode(s.substr(from, to - from)).size());
}

struct Box {
    float xMin, yMin, xMax, yMax;
    void Grow(engine::Vector2 v) {
        xMin = std::min(xMin, v.x);
        yMin = std::min(yMin, v.y);
        xMax = std::max(xMax, v.x);
        yMax = std::max(yMax, v.y);
    }
    engine::Rect ToRect() const { return {xMin, yMin, xMax - xMin, yMax - yMin}; }
};

}  // namespace

void HyperlinkText::SetVerticesDirty() {
    Text::SetVerticesDirty();
    m_OutputText = GetOutputText(text());
}

std::string HyperlinkText::GetOutputText(const std::string& outputText) {
    static std::string s_TextBuilder;
    s_TextBuilder.clear();
    m_HrefInfos.clear();
    int32_t builderChars = 0;
    auto append = [&](size_t from, size_t to) {
        s_TextBuilder.append(outputText, from, to - from);
        builderChars += Chars(outputText, from, to);
    };
    auto appendTag = [&](const char* tag) {
        s_TextBuilder += tag;
        builderChars += static_cast<int32_t>(std::char_traits<char>::length(tag));
    };

    pcre2_code* re = HrefRegex();
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    auto subject = reinterpret_cast<PCRE2_SPTR>(outputText.data());
    size_t p = 0;
    while (p <= outputText.size()) {
        int rc = pcre2_match(re, subject, outputText.size(), p, 0, md, MatchContext());
        if (rc < 3) break;  // no further match, or an error (the match limit): the rest as written
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
        append(p, ov[0]);
        appendTag("<color=blue>");
        int32_t linkChars = Chars(outputText, ov[4], ov[5]);
        HyperlinkInfo info;
        info.startIndex = builderChars * 4;
        info.endIndex = (builderChars + linkChars) * 4 - 1;
        info.name = outputText.substr(ov[2], ov[3] - ov[2]);
        m_HrefInfos.push_back(std::move(info));
        append(ov[4], ov[5]);
        appendTag("</color>");
        p = ov[1];
    }
    pcre2_match_data_free(md);
    if (p < outputText.size()) append(p, outputText.size());
    return s_TextBuilder;
}

void HyperlinkText::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    engine::render::TextLayoutResult layout = PopulateText(m_OutputText, vh);
    const auto& verts = vh.vertices();
    const int count = static_cast<int>(verts.size());
    auto pos = [&](int i) { return engine::Vector2{verts[i].position.x, verts[i].position.y}; };
    // The layout line of a vertex: a new line starts a new box even when its first character
    // stands further right than the box's left edge (a link that began at a line start).
    auto line = [&](int i) {
        size_t q = static_cast<size_t>(i / 4);
        return q < layout.quads.size() ? layout.quads[q].line : 0;
    };
    for (auto& info : m_HrefInfos) {
        info.boxes.clear();
        if (info.startIndex >= count) continue;
        engine::Vector2 v0 = pos(info.startIndex);
        Box box{v0.x, v0.y, v0.x, v0.y};
        int boxLine = line(info.startIndex);
        for (int i = info.startIndex; i < info.endIndex && i < count; ++i) {
            engine::Vector2 v = pos(i);
            int l = line(i);
            if (l == boxLine) {
                box.Grow(v);
            } else {
                info.boxes.push_back(box.ToRect());
                box = {v.x, v.y, v.x, v.y};
                boxLine = l;
            }
        }
        info.boxes.push_back(box.ToRect());
    }
}

void HyperlinkText::OnPointerClick(engine::ui::PointerEventData& eventData) {
    engine::Vector2 lp;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), eventData.position,
                                                                              eventData.pressEventCamera(), lp))
        return;
    for (const auto& info : m_HrefInfos)
        for (const auto& b : info.boxes)
            if (lp.x >= b.xMin() && lp.x <= b.xMax() && lp.y >= b.yMin() && lp.y <= b.yMax()) {
                // Held here: the function may replace itself, the text or the links.
                Handle fn = onHrefClick;
                std::string name = info.name;
                if (fn && fn->IsAlive()) fn->Call(name);
                return;
            }
}

void HyperlinkText::OnDestroy() {
    if (onHrefClick) onHrefClick->Dispose();
    onHrefClick.reset();
}

}  // namespace lumen
