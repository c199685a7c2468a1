// An animated UI screen, frame by frame: the draw list kept between frames (canvases, masks and
// groups found once, until the scene changes shape) must be the one a walk of the whole scene
// finds, and the frame drawn only where it changed must hold the bytes of the frame drawn whole.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/Runtime.h"
#include "engine/render/Rasterizer.h"
#include "engine/ui/UIRenderer.h"

namespace {

using namespace uitest;

// The draw list as a plain walk of the scene finds it, every type looked up again.
struct Reference {
    Graphic* graphic;
    int sortingOrder;
    float alpha;
    // Stays empty for a graphic that has opted out of masking.
    std::optional<Rect> clip;
};

// Collects the canvases that sort on their own, orders them, then visits each one depth first with
// a parent's graphics before its children's. The result is in drawing order, so an entry's index
// matters as much as its content.
std::vector<Reference> WalkTheScene() {
    std::vector<Canvas*> groups;
    for (GameObject* root : Runtime::Current().roots())
        for (Canvas* c : root->GetComponentsInChildren<Canvas>())
            if (c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting())) groups.push_back(c);
    // The sort must be stable: canvases with equal orders keep the order in which the scene holds
    // them.
    std::stable_sort(groups.begin(), groups.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    std::vector<Reference> out;
    for (Canvas* group : groups) {
        std::function<void(GameObject*)> visit = [&](GameObject* go) {
            // Returning here drops the whole subtree, not just this object.
            if (!go->activeInHierarchy()) return;
            for (auto& comp : go->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || g->IsDestroyed() || !g->enabled() || !g->rectTransform()) continue;
                auto* mg = dynamic_cast<MaskableGraphic*>(g);
                std::optional<Rect> clip;
                // Only a MaskableGraphic with maskable off escapes the clip; other kinds of
                // Graphic are clipped too.
                if (!mg || mg->maskable()) clip = RectMask2D::ClipFor(go);
                out.push_back({g, group->sortingOrder(), CanvasGroup::AlphaFor(go), clip});
            }
            for (Transform* child : go->transform()->children()) {
                // Such a canvas has a group of its own, and visiting it here would list its
                // graphics twice. One that is disabled or doesn't override sorting has none, so
                // its graphics are taken here with the outer group's order.
                Canvas* nested = child->gameObject()->GetComponent<Canvas>();
                if (nested && nested->isActiveAndEnabled() && nested->overrideSorting()) continue;
                visit(child->gameObject());
            }
        };
        visit(group->gameObject());
    }
    return out;
}

class UIDamageTest : public UITest {};

TEST_F(UIDamageTest, EveryFrameOfAnAnimatedScreenIsTheFrameDrawnWholeFromTheSceneAsItIs) {
    RectTransform* canvas = MakeCanvas();
    // One renderer serves all 60 frames, so pixels left over from an earlier frame would show up
    // in a later comparison.
    render::FrameRenderer fr;
    MakeImage(canvas, "Background", 0, 0, 400, 300, Color(0.2f, 0.3f, 0.4f, 1));
    Image* title = MakeImage(canvas, "Title", 100, 240, 200, 40, Color(1, 0.8f, 0.2f, 1));
    auto* label = MakeRect(canvas, "Label", 20, 200, 200, 30)->gameObject()->AddComponent<Text>();
    label->SetFontSize(18);
    label->SetText("Score 0");
    // Masks within masks at fractional places: the clips must round as a walk of the scene does.
    RectTransform* panel = MakeRect(canvas, "Panel", 50.3f, 40.7f, 300, 140);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    panel->gameObject()->AddComponent<RectMask2D>();
    RectTransform* viewport = MakeRect(panel, "Viewport", 10.1f, 10.35f, 200, 100);
    auto* mask = viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = MakeRect(viewport, "Content", 0, 0, 200, 400);
    std::vector<Image*> rows;
    // Eight rows 50 apart fill the content's 400 units, of which the viewport shows 100. Rows 0, 3
    // and 6 are translucent, so drawing them twice over the same pixels would change the result.
    for (int i = 0; i < 8; ++i)
        rows.push_back(MakeImage(content, "Row" + std::to_string(i), 5, i * 50.0f, 190, 40,
                                 Color(0.1f * i, 1 - 0.1f * i, 0.5f, i % 3 ? 1.0f : 0.6f)));
    Image* badge = MakeImage(panel, "Badge", 250, 100, 30, 30, Color(1, 0, 0, 0.8f));
    RectTransform* popupCanvas = MakeRect(canvas, "Popup", 150, 60, 120, 80);
    auto* popup = popupCanvas->gameObject()->AddComponent<Canvas>();
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(-1);  // under the rest until it is raised
    MakeImage(popupCanvas, "PopupFace", 0, 0, 120, 80, Color(0.9f, 0.9f, 0.9f, 0.9f));
    // Set at frame 10 and used at frame 25, so those two cases must keep their order.
    Image* added = nullptr;

    for (int f = 0; f < 60; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        title->rectTransform()->SetAnchoredPosition({100 + 20 * std::sin(f * 0.3f), 240});
        // Runs between 1 and almost 0; near frame 47, for example, the panel all but vanishes
        // while it is still active.
        group->SetAlpha(0.5f + 0.5f * std::cos(f * 0.2f));
        content->SetAnchoredPosition({0, -3.0f * f});
        if (f % 10 == 0) label->SetText("Score " + std::to_string(f * 7));
        // Each change has a frame to itself, so the trace of a failure points at the step behind
        // it. The frames between them exercise the list when only positions, alpha or text change.
        switch (f) {
            case 10: added = MakeImage(canvas, "Added", 300, 20, 60, 60, Color(0, 0, 1, 1)); break;
            case 15: panel->gameObject()->SetActive(false); break;
            case 20: panel->gameObject()->SetActive(true); break;
            // Moves the image from the bare canvas to below both masks and the panel's group, so
            // its clip and alpha change along with its place in the list.
            case 25: added->transform()->SetParent(content, false); break;
            case 30: title->transform()->SetSiblingIndex(0); break;
            case 35: viewport->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f); break;
            case 38: viewport->gameObject()->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true); break;
            // The rows still lie under the panel's own mask while this one is off.
            case 40: mask->SetEnabled(false); break;
            case 43: mask->SetEnabled(true); break;
            case 45: popup->SetSortingOrder(5); break;
            case 48: popup->SetOverrideSorting(false); break;
            // This removes only the Image component and leaves its object, whereas frame 57
            // destroys a whole object, after which rows[4] must not be used.
            case 50: Destroy(badge); break;
            case 53: rows[2]->SetMaskable(false); break;
            case 55: rows[3]->SetEnabled(false); break;
            case 57: DestroyImmediate(rows[4]->gameObject()); break;
        }
        Tick();
        const auto want = WalkTheScene();
        const auto kept = UIRenderer::DrawList();
        // Stops the test on a mismatch, since the loop indexes both lists by the size of one.
        ASSERT_EQ(kept.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(kept[i].graphic, want[i].graphic) << i;
            EXPECT_EQ(kept[i].sortingOrder, want[i].sortingOrder) << i;
            EXPECT_FLOAT_EQ(kept[i].alpha, want[i].alpha) << i;
            ASSERT_EQ(kept[i].clip.has_value(), want[i].clip.has_value()) << i;
            if (want[i].clip) {
                // Clips must match exactly, while alpha is allowed a few units of float rounding.
                EXPECT_EQ(*kept[i].clip, *want[i].clip) << i;
            }
        }
        const Texture2D& shown = fr.frame();
        Texture2D whole(shown.width(), shown.height());
        // A fresh rasterizer on a fresh texture has no earlier frame to build on, so it draws
        // everything the renderer last showed.
        render::Rasterizer full(whole);
        full.DrawAll(fr.rasterizer().shown());
        // Comparing inside ASSERT_TRUE keeps a failure from printing both pixel arrays.
        ASSERT_TRUE(shown.pixels() == whole.pixels());
    }
}

}  // namespace
