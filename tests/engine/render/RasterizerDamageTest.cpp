// Damage: a recorded frame is drawn only where its calls differ from the frame shown. Every frame
// of an animated screen, drawn that way, must hold the same bytes as the same frame drawn whole,
// and a small moving part must cost about the pixels it covers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Damage.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rasterizer.h"

namespace {

using namespace engine;
using namespace engine::render;

// Checks that redrawing only the damaged part of a frame gives right pixels at small cost. A
// seeded screen of moving items is drawn twice per frame, once through a recording rasterizer
// whose texture lives on from frame to frame, once whole into a new texture, and the bytes are
// compared. Other tests bound the damage area for known changes and check the rectangle list
// itself. Each recorded frame goes BeginFrame, draw calls, Flush; damage and version are read
// after that. The thread limit is static, so it is shared by all rasterizers in the process.
std::unique_ptr<Texture2D> MakeTexture(int w, int h, int seed) {
    auto t = std::make_unique<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        Color(((x + seed) * 37 % 256) / 255.0f, (y * 59 % 256) / 255.0f, ((x ^ y) * 13 % 256) / 255.0f,
                              (x + y + seed) % 5 == 0 ? 0.0f
                              : (x + y) % 3 == 0      ? 0.5f
                                                      : 1.0f));
    return t;
}

// One thing on the screen: a quad (textured or plain, maybe clipped), a rotated triangle pair
// or a line; it moves, fades and changes as the frames go.
struct Item {
    int kind;  // 0 quad, 1 rotated quad, 2 line
    Vector2 at, size, velocity;
    float angle = 0;
    Color color;
    int texture;  // -1: none
    bool clipped;
    // Set once from the position the item was made at. Step moves the item but not its clip, so a
    // clipped item slides beneath a fixed window.
    Rect clip;
};

// Issues one call per item. A line runs from at to at + size and ignores texture, clip and angle.
void Draw(Rasterizer& r, const Item& it, const std::vector<std::unique_ptr<Texture2D>>& textures) {
    const Texture2D* tex = it.texture >= 0 ? textures[it.texture].get() : nullptr;
    if (it.kind == 2) {
        r.DrawLine(it.at, it.at + it.size, it.color);
        return;
    }
    Vector2 c[4] = {{0, 0}, {0, it.size.y}, {it.size.x, it.size.y}, {it.size.x, 0}};
    const float cs = std::cos(it.angle), sn = std::sin(it.angle);
    RenderVertex v[4];
    for (int k = 0; k < 4; ++k) {
        // Turns the corner about the item's own position, because corner 0 is the origin and stays
        // put.
        Vector2 p = it.kind == 1 ? Vector2{c[k].x * cs - c[k].y * sn, c[k].x * sn + c[k].y * cs} : c[k];
        // Texture coordinates come from the unturned corner, so the image turns with the quad. The
        // division needs a size above zero, and Make gives at least 4 on each axis.
        v[k] = {it.at + p, {c[k].x / it.size.x, c[k].y / it.size.y}, it.color};
    }
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    r.DrawTriangles(v, 4, idx, 6, tex, it.clipped ? &it.clip : nullptr);
}

class AnimatedScreen {
public:
    AnimatedScreen(int w, int h, int seed) : mRng(seed), mW(w), mH(h) {
        for (int k = 0; k < 3; ++k) textures.push_back(MakeTexture(16 + 7 * k, 12 + 5 * k, k));
        for (int i = 0; i < 40; ++i) items.push_back(Make());
    }

    Item Make() {
        std::uniform_real_distribution<float> u(0, 1);
        Item it;
        // The second draw happens only when the first is 0.6 or more, giving about 60% quads, 24%
        // rotated quads and 16% lines.
        it.kind = u(mRng) < 0.6f ? 0 : u(mRng) < 0.6f ? 1 : 2;
        it.at = {u(mRng) * mW, u(mRng) * mH};
        it.size = {4 + u(mRng) * 60, 4 + u(mRng) * 40};
        it.velocity = {0, 0};
        it.angle = u(mRng) * 3;
        it.color = Color(u(mRng), u(mRng), u(mRng), u(mRng) < 0.5f ? 1.0f : u(mRng));
        it.texture = u(mRng) < 0.6f ? static_cast<int>(u(mRng) * 3) : -1;
        it.clipped = u(mRng) < 0.3f;
        // Cuts 3.3 pixels off the left, 2.7 off the bottom and some of the right. For a quad 60
        // wide the window runs from 3.3 to 39.3. The fractions put clip edges between whole
        // pixels.
        it.clip = Rect(it.at.x + 3.3f, it.at.y - 2.7f, it.size.x * 0.6f, it.size.y);
        return it;
    }

    // Changes a few things, as an animated screen does from one frame to the next.
    void Step(int frame) {
        std::uniform_real_distribution<float> u(0, 1);
        // Frames 0, 7, 14 and so on change nothing, which exercises the unchanged case; the others
        // get one to three changes.
        const int changes = frame % 7 == 0 ? 0 : 1 + static_cast<int>(u(mRng) * 3);
        for (int c = 0; c < changes; ++c) {
            // The modulo keeps the index valid should the float product round up to the list's
            // size.
            Item& it = items[static_cast<size_t>(u(mRng) * items.size()) % items.size()];
            const float what = u(mRng);
            if (what < 0.4f) {
                it.at = it.at + Vector2{u(mRng) * 6 - 3, u(mRng) * 6 - 3};  // sub-pixel moves included
            } else if (what < 0.55f) {
                it.color.a = u(mRng);
            } else if (what < 0.65f) {
                // Only a kind 1 item looks different afterwards; for the others Draw still issues
                // the same call.
                it.angle += 0.1f;
            } else if (what < 0.75f) {
                std::swap(items[0], it);  // drawing order
            } else if (what < 0.85f) {
                it = Make();
            } else if (what < 0.92f) {
                auto& t = *textures[static_cast<size_t>(u(mRng) * 3) % 3];
                t.SetPixel(1, 1, Color(u(mRng), 0, 0, 1));
                t.Apply();  // new pixels: every call that samples it draws again
            } else {
                // The list shrinks to 10 items and then swings between 10 and 11. Either branch
                // can invalidate the reference taken above, so it must not be used after this.
                if (items.size() > 10)
                    items.pop_back();
                else
                    items.push_back(Make());
            }
        }
    }

    // Draws no random numbers and changes no state, so both rasterizers in the test receive the
    // same calls for a frame.
    void DrawFrame(Rasterizer& r, int frame) const {
        // The new alpha at frame 20 changes every background pixel in mid-run and leaves the later
        // frames not opaque.
        r.Clear(frame < 20 ? Color(0.1f, 0.2f, 0.3f, 1) : Color(0.1f, 0.2f, 0.3f, 0.5f));
        for (const Item& it : items) Draw(r, it, textures);
    }

    std::vector<std::unique_ptr<Texture2D>> textures;
    std::vector<Item> items;

private:
    // One generator feeds both Make and Step, so a run repeats only if Step is called once per
    // frame in the same order.
    std::mt19937 mRng;
    int mW, mH;
};

TEST(RasterizerDamageTest, EveryFrameOfAnAnimatedScreenIsTheFrameDrawnWhole) {
    for (int threads : {1, 4}) {
        Rasterizer::SetThreadLimit(threads);
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + ", seed " + std::to_string(seed));
            const int W = 301, H = 203;
            AnimatedScreen screen(W, H, seed);
            Texture2D frame(W, H);
            // Both outlive the frame loop: pixels outside the damage must still be right from
            // earlier frames, which is what is being tested.
            Rasterizer r(frame);
            r.SetRecording(true);
            for (int f = 0; f < 60; ++f) {
                screen.Step(f);
                r.BeginFrame();
                screen.DrawFrame(r, f);
                r.Flush();
                // Immediate-mode drawing over some frames, gone again from the next.
                if (f % 5 == 2) {
                    // Not part of the screen's items, yet the next frame's damage must cover it.
                    // Step changes nothing in frame 28, but the line drawn in frame 27 still has
                    // to go.
                    r.DrawLine({10, 10}, {200, 150}, Color(1, 1, 0, 0.7f));
                    r.Flush();
                }
                Texture2D whole(W, H);
                Rasterizer full(whole);
                screen.DrawFrame(full, f);
                // Drawn after the items, as above, because it is translucent and the blending
                // order affects the bytes.
                if (f % 5 == 2) full.DrawLine({10, 10}, {200, 150}, Color(1, 1, 0, 0.7f));
                // Stops at the first mismatch, since later frames build on these pixels and would
                // only repeat the error.
                ASSERT_TRUE(frame.pixels() == whole.pixels()) << "frame " << f;
            }
        }
    }
    Rasterizer::SetThreadLimit(4);
}

TEST(RasterizerDamageTest, AMovingPartCostsThePixelsItCovers) {
    const int W = 640, H = 480;
    Texture2D frame(W, H);
    Rasterizer r(frame);
    r.SetRecording(true);
    auto tex = MakeTexture(32, 32, 0);
    // Draws 50 fixed tiles and a 200 x 40 title, and returns whether Flush drew anything. The last
    // tile row spans y 360 to 410 and the title starts at 400, so repairing the title's damage
    // means drawing tiles beneath it again.
    auto draw = [&](float titleX) {
        r.BeginFrame();
        r.Clear(Color::black());
        for (int i = 0; i < 50; ++i) {
            const float x = static_cast<float>(i % 10) * 60, y = static_cast<float>(i / 10) * 90;
            const RenderVertex v[4] = {
                {{x, y}, {0, 0}}, {{x, y + 50}, {0, 1}}, {{x + 50, y + 50}, {1, 1}}, {{x + 50, y}, {1, 0}}};
            const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
            r.DrawTriangles(v, 4, idx, 6, tex.get());
        }
        const RenderVertex t[4] = {
            {{titleX, 400}, {0, 0}}, {{titleX, 440}, {0, 1}}, {{titleX + 200, 440}, {1, 1}}, {{titleX + 200, 400}, {1, 0}}};
        const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
        r.DrawTriangles(t, 4, idx, 6, tex.get());
        return r.Flush();
    };
    ASSERT_TRUE(draw(100));
    EXPECT_EQ(r.lastDamage().size(), 1u);
    EXPECT_EQ(r.lastDamage()[0], (RectInt{0, 0, W, H})) << "the first frame is drawn whole";
    const uint64_t v1 = frame.version();
    EXPECT_FALSE(draw(100)) << "an unchanged frame draws nothing";
    // The version stands still when nothing is drawn, so a holder of the old number can tell that
    // its copy is current.
    EXPECT_EQ(frame.version(), v1);
    ASSERT_TRUE(draw(103.5f));
    int64_t area = 0;
    for (const RectInt& d : r.lastDamage()) area += d.area();
    // The title's old and new places: 203.5 x 40 pixels, with a pixel to spare around each.
    EXPECT_LE(area, 210 * 44);
    // 203.5 rounded up to whole pixels is 204, so the least is 8160 pixels, against 307200 for the
    // whole frame.
    EXPECT_GE(area, 204 * 40);
    std::vector<RectInt> changed;
    ASSERT_TRUE(r.ChangedSince(v1, changed));
    // Just one drawn frame lies between v1 and now, so its damage is the entire answer.
    EXPECT_EQ(changed, r.lastDamage());
    ASSERT_TRUE(draw(110));
    ASSERT_TRUE(r.ChangedSince(v1, changed)) << "two frames back: the union of both changes";
    RectInt all;
    for (const RectInt& d : changed) all = all.Union(d);
    // The title began at 100 and now ends at 110 + 200 = 310, so the union must reach both ends.
    EXPECT_LE(all.x, 100);
    EXPECT_GE(all.xMax(), 310);
    // True with an empty list means nothing changed; false means the changes are not known, so the
    // two must be told apart.
    EXPECT_TRUE(r.ChangedSince(frame.version(), changed));
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(r.ChangedSince(12345, changed)) << "a version it never had";
    r.Invalidate();
    EXPECT_FALSE(r.ChangedSince(v1, changed)) << "pixels changed by other means";
    // The same calls as the last frame, which would otherwise draw nothing; Invalidate makes them
    // count again.
    ASSERT_TRUE(draw(110));
    EXPECT_EQ(r.lastDamage()[0], (RectInt{0, 0, W, H})) << "drawn whole after being forgotten";
}

// Compares two call lists directly, without drawing. Each area limit allows one spare pixel on
// every side of the changed region.
TEST(RasterizerDamageTest, DamageBetweenListsCase) {
    const RectInt frame{0, 0, 100, 100};
    auto quad = [](DrawList& l, float x, float y, float s, float alpha) {
        const Color c(1, 0, 0, alpha);
        const RenderVertex v[4] = {
            {{x, y}, {0, 0}, c}, {{x, y + s}, {0, 1}, c}, {{x + s, y + s}, {1, 1}, c}, {{x + s, y}, {1, 0}, c}};
        const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
        l.AddTriangles(v, 4, idx, 6, TextureView{}, nullptr);
    };
    struct Case {
        const char* what;
        std::function<void(DrawList&)> shown, next;
        RectInt covers;  // must lie inside the damage (empty: no damage at all)
        int64_t most;    // the damage's area at most
    };
    const Case cases[] = {
        {"identical",
         [&](DrawList& l) {
             quad(l, 10, 10, 20, 1);
             quad(l, 50, 50, 20, 1);
         },
         [&](DrawList& l) {
             quad(l, 10, 10, 20, 1);
             quad(l, 50, 50, 20, 1);
         },
         {},
         0},
        {"one moved",
         [&](DrawList& l) {
             quad(l, 10, 10, 20, 1);
             quad(l, 50, 50, 20, 1);
         },
         [&](DrawList& l) {
             quad(l, 10, 10, 20, 1);
             // Old and new places together span x 50 to 72, so 22 x 20, or 24 x 22 with the spare
             // pixels.
             quad(l, 52, 50, 20, 1);
         },
         {50, 50, 22, 20},
         24 * 22},
        {"two overlapping swapped",
         [&](DrawList& l) {
             quad(l, 10, 10, 20, 0.5f);
             quad(l, 20, 20, 20, 0.5f);
         },
         [&](DrawList& l) {
             // Order shows only where the translucent quads overlap, from 20 to 30 on both axes.
             // The limit still allows damaging their whole union, 10 to 40, plus the margin.
             quad(l, 20, 20, 20, 0.5f);
             quad(l, 10, 10, 20, 0.5f);
         },
         {20, 20, 10, 10},
         32 * 32},
        {"one removed",
         [&](DrawList& l) {
             quad(l, 10, 10, 20, 1);
             // This quad is second here but first in the next list. Pairing calls by position
             // would damage both places, at least 800 pixels, and break the limit of 484.
             quad(l, 50, 50, 20, 1);
         },
         [&](DrawList& l) { quad(l, 50, 50, 20, 1); },
         {10, 10, 20, 20},
         22 * 22},
        {"one added off the frame",
         [&](DrawList& l) { quad(l, 10, 10, 20, 1); },
         [&](DrawList& l) {
             quad(l, 10, 10, 20, 1);
             quad(l, 500, 500, 20, 1);
         },
         {},
         0},
        {"a new clear colour",
         [&](DrawList& l) {
             l.AddClear(Color::black());
             quad(l, 10, 10, 20, 1);
         },
         [&](DrawList& l) {
             l.AddClear(Color::white());
             quad(l, 10, 10, 20, 1);
         },
         frame, 100 * 100},
    };
    for (const Case& c : cases) {
        DrawList a, b;
        c.shown(a);
        c.next(b);
        Damage d = Damage::Between(a, b, frame);
        EXPECT_LE(d.area(), c.most) << c.what;
        if (c.covers.empty()) {
            EXPECT_TRUE(d.empty()) << c.what;
            continue;
        }
        int64_t inside = 0;
        // Adding up the intersections proves full cover only because damage rectangles never
        // overlap; otherwise a pixel counted twice could hide a gap.
        for (const RectInt& r : d.rects()) inside += r.Intersect(c.covers).area();
        EXPECT_EQ(inside, c.covers.area()) << c.what;
    }
}

TEST(RasterizerDamageTest, DamageRectanglesNeverOverlapAndStayFew) {
    std::mt19937 rng(5);
    // A rectangle can start at 990 and be 60 wide, so some reach past the 1000-pixel bounds.
    std::uniform_int_distribution<int> u(0, 990), s(1, 60);
    Damage d({0, 0, 1000, 1000});
    for (int i = 0; i < 200; ++i) {
        d.Add({u(rng), u(rng), s(rng), s(rng)});
        ASSERT_LE(d.rects().size(), static_cast<size_t>(Damage::MAX_RECTS));
        // Checked after every Add, over each pair once, because a merge may grow a rectangle into
        // another. The area sums in the tests above depend on this rule.
        for (size_t a = 0; a < d.rects().size(); ++a)
            for (size_t b = a + 1; b < d.rects().size(); ++b) ASSERT_FALSE(d.rects()[a].Overlaps(d.rects()[b]));
    }
}

}  // namespace
