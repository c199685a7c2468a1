#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "engine/asset/Texture2D.h"
#include "engine/render/AxisAlignedQuad.h"
#include "engine/render/DrawList.h"

namespace engine::render::gl {

namespace {

// Frame pixels in, clip space out; texels are looked up as the CPU rasterizer does: exactly for
// a quad drawn one texel per pixel (glyphs stay sharp), bilinear with clamped edges otherwise.
// Untextured triangles (mode 2) take their vertex colour alone, so they share any batch.
const char* VERTEX_SHADER = R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
in float aMode;
uniform vec2 uFrame;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    gl_Position = vec4(aPos / uFrame * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
}
)";

const char* FRAGMENT_SHADER = R"(
precision highp float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
out vec4 oColor;
void main() {
    vec4 t = vec4(1.0);
    if (vMode < 1.5) {
        if (vMode > 0.5) {
            ivec2 size = textureSize(uTex, 0);
            ivec2 p = clamp(ivec2(floor(vUv * vec2(size))), ivec2(0), size - 1);
            t = texelFetch(uTex, p, 0);
        } else {
            t = texture(uTex, vUv);
        }
    }
    oColor = clamp(t * vColor, 0.0, 1.0);
}
)";

GLuint Compile(const GlApi& gl, GLenum kind, const char* body, bool desktop) {
    const std::string source = std::string(desktop ? "#version 330 core\n" : "#version 300 es\n") + body;
    const char* text = source.c_str();
    GLuint s = gl.glCreateShader(kind);
    gl.glShaderSource(s, 1, &text, nullptr);
    gl.glCompileShader(s);
    GLint ok = 0;
    gl.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.glGetShaderInfoLog(s, sizeof log, nullptr, log);
        gl.glDeleteShader(s);
        throw std::runtime_error(std::string("the GPU renderer's shader does not compile: ") + log);
    }
    return s;
}

// Pixels whose centres lie inside `clip`, as the CPU rasterizer takes a clip.
RectInt ClipPixels(const Rect& clip) {
    auto edge = [](float v) {
        float e = std::ceil(v - 0.5f);
        return static_cast<int>(std::clamp(e, -1.0e8f, 1.0e8f));
    };
    const int x0 = edge(clip.xMin()), y0 = edge(clip.yMin()), x1 = edge(clip.xMax()), y1 = edge(clip.yMax());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The shared texture stays within this even where GL allows more: a phone's memory.
constexpr int GLYPH_TEXTURE_LIMIT = 4096;

int PowerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

GlBackend::GlBackend(const GlApi& api, bool desktop, int width, int height) : mGl(api), mDesktop(desktop) {
    const GlApi& gl = mGl;
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, VERTEX_SHADER, desktop);
    GLuint fs = 0;
    try {
        fs = Compile(gl, GL_FRAGMENT_SHADER, FRAGMENT_SHADER, desktop);
    } catch (...) {
        gl.glDeleteShader(vs);
        throw;
    }
    mProgram = gl.glCreateProgram();
    gl.glAttachShader(mProgram, vs);
    gl.glAttachShader(mProgram, fs);
    gl.glBindAttribLocation(mProgram, 0, "aPos");
    gl.glBindAttribLocation(mProgram, 1, "aUv");
    gl.glBindAttribLocation(mProgram, 2, "aColor");
    gl.glBindAttribLocation(mProgram, 3, "aMode");
    gl.glLinkProgram(mProgram);
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint linked = 0;
    gl.glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        gl.glGetProgramInfoLog(mProgram, sizeof log, nullptr, log);
        gl.glDeleteProgram(mProgram);
        throw std::runtime_error(std::string("the GPU renderer's shaders do not link: ") + log);
    }
    gl.glUseProgram(mProgram);
    mFrameSize = gl.glGetUniformLocation(mProgram, "uFrame");
    gl.glUniform1i(gl.glGetUniformLocation(mProgram, "uTex"), 0);

    gl.glGenVertexArrays(1, &mVao);
    gl.glBindVertexArray(mVao);
    gl.glGenBuffers(1, &mVbo);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    const GLsizei stride = sizeof(Vertex);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl.glEnableVertexAttribArray(3);
    gl.glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));

    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.glGenTextures(1, &mWhite);
    gl.glBindTexture(GL_TEXTURE_2D, mWhite);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glGenFramebuffers(1, &mFbo);
    GLint maxTexture = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    mMaxTexture = std::clamp(static_cast<int>(maxTexture), 2048, GLYPH_TEXTURE_LIMIT);
    while (mMaxTexture & (mMaxTexture - 1)) mMaxTexture &= mMaxTexture - 1;
    Resize(width, height);
}

GlBackend::~GlBackend() {
    const GlApi& gl = mGl;
    for (auto& [stamp, held] : mTextures)
        if (held.region < 0) gl.glDeleteTextures(1, &held.id);
    DropGlyphTexture();
    if (mGlyphFbo) gl.glDeleteFramebuffers(1, &mGlyphFbo);
    gl.glDeleteTextures(1, &mWhite);
    gl.glDeleteTextures(1, &mColor);
    gl.glDeleteFramebuffers(1, &mFbo);
    gl.glDeleteBuffers(1, &mVbo);
    gl.glDeleteVertexArrays(1, &mVao);
    gl.glDeleteProgram(mProgram);
}

void GlBackend::Resize(int width, int height) {
    const GlApi& gl = mGl;
    mWidth = std::max(1, width);
    mHeight = std::max(1, height);
    if (mColor) gl.glDeleteTextures(1, &mColor);
    gl.glGenTextures(1, &mColor);
    gl.glBindTexture(GL_TEXTURE_2D, mColor);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColor, 0);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the GPU renderer cannot draw into a " + std::to_string(mWidth) + "x" +
                                 std::to_string(mHeight) + " framebuffer");
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    mScissor = {-1, -1, -1, -1};
}

void GlBackend::Touch(Held& h) {
    h.frame = mFrames;
    if (h.region >= 0) mRegions[h.region].replay = mReplays;
}

GLuint GlBackend::TextureFor(const TextureView& t, UvMap* map) {
    *map = UvMap{};
    if (t.empty()) return mWhite;
    const GlApi& gl = mGl;
    auto it = mTextures.find(t.stamp);
    if (it != mTextures.end()) {
        Held& h = it->second;
        if (h.pixels == t.pixels && h.width == t.width && h.height == t.height) {
            Touch(h);
        } else {
            // The same stamp over other pixels: the stamp's owner was remade; upload anew.
            if (h.region < 0) gl.glDeleteTextures(1, &h.id);
            mTextures.erase(it);
            it = mTextures.end();
        }
    }
    if (it == mTextures.end()) {
        Held held;
        held.frame = mFrames;
        held.pixels = t.pixels;
        held.width = t.width;
        held.height = t.height;
        if (!t.glyphs() || !PlaceGlyphs(t, held)) {
            gl.glGenTextures(1, &held.id);
            gl.glBindTexture(GL_TEXTURE_2D, held.id);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            ++mUploads;
        }
        it = mTextures.emplace(t.stamp, held).first;
    }
    const Held& h = it->second;
    if (h.region >= 0) {
        const Region& r = mRegions[h.region];
        const float w = static_cast<float>(mGlyphWidth), hh = static_cast<float>(mGlyphHeight);
        *map = {r.width / w, r.height / hh, r.x / w, r.y / hh};
    }
    return h.id;
}

bool GlBackend::PlaceGlyphs(const TextureView& t, Held& held) {
    // A new version of an atlas held already (glyphs added) takes its region: its pixels then
    // are a superset of the old ones, so what is waiting to be drawn still finds its glyphs.
    int r = -1;
    for (size_t i = 0; i < mRegions.size() && r < 0; ++i) {
        const Region& g = mRegions[i];
        if (g.live && g.pixels == t.pixels && g.width == t.width && g.height == t.height) r = static_cast<int>(i);
    }
    if (r < 0) r = AllocateRegion(t.width, t.height);
    if (r < 0) return false;
    Region& g = mRegions[r];
    g.pixels = t.pixels;
    g.replay = mReplays;
    UploadRegion(g);
    held.id = mGlyphTexture;
    held.region = r;
    return true;
}

bool GlBackend::FitOnShelves(std::vector<Shelf>& shelves, int textureWidth, int textureHeight, int w, int h, int* x,
                             int* y) const {
    // The lowest shelf that takes it, else a new shelf on top.
    Shelf* best = nullptr;
    for (Shelf& s : shelves)
        if (s.height >= h && s.end + w <= textureWidth && (!best || s.height < best->height)) best = &s;
    if (!best) {
        const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (w > textureWidth || top + h > textureHeight) return false;
        shelves.push_back({top, h, 0});
        best = &shelves.back();
    }
    *x = best->end;
    *y = best->y;
    best->end += w;
    return true;
}

int GlBackend::AllocateRegion(int width, int height) {
    if (width > mMaxTexture || height > mMaxTexture) return -1;
    int x = 0, y = 0;
    if (mGlyphTexture && FitOnShelves(mShelves, mGlyphWidth, mGlyphHeight, width, height, &x, &y)) {
        mRegions.push_back({nullptr, width, height, x, y, mReplays, true});
        return static_cast<int>(mRegions.size() - 1);
    }
    return Repack(width, height);
}

int GlBackend::Repack(int width, int height) {
    const GlApi& gl = mGl;
    // Only the regions this Replay named come along: their pixels are this list's and still
    // valid (an atlas that grew since has freed its old ones). The others are placed again
    // should the frame name them later.
    std::vector<Region> items;
    std::vector<int> from;  // each kept item's old index
    for (size_t i = 0; i < mRegions.size(); ++i)
        if (mRegions[i].live && mRegions[i].replay == mReplays) {
            items.push_back(mRegions[i]);
            from.push_back(static_cast<int>(i));
        }
    items.push_back({nullptr, width, height, 0, 0, mReplays, true});
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return items[a].height != items[b].height ? items[a].height > items[b].height : items[a].width > items[b].width;
    });
    int widest = 0;
    for (const Region& r : items) widest = std::max(widest, r.width);
    // Sides of powers of two, as atlases have: an atlas's texture coordinates then map into the
    // shared texture exactly, and a sample on a texel's edge takes the texel the CPU takes. The
    // layout of least area.
    int bestWidth = 0, bestHeight = 0;
    for (int w = PowerOfTwoAtLeast(widest); w <= mMaxTexture; w *= 2) {
        std::vector<Shelf> shelves;
        int x = 0, y = 0;
        for (size_t i : order) FitOnShelves(shelves, w, INT_MAX / 2, items[i].width, items[i].height, &x, &y);
        const int h = PowerOfTwoAtLeast(shelves.back().y + shelves.back().height);
        if (h > mMaxTexture) continue;
        if (!bestWidth || int64_t{w} * h < int64_t{bestWidth} * bestHeight) bestWidth = w, bestHeight = h;
    }
    if (!bestWidth) return -1;
    // What waits to be drawn holds the present layout's coordinates.
    FlushBatches();
    std::vector<Shelf> shelves;
    for (size_t i : order)
        FitOnShelves(shelves, bestWidth, bestHeight, items[i].width, items[i].height, &items[i].x, &items[i].y);
    const int textureHeight = bestHeight;
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bestWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Texels no atlas covers are transparent white, as an atlas's own empty texels.
    if (!mGlyphFbo) gl.glGenFramebuffers(1, &mGlyphFbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, mGlyphFbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    SetScissor({0, 0, bestWidth, textureHeight});
    gl.glClearColor(1, 1, 1, 0);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, mFbo);

    std::vector<int> to(mRegions.size(), -1);
    for (size_t i = 0; i < from.size(); ++i) to[from[i]] = static_cast<int>(i);
    DropGlyphTexture();
    mGlyphTexture = texture;
    mGlyphWidth = bestWidth;
    mGlyphHeight = textureHeight;
    mShelves = std::move(shelves);
    mRegions = std::move(items);
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        Held& h = it->second;
        if (h.region >= 0 && to[h.region] < 0) {
            it = mTextures.erase(it);
            continue;
        }
        if (h.region >= 0) {
            h.region = to[h.region];
            h.id = mGlyphTexture;
        }
        ++it;
    }
    for (size_t i = 0; i + 1 < mRegions.size(); ++i) UploadRegion(mRegions[i]);
    return static_cast<int>(mRegions.size() - 1);
}

void GlBackend::UploadRegion(const Region& r) {
    const GlApi& gl = mGl;
    gl.glBindTexture(GL_TEXTURE_2D, mGlyphTexture);
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, r.pixels);
    ++mUploads;
}

void GlBackend::DropGlyphTexture() {
    if (mGlyphTexture) mGl.glDeleteTextures(1, &mGlyphTexture);
    mGlyphTexture = 0;
    mGlyphWidth = mGlyphHeight = 0;
    mRegions.clear();
    mShelves.clear();
}

void GlBackend::SetScissor(RectInt r) {
    if (r == mScissor) return;
    mScissor = r;
    mGl.glScissor(r.x, r.y, r.width, r.height);
}

bool GlBackend::Shares(const Batch& b, RectInt bounds) const {
    if (!b.bounds.Overlaps(bounds)) return false;
    // A batch of very many calls is taken as sharing: a frame's cost stays bounded by its calls.
    constexpr size_t MAX_CALLS = 256;
    if (b.calls.size() > MAX_CALLS) return true;
    for (const CallArea& a : b.calls) {
        if (!a.bounds.Overlaps(bounds)) continue;
        for (uint32_t i = a.first; i < a.first + a.count; ++i) {
            const RectInt& p = b.pieces[i];
            if (!p.Overlaps(bounds)) continue;
            for (const RectInt& q : mPieces)
                if (p.Overlaps(q)) return true;
        }
    }
    return false;
}

GlBackend::Batch& GlBackend::BatchFor(GLuint texture, RectInt scissor, RectInt bounds) {
    // Back from the newest batch: the first that takes this texture and scissor, unless a batch
    // on the way holds a call that shares pixels with this one (it must then stay drawn after).
    // The walk is short: a few batches, and the union of a batch's calls rules most out at once.
    constexpr size_t MAX_WALK = 24;
    size_t target = mBatchCount;
    for (size_t k = mBatchCount, walked = 0; k > 0 && walked < MAX_WALK; --k, ++walked) {
        const Batch& b = mBatches[k - 1];
        if (b.scissor == scissor && (texture == 0 || b.texture == 0 || b.texture == texture)) {
            target = k - 1;
            break;
        }
        if (Shares(b, bounds)) break;
    }
    if (target == mBatchCount) {
        if (mBatchCount == mBatches.size()) mBatches.emplace_back();
        Batch& b = mBatches[mBatchCount++];
        b.texture = texture;
        b.scissor = scissor;
        b.bounds = bounds;
        b.calls.clear();
        b.pieces.clear();
        b.vertices.clear();
    }
    Batch& b = mBatches[target];
    if (texture) b.texture = texture;
    b.bounds = b.bounds.Union(bounds);
    b.calls.push_back({bounds, static_cast<uint32_t>(b.pieces.size()), static_cast<uint32_t>(mPieces.size())});
    b.pieces.insert(b.pieces.end(), mPieces.begin(), mPieces.end());
    return b;
}

void GlBackend::FlushBatches() {
    if (mBatchCount == 0) return;
    const GlApi& gl = mGl;
    // Every batch's vertices go to the buffer at once; each batch is then one draw of its range.
    mStaging.clear();
    for (size_t k = 0; k < mBatchCount; ++k)
        mStaging.insert(mStaging.end(), mBatches[k].vertices.begin(), mBatches[k].vertices.end());
    const size_t bytes = mStaging.size() * sizeof(Vertex);
    // The buffer grows to the largest frame and is refilled in place after that.
    if (bytes > mBufferBytes) {
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), mStaging.data(), GL_STREAM_DRAW);
        mBufferBytes = bytes;
    } else if (bytes > 0) {
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mStaging.data());
    }
    GLint first = 0;
    for (size_t k = 0; k < mBatchCount; ++k) {
        const Batch& b = mBatches[k];
        const GLsizei count = static_cast<GLsizei>(b.vertices.size());
        if (count == 0) continue;
        SetScissor(b.scissor);
        gl.glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : mWhite);
        gl.glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++mDrawCalls;
    }
    mBatchCount = 0;
}

void GlBackend::DrawClear(const uint8_t* bytes) {
    // A clear covers every pixel drawn so far: all that waits goes out first.
    FlushBatches();
    const Color c = DrawList::ClearColor(bytes);
    SetScissor(mBox);
    mGl.glClearColor(c.r, c.g, c.b, c.a);
    mGl.glClear(GL_COLOR_BUFFER_BIT);
}

void GlBackend::AddTriangles(const uint8_t* bytes, RectInt bounds) {
    Rect clipStorage;
    const DrawList::Triangles t = DrawList::TrianglesOf(bytes, &clipStorage);
    RectInt scissor = mBox;
    if (t.clip) scissor = scissor.Intersect(ClipPixels(*t.clip));
    if (scissor.empty()) return;
    const RectInt pixels = bounds.Intersect(scissor);
    if (pixels.empty()) return;
    const bool textured = !t.texture.empty();
    UvMap map;
    const GLuint texture = textured ? TextureFor(t.texture, &map) : 0;
    // A call of many pieces (a long text) is taken as its bounds alone: the walk stays cheap.
    constexpr size_t MAX_PIECES = 32;
    mCall.clear();
    mPieces.clear();
    for (size_t i = 0; i + 2 < t.indexCount;) {
        size_t n = 3;
        float mode = textured ? Bilinear : ColourOnly;
        // The quads the CPU rasterizer fills on its own path are sampled as it samples them.
        AxisAlignedQuad quad;
        if (i + 5 < t.indexCount && AxisAlignedQuad::Find(t.vertices, t.vertexCount, t.indices + i, quad)) {
            if (quad.flat()) {
                i += 6;
                continue;
            }
            n = 6;
            if (quad.OneTexelPerPixel(t.texture)) mode = Nearest;
        }
        const uint32_t* idx = t.indices + i;
        i += n;
        bool inside = true;
        for (size_t k = 0; k < n; ++k) inside = inside && idx[k] < t.vertexCount;
        if (!inside) continue;  // the CPU rasterizer passes over such triangles too
        float x0 = t.vertices[idx[0]].position.x, x1 = x0, y0 = t.vertices[idx[0]].position.y, y1 = y0;
        for (size_t k = 0; k < n; ++k) {
            const RenderVertex& v = t.vertices[idx[k]];
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            mCall.push_back({v.position.x, v.position.y, v.uv.x * map.su + map.ou, v.uv.y * map.sv + map.ov, v.color.r,
                             v.color.g, v.color.b, v.color.a, mode});
        }
        if (mPieces.size() <= MAX_PIECES) {
            // The piece's pixels: every pixel its box touches (centres within half a pixel of it).
            const RectInt piece = ClipPixels(Rect(x0 - 0.5f, y0 - 0.5f, x1 - x0 + 1, y1 - y0 + 1)).Intersect(pixels);
            if (!piece.empty()) mPieces.push_back(piece);
        }
    }
    if (mCall.empty()) return;
    if (mPieces.empty() || mPieces.size() > MAX_PIECES) mPieces.assign(1, pixels);
    std::vector<Vertex>& out = BatchFor(texture, scissor, pixels).vertices;
    out.insert(out.end(), mCall.begin(), mCall.end());
}

void GlBackend::AddLine(const uint8_t* bytes, RectInt bounds) {
    // A debug line is the CPU rasterizer's pixel steps, each a one-pixel square.
    const DrawList::Line l = DrawList::LineOf(bytes);
    const float dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    if (!(length <= 4096.0f)) return;
    const RectInt pixels = bounds.Intersect(mBox);
    if (pixels.empty()) return;
    mPieces.assign(1, pixels);
    std::vector<Vertex>& out = BatchFor(0, mBox, pixels).vertices;
    const int steps = static_cast<int>(std::ceil(length));
    const float mode = ColourOnly;
    for (int i = 0; i <= steps; ++i) {
        const float f = steps ? static_cast<float>(i) / steps : 0;
        const float x = std::floor(l.a.x + dx * f), y = std::floor(l.a.y + dy * f);
        const Color& c = l.color;
        const Vertex q[4] = {{x, y, 0, 0, c.r, c.g, c.b, c.a, mode},
                             {x + 1, y, 0, 0, c.r, c.g, c.b, c.a, mode},
                             {x + 1, y + 1, 0, 0, c.r, c.g, c.b, c.a, mode},
                             {x, y + 1, 0, 0, c.r, c.g, c.b, c.a, mode}};
        for (int k : {0, 1, 2, 2, 3, 0}) out.push_back(q[k]);
    }
}

void GlBackend::Replay(const DrawList& list, RectInt box, bool wholeFrame) {
    const GlApi& gl = mGl;
    if (wholeFrame) ++mFrames;
    ++mReplays;
    mDrawCalls = mUploads = 0;
    mBox = box.Intersect({0, 0, mWidth, mHeight});
    gl.glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    gl.glViewport(0, 0, mWidth, mHeight);
    gl.glUseProgram(mProgram);
    gl.glBindVertexArray(mVao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glUniform2f(mFrameSize, static_cast<float>(mWidth), static_cast<float>(mHeight));
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glEnable(GL_BLEND);
    // Straight-alpha "over", as the CPU rasterizer blends.
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mScissor = {-1, -1, -1, -1};
    mBatchCount = 0;
    for (const DrawList::Call& c : list.calls()) {
        const uint8_t* bytes = list.BytesOf(c);
        if (mBox.empty() || !c.bounds.Overlaps(mBox)) {
            // Not drawn now but still shown: its texture stays.
            if (wholeFrame && c.kind == DrawList::Kind::Triangles) {
                Rect clip;
                auto it = mTextures.find(DrawList::TrianglesOf(bytes, &clip).texture.stamp);
                if (it != mTextures.end()) Touch(it->second);
            }
            continue;
        }
        switch (c.kind) {
            case DrawList::Kind::Clear: DrawClear(bytes); break;
            case DrawList::Kind::Triangles: AddTriangles(bytes, c.bounds); break;
            case DrawList::Kind::Line: AddLine(bytes, c.bounds); break;
        }
    }
    FlushBatches();
    if (wholeFrame) {
        // A texture no call of the frame names is no longer shown (a texture's new version has a
        // new stamp): it goes.
        std::vector<char> shown(mRegions.size(), 0);
        for (auto it = mTextures.begin(); it != mTextures.end();) {
            if (it->second.frame != mFrames) {
                if (it->second.region < 0) gl.glDeleteTextures(1, &it->second.id);
                it = mTextures.erase(it);
            } else {
                if (it->second.region >= 0) shown[it->second.region] = 1;
                ++it;
            }
        }
        // An atlas no stamp holds leaves its region (taken back at the next repack), and the
        // shared texture goes with the last.
        bool any = false;
        for (size_t i = 0; i < mRegions.size(); ++i) any |= (mRegions[i].live = shown[i] != 0);
        if (!any && mGlyphTexture) DropGlyphTexture();
    }
    mLastDrawCalls = mDrawCalls;
    mLastUploads = mUploads;
}

void GlBackend::PresentTo(int width, int height, unsigned target) {
    const GlApi& gl = mGl;
    // The window's back buffer holds nothing after a swap: the whole frame is copied each time.
    gl.glDisable(GL_SCISSOR_TEST);
    mScissor = {-1, -1, -1, -1};
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, mFbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    const bool same = width == mWidth && height == mHeight;
    gl.glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
}

void GlBackend::ReadInto(Texture2D& frame) {
    const GlApi& gl = mGl;
    if (frame.width() != mWidth || frame.height() != mHeight) return;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    // Both keep rows bottom-up.
    gl.glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.mutablePixels().data());
}

}  // namespace engine::render::gl
