// The GPU renderer on the UI scene of the renderer's benchmark (500 images, 50 labels: UiScene.h),
// drawn whole every frame as a game that moves everything would have it drawn, in a window that
// draws through its GL context and swaps each frame (headless through EGL when there is no
// display). The figures: draw calls per frame, texture uploads per frame once every texture has
// been seen (a steady frame), and the main thread's processor time per frame, which is what
// Google Benchmark's CPU column measures. bench/gpu_scene.py runs this beside LOVE 11 drawing
// the same scene (bench/love_scene/main.lua, fed with the layout --layout=FILE writes) on the same
// display and the same GL.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "UiScene.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/Window.h"

namespace {

using namespace engine;
using lumen::bench::UiScene;

// The scene as plain lines, for another program to draw: one item per line, from the bottom-left.
//   image KIND X Y W H R G B A       (KIND: plain, sprite, sliced; X Y the centre)
//   label SIZE X Y W H TEXT          (TEXT: the rich text, to the line's end)
void WriteLayout(const UiScene& scene, const std::string& path) {
    std::ofstream out(path);
    for (const UiScene::Item& i : scene.items) {
        if (i.kind == UiScene::Item::Label) {
            out << "label " << i.fontSize << ' ' << i.x << ' ' << i.y << ' ' << i.w << ' ' << i.h << ' ' << i.text << '\n';
            continue;
        }
        const char* kind = i.kind == UiScene::Item::Plain ? "plain" : i.kind == UiScene::Item::Sprite ? "sprite" : "sliced";
        out << "image " << kind << ' ' << i.x << ' ' << i.y << ' ' << i.w << ' ' << i.h << ' ' << i.color.r << ' '
            << i.color.g << ' ' << i.color.b << ' ' << i.color.a << '\n';
    }
}

void BM_GpuSceneDrawnWhole(benchmark::State& state) {
    UiScene scene;
    std::string glFailure;
    auto window =
        window::Window::Create("Lumen GPU scene", 1280, 720, !window::Window::DisplayAvailable(), true, &glFailure);
    render::FrameRenderer fr;
    std::string why;
    const window::Window::GlContext* gl = window->gl();
    const bool gpu = gl ? fr.UseGpu(gl->getProc, gl->desktop, &why) : fr.UseGpu(&why);
    if (!gpu) {
        state.SkipWithError(("no GPU: " + glFailure + " " + why).c_str());
        return;
    }
    state.SetLabel(gl ? "window, " + gl->name : "headless, EGL");
    auto drawFrame = [&] {
        fr.rasterizer().Invalidate();  // the frame is drawn whole, every call of it
        fr.Render();
        const uint64_t version = fr.DrawFrame();
        if (gl) {
            window->PresentGl(version, [&](int w, int h) { fr.gpu()->PresentTo(w, h); });
            window->PumpEvents();
        } else {
            fr.frame();  // headless, the frame is read back as a screenshot would be
        }
    };
    drawFrame();  // every mesh, glyph and texture made and uploaded once
    const int firstUploads = fr.gpu()->lastUploads();
    double calls = 0, uploads = 0;
    for (auto _ : state) {
        drawFrame();
        calls += fr.gpu()->lastDrawCalls();
        uploads += fr.gpu()->lastUploads();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = calls / n;
    state.counters["uploads"] = uploads / n;
    state.counters["first_uploads"] = firstUploads;
    state.counters["textures"] = static_cast<double>(fr.gpu()->texturesHeld());
}
BENCHMARK(BM_GpuSceneDrawnWhole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --layout=FILE writes the scene for the anchor and ends.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--layout=", 9) == 0) {
            UiScene scene;
            WriteLayout(scene, argv[i] + 9);
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
