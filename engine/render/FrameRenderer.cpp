#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlBackend.h"

namespace engine::render {
namespace {

struct PassEntry {
    std::string name;
    int order;
    FrameRenderer::Pass pass;
};

std::vector<PassEntry>& Passes() {
    static std::vector<PassEntry> p;
    return p;
}

FrameRenderer*& CurrentRenderer() {
    static FrameRenderer* r = nullptr;
    return r;
}

// Hooks die with their runtime; the renderer removes its hook only while the runtime lives.
struct HookLife {
    std::weak_ptr<int> alive;
    Runtime* runtime = nullptr;
};
std::map<const FrameRenderer*, HookLife>& Lives() {
    static std::map<const FrameRenderer*, HookLife> m;
    return m;
}

}  // namespace

void FrameRenderer::RegisterPass(const std::string& name, int order, Pass pass) {
    auto& all = Passes();
    std::erase_if(all, [&](const PassEntry& e) { return e.name == name; });
    all.push_back({name, order, std::move(pass)});
    std::stable_sort(all.begin(), all.end(), [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
}

FrameRenderer::FrameRenderer() {
    EnsureSize();
    mPrevious = CurrentRenderer();
    CurrentRenderer() = this;
    if (Runtime::HasCurrent()) {
        Runtime& rt = Runtime::Current();
        auto alive = std::make_shared<int>(0);
        mHook = rt.AddHook(Runtime::Phase::Render, [this, alive] { Render(); });
        // The frame's pixels, immediate-mode GUI included, are ready when the frame ends.
        mFlushHook = rt.AddHook(Runtime::Phase::EndOfFrame, [this, alive] {
            if (mDrawEachFrame) mRasterizer->Flush();
        });
        Lives()[this] = {alive, &rt};
    }
}

FrameRenderer::~FrameRenderer() {
    auto it = Lives().find(this);
    if (it != Lives().end()) {
        if (!it->second.alive.expired()) {
            it->second.runtime->RemoveHook(mHook);
            it->second.runtime->RemoveHook(mFlushHook);
        }
        Lives().erase(it);
    }
    if (CurrentRenderer() == this) CurrentRenderer() = mPrevious;
}

FrameRenderer* FrameRenderer::Current() { return CurrentRenderer(); }

void FrameRenderer::EnsureSize() {
    int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    if (mFrame && mFrame->width() == w && mFrame->height() == h) return;
    // The frame is plain pixels for the window and the screenshot, not a scene asset.
    mFrame = std::make_unique<Texture2D>(w, h, "frame");
    mRasterizer = std::make_unique<Rasterizer>(*mFrame);
    mRasterizer->SetRecording(true);
    if (mGpu) {
        mGpu->Resize(w, h);
        mRasterizer->SetReplayTarget(mGpu.get());
        mReadVersion = 0;
    }
}

bool FrameRenderer::UseGpu(std::string* why) {
    if (mGpu) return true;
    auto context = gl::EglContext::Create(why);
    if (!context) return false;
    try {
        mGpu = std::make_unique<gl::GlBackend>(context->api(), false, mFrame->width(), mFrame->height());
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
    mEgl = std::move(context);
    mRasterizer->SetReplayTarget(mGpu.get());
    mRasterizer->Invalidate();
    mReadVersion = 0;
    return true;
}

bool FrameRenderer::UseGpu(void* (*getProc)(const char* name), bool desktop, std::string* why) {
    if (mGpu) return true;
    auto api = std::make_unique<gl::GlApi>();
    if (!api->Load(getProc, why)) return false;
    try {
        mGpu = std::make_unique<gl::GlBackend>(*api, desktop, mFrame->width(), mFrame->height());
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
    mWindowGl = std::move(api);
    mWindowGlDesktop = desktop;
    mRasterizer->SetReplayTarget(mGpu.get());
    mRasterizer->Invalidate();
    mReadVersion = 0;
    return true;
}

std::unique_ptr<Texture2D> FrameRenderer::RedrawOnGpu(std::string* why) {
    frame();
    // The context the frames are drawn in when there is one (a window's), else one of EGL's.
    if (!mWindowGl && !mEgl) {
        mEgl = gl::EglContext::Create(why);
        if (!mEgl) return nullptr;
    }
    try {
        gl::GlBackend backend(mWindowGl ? *mWindowGl : mEgl->api(), mWindowGl && mWindowGlDesktop, mFrame->width(),
                              mFrame->height());
        backend.Replay(mRasterizer->shown(), {0, 0, mFrame->width(), mFrame->height()}, true);
        auto out = std::make_unique<Texture2D>(mFrame->width(), mFrame->height(), "gpu frame");
        backend.ReadInto(*out);
        return out;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return nullptr;
    }
}

void FrameRenderer::ReadBack() const {
    if (mFrame->version() == mReadVersion) return;
    mGpu->ReadInto(*mFrame);
    mReadVersion = mFrame->version();
}

void FrameRenderer::Render() {
    EnsureSize();
    // Immediate-mode GUI after the render phase draws into the frame just drawn.
    CurrentRenderer() = this;
    Camera* cam = Camera::main();
    mRasterizer->BeginFrame();
    mRasterizer->Clear(cam ? cam->backgroundColor() : Color::black());
    if (cam && Runtime::HasCurrent()) {
        // The world's renderers are found once and kept until the scene changes shape; their
        // orders are read each frame.
        if (mRenderersOf != &Runtime::Current() || mRenderersAt != SceneChanges::count()) {
            mRenderersOf = &Runtime::Current();
            mRenderersAt = SceneChanges::count();
            mRenderers.clear();
            for (GameObject* root : Runtime::Current().roots())
                for (Renderer* r : root->GetComponentsInChildren<Renderer>())
                    if (r->isActiveAndEnabled()) mRenderers.push_back(r);
        }
        mDrawn = mRenderers;
        std::stable_sort(mDrawn.begin(), mDrawn.end(),
                         [](const Renderer* a, const Renderer* b) { return a->sortingOrder() < b->sortingOrder(); });
        for (Renderer* r : mDrawn) r->Draw(*mRasterizer, *cam);
    }
    for (auto& p : Passes()) p.pass(*mRasterizer);
    ++mFramesRendered;
}

void FrameRenderer::SavePNG(const std::string& path) const {
    // Every row of a screenshot carries the Up filter: about as small as the encoder's own choice
    // for UI frames, and a checker undoes it a whole row at a time instead of byte by byte (the
    // e2e tests decode with Python alone).
    struct UpFilter {
        int saved = stbi_write_force_png_filter;
        UpFilter() { stbi_write_force_png_filter = 2; }
        ~UpFilter() { stbi_write_force_png_filter = saved; }
    } upFilter;
    std::string png = frame().EncodePNG();
    AtomicFile::Write(path, png);
}

}  // namespace engine::render
