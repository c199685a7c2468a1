/*
 * Records each label and draws it at once as textured triangles into the frame being rendered.
 * Colour and label list last one frame: the functions that touch them first call Roll, which
 * resets both when the runtime's frame count differs from the stored one, so nobody has to
 * announce a new frame. The font size is outside that reset and carries over until it is set
 * again.
 */
#include "engine/gui/GUI.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"

namespace engine::gui {
namespace {

struct GuiState {
    Color color = Color::white();
    int fontSize = 14;
    int frame = -1;
    std::vector<GUI::LabelCall> labels;
};

GuiState& S() {
    static GuiState s;
    return s;
}

int CurrentFrame() { return Runtime::HasCurrent() ? Runtime::Current().frameCount() : 0; }

// A new frame starts with the defaults and no labels.
void Roll() {
    auto& s = S();
    int f = CurrentFrame();
    if (f == s.frame) return;
    s.frame = f;
    s.color = Color::white();
    s.labels.clear();
}

}  // namespace

Color GUI::color() {
    Roll();
    return S().color;
}

void GUI::SetColor(const Color& c) {
    Roll();
    S().color = c;
}

int GUI::fontSize() { return S().fontSize; }
void GUI::SetFontSize(int size) { S().fontSize = size > 0 ? size : S().fontSize; }

void GUI::Label(const Rect& rect, const std::string& text) {
    Roll();
    auto& s = S();
    // Recorded before the renderer check, so labels() also lists calls made with no renderer and
    // calls with empty text.
    s.labels.push_back({rect, text, s.color, s.frame});
    render::FrameRenderer* fr = render::FrameRenderer::Current();
    if (!fr || text.empty()) return;
    // GUI rectangles count from the top-left corner; the frame from the bottom-left.
    int h = fr->rasterizer().target().height();
    render::TextSettings st;
    st.fontSize = s.fontSize;
    st.color = s.color;
    st.wrap = true;
    st.richText = true;
    // The bottom edge is the origin here: with a height of 600, y 10 and rect height 20 give 570.
    st.extents = Rect(rect.x, static_cast<float>(h) - rect.y - rect.height, rect.width, rect.height);
    auto layout = render::TextLayout::Layout(text, st);
    std::vector<render::RenderVertex> v;
    std::vector<uint32_t> idx;
    v.reserve(layout.quads.size() * 4);
    for (const auto& q : layout.quads) {
        // A quad with coinciding opposite corners covers nothing. Skipping it is why base comes
        // from v.size(), not from the quad's index.
        if (q.corners[0] == q.corners[2]) continue;
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int k = 0; k < 4; ++k) v.push_back({q.corners[k], q.uvs[k], q.color});
        for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) idx.push_back(base + k);
    }
    fr->rasterizer().DrawTriangles(v.data(), v.size(), idx.data(), idx.size(), layout.atlas->texture());
}

const std::vector<GUI::LabelCall>& GUI::labels() {
    Roll();
    return S().labels;
}

}  // namespace engine::gui
