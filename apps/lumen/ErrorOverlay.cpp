/*
 * Collects script errors through a listener and paints the latest one through a render pass, both
 * registered for the object's lifetime. The listener fills the message, the count and the error's
 * frame; Draw and CheckDismiss read them on later calls. An empty message is the hidden state, so
 * clearing it is all that takes the panel away.
 */
#include "ErrorOverlay.h"

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScriptErrors.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/TextLayout.h"

namespace lumen::player {

namespace {
// Above the UI canvases and the debug lines.
constexpr int OVERLAY_ORDER = 1000;
// Constructor and destructor register under this one name, so the two must not drift apart.
constexpr const char* PASS_NAME = "script-error-overlay";
constexpr int MARGIN = 16;

void AddQuad(std::vector<engine::render::RenderVertex>& v, std::vector<uint32_t>& idx, float x0, float y0, float x1,
             float y1, const engine::Color& c) {
    // Indices are offset by the vertices already present: a second quad starts at 4 and adds 4,5,6
    // and 6,7,4, two triangles sharing a diagonal.
    uint32_t base = static_cast<uint32_t>(v.size());
    v.push_back({{x0, y1}, {0, 0}, c});
    v.push_back({{x1, y1}, {0, 0}, c});
    v.push_back({{x1, y0}, {0, 0}, c});
    v.push_back({{x0, y0}, {0, 0}, c});
    for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) idx.push_back(base + k);
}
}  // namespace

ErrorOverlay::ErrorOverlay() {
    mListener = engine::ScriptErrors::AddListener([this](const std::string& message) {
        // An empty message would mean a hidden panel, so an error without text gets words of its
        // own.
        mMessage = message.empty() ? "(a script error without a message)" : message;
        ++mCount;
        // Without a runtime there is no frame to compare with, and -1 stands for none.
        mErrorFrame = engine::Runtime::HasCurrent() ? engine::Runtime::Current().frameCount() : -1;
    });
    engine::render::FrameRenderer::RegisterPass(PASS_NAME, OVERLAY_ORDER, [this](engine::render::Rasterizer&) { Draw(); });
}

ErrorOverlay::~ErrorOverlay() {
    engine::ScriptErrors::RemoveListener(mListener);
    // The constructor's pass captures this object; an empty one takes its name so that no later
    // frame calls Draw on a destroyed overlay.
    engine::render::FrameRenderer::RegisterPass(PASS_NAME, OVERLAY_ORDER, [](engine::render::Rasterizer&) {});
}

std::string ErrorOverlay::Text() const {
    if (mMessage.empty()) return {};
    std::string head = mCount > 1 ? std::to_string(mCount) + " script errors; the latest:" : "Script error:";
    std::string body;
    int lines = 0;
    for (size_t i = 0; i < mMessage.size(); ++i) {
        char c = mMessage[i];
        // The 40th newline ends the body, so 40 lines of the message show before the note; a
        // message of exactly 40 lines has only 39 newlines and stays whole. The heading is not
        // counted.
        if (c == '\n' && ++lines >= MAX_LINES) {
            body += "\n(… cut; the whole traceback is in the log)";
            break;
        }
        if (c == '\t')
            body += "    ";
        else
            body.push_back(c);
    }
    return head + "\n\n" + body + "\n\n(click or tap to dismiss)";
}

void ErrorOverlay::Dismiss() {
    mMessage.clear();
    mCount = 0;
}

void ErrorOverlay::CheckDismiss() {
    if (!visible() || !engine::input::Input::GetMouseButtonDown(0)) return;
    // The listener may have set the message earlier in this same frame, from the very press being
    // tested here.
    if (engine::Runtime::HasCurrent() && engine::Runtime::Current().frameCount() == mErrorFrame) return;
    Dismiss();
}

void ErrorOverlay::Draw() {
    if (mMessage.empty()) return;
    engine::render::FrameRenderer* fr = engine::render::FrameRenderer::Current();
    if (!fr) return;
    auto& raster = fr->rasterizer();
    // The target's size, not frame(): asking for the frame would draw it, and a headless run
    // draws only the frame it captures.
    const engine::Texture2D& target = raster.target();
    float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
    // At 32 pixels or less in either direction the text area, the target minus a margin on both
    // sides, would have no size.
    if (w <= 2 * MARGIN || h <= 2 * MARGIN) return;
    std::vector<engine::render::RenderVertex> v;
    std::vector<uint32_t> idx;
    // A dimmed game behind a dark red panel, as error screens go.
    AddQuad(v, idx, 0, 0, w, h, engine::Color(0, 0, 0, 0.55f));
    // The panel is inset by 8 pixels and the text by 16, which leaves 8 pixels of panel around the
    // text.
    AddQuad(v, idx, MARGIN / 2.0f, MARGIN / 2.0f, w - MARGIN / 2.0f, h - MARGIN / 2.0f,
            engine::Color(0.35f, 0.05f, 0.07f, 0.92f));
    raster.DrawTriangles(v.data(), v.size(), idx.data(), idx.size(), engine::render::TextureView{});

    engine::render::TextSettings st;
    st.fontSize = h < 500 ? 12 : 15;
    st.color = engine::Color(1, 0.93f, 0.9f, 1);
    st.wrap = true;
    st.truncate = true;
    // Messages are shown literally, so anything in a traceback that looks like a markup tag stays
    // visible.
    st.richText = false;
    st.extents = engine::Rect(MARGIN, MARGIN, w - 2 * MARGIN, h - 2 * MARGIN);
    auto layout = engine::render::TextLayout::Layout(Text(), st);
    // Without an atlas there is no texture to draw glyphs from; the panel is already drawn and
    // stays without text.
    if (!layout.atlas) return;
    v.clear();
    idx.clear();
    for (const auto& q : layout.quads) {
        // Corners 0 and 2 lie opposite each other, so when they coincide the quad has no area and
        // nothing to draw.
        if (q.corners[0] == q.corners[2]) continue;
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int k = 0; k < 4; ++k) v.push_back({q.corners[k], q.uvs[k], q.color});
        for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) idx.push_back(base + k);
    }
    // A second batch, because the glyphs need the atlas texture while the panel has none; drawn
    // later, the text lies over the panel.
    raster.DrawTriangles(v.data(), v.size(), idx.data(), idx.size(), layout.atlas->texture());
}

}  // namespace lumen::player
