/*
 * Shows message boxes on a root canvas, clicks their parts or calls their click handlers, and
 * checks the answer, the look and the removal of the box. An answer travels from the button
 * through the box to the handler given to Show, which stores it in a vector local to the test: 1
 * for confirm, 2 for cancel and close. Show needs a layer manager on the facade, so the fixture
 * registers one before each test. Time moves only when a test runs frames, so what is checked
 * straight after Show is the state before the box has started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "engine/render/FrameRenderer.h"
#include "engine/ui/UI.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/ui/LayerManager.h"
#include "host/ui/MessageBox.h"
#include "host/ui/UIFixture.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::CanvasGroup;
using engine::ui::Text;
using lumen::MessageBox;

namespace {

class MessageBoxTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The root canvas comes before the layer manager, so it already exists when Initialize
        // runs. The facade gets its main object from Startup before a manager is added to it.
        root = MakeRoot();
        auto* facade = lumen::AppFacade::Instance();
        facade->Startup(GameObject::Create("Main"));
        facade->AddManager<lumen::LayerManager>()->Initialize();
    }

    // The newest box under the root.
    MessageBox* Box() const {
        // A new box becomes the last child of the root, so the last one found is the newest. While
        // several are open the older ones can't be reached this way, and a test must keep their
        // pointers.
        auto boxes = root->GetComponentsInChildren<MessageBox>();
        return boxes.empty() ? nullptr : boxes.back();
    }
    GameObject* Part(MessageBox* box, const char* path) const {
        Transform* t = box->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Shows a box, lets it start and fade in completely.
    MessageBox* ShowAndSettle(uint32_t flag, std::vector<int>* results) {
        // The handler keeps only the pointer, so the vector must outlive the box. Null is allowed
        // and drops the answer.
        MessageBox::Show("Download the update?", flag, [results](int32_t r) {
            if (results) results->push_back(r);
        });
        // Taken right after Show, while this box is surely the newest.
        MessageBox* box = Box();
        Frames(30);
        return box;
    }

    GameObject* root = nullptr;
};

}  // namespace

TEST_F(MessageBoxTest, BothButtonsWithFlagsThreeAndConfirmAnswersOne) {
    std::vector<int> results;
    MessageBox* box = ShowAndSettle(MessageBox::YES | MessageBox::NO, &results);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform()->parent(), root->transform()) << "directly under the UI root, above every layer";
    // Last among its siblings means drawn on top of everything else under the root.
    EXPECT_EQ(root->transform()->GetChild(root->transform()->childCount() - 1), box->transform());
    EXPECT_TRUE(Part(box, "Buttons/YES")->activeSelf());
    EXPECT_TRUE(Part(box, "Buttons/NO")->activeSelf());
    EXPECT_EQ(Part(box, "Content/Text")->GetComponent<Text>()->text(), "Download the update?");

    // The reference turns false once the box is destroyed, while the raw pointer would dangle. It
    // has to be taken before the click that closes the box.
    Ref<MessageBox> ref(box);
    Click(Part(box, "Buttons/YES"));
    EXPECT_EQ(results, (std::vector<int>{1}));
    EXPECT_FALSE(ref) << "the box is gone by the end of the frame of the click";
    // Further frames would bring out a second answer that came late.
    Frames(3);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(MessageBoxTest, CancelAndCloseAnswerTwo) {
    // Each round gets its own vector and its own box, so an answer from the first button can't
    // hide a missing one from the second.
    for (const char* button : {"Buttons/NO", "Close"}) {
        std::vector<int> results;
        MessageBox* box = ShowAndSettle(3, &results);
        Ref<MessageBox> ref(box);
        Click(Part(box, button));
        EXPECT_EQ(results, (std::vector<int>{2})) << button;
        EXPECT_FALSE(ref) << button;
    }
}

TEST_F(MessageBoxTest, FlagsChooseTheButtonsAndCloseAlwaysStays) {
    // The flag is a set of bits: 1 shows YES and 2 shows NO, so 3 shows both and 0 neither.
    // NONMODAL changes neither button: alone it shows none, and together with 3 it shows both.
    struct Case {
        uint32_t flag;
        bool yes, no;
    } cases[] = {{1, true, false},
                 {2, false, true},
                 {0, false, false},
                 {MessageBox::NONMODAL, false, false},
                 {MessageBox::NONMODAL | 3, true, true}};
    for (const auto& c : cases) {
        std::vector<int> results;
        MessageBox* box = ShowAndSettle(c.flag, &results);
        EXPECT_EQ(Part(box, "Buttons/YES")->activeSelf(), c.yes) << c.flag;
        EXPECT_EQ(Part(box, "Buttons/NO")->activeSelf(), c.no) << c.flag;
        // Checks the whole chain of parents, not just the part's own switch, because the button
        // must really be there to click.
        EXPECT_TRUE(Part(box, "Close")->activeInHierarchy());
        Click(Part(box, "Close"));
        EXPECT_EQ(results, (std::vector<int>{2})) << c.flag;
    }
}

TEST_F(MessageBoxTest, HiddenCancelTakesNoClicks) {
    std::vector<int> results;
    MessageBox* box = ShowAndSettle(MessageBox::YES, &results);
    // The click goes to a screen position instead of an object, so whatever is hit there would
    // receive it. The box must neither answer nor close.
    Vector2 where = ScreenCenter(Part(box, "Buttons/NO"));
    Click(where);
    EXPECT_TRUE(results.empty());
    EXPECT_NE(Box(), nullptr);
}

TEST_F(MessageBoxTest, TextIsCommittedBeforeTheFirstFrameThatDrawsIt) {
    std::vector<std::string> drawn;
    // Samples the text in the render phase, so the first entry is what the first drawn frame
    // showed. A check after the frame would miss an empty text that was corrected too late.
    runtime->AddHook(Runtime::Phase::Render, [&] {
        if (MessageBox* box = Box()) drawn.push_back(Part(box, "Content/Text")->GetComponent<Text>()->text());
    });
    MessageBox::Show("Hello there", 3, {});
    EXPECT_TRUE(Box()->isInvalid()) << "set before the box started: pending";
    Frame();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), "Hello there");
}

TEST_F(MessageBoxTest, FadesInOverThreeTenthsOfASecondWithOutSine) {
    MessageBox::Show("Fading", 1, {});
    auto* group = Box()->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "transparent when shown";
    Frame(0.1f);
    // The alpha is sin(pi/2 * t/0.3). At 0.1 s that is sin(pi/6) = 0.5, at 0.2 s sin(pi/3), about
    // 0.866, and at 0.3 s exactly 1. A linear fade would give 0.333 here and fail.
    EXPECT_NEAR(group->alpha(), std::sin(std::numbers::pi_v<float> / 2 / 3), 1e-4);
    Frame(0.1f);
    EXPECT_NEAR(group->alpha(), std::sin(std::numbers::pi_v<float> / 3), 1e-4);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(MessageBoxTest, BoxesAreIndependentAndAnEmptyHandlerOnlyCloses) {
    std::vector<int> first;
    MessageBox::Show("one", 3, [&](int32_t r) { first.push_back(r); });
    // Must be fetched before the second Show, after which Box() returns the other one.
    MessageBox* a = Box();
    MessageBox::Show("two", 3, {});
    MessageBox* b = Box();
    ASSERT_NE(a, b);
    Frames(30);
    Ref<MessageBox> refB(b);
    Click(Part(b, "Buttons/YES"));  // the newer box is on top
    EXPECT_FALSE(refB);
    EXPECT_TRUE(first.empty());
    // With the newer box gone, the older one is uncovered and takes the click.
    Click(Part(a, "Buttons/NO"));
    EXPECT_EQ(first, (std::vector<int>{2}));
}

TEST_F(MessageBoxTest, AnswersAtMostOnceEvenWhenClickedTwiceInAFrame) {
    std::vector<int> results;
    MessageBox* box = ShowAndSettle(3, &results);
    // Both handlers run with no frame between them, so the box still exists for the second call.
    // The first answer wins and the second is swallowed.
    box->OnClickConfirm();
    box->OnClickCancel();
    EXPECT_EQ(results, (std::vector<int>{1}));
}

TEST_F(MessageBoxTest, ThrowingHandlerStillClosesTheBox) {
    MessageBox::Show("x", 3, [](int32_t) { throw std::runtime_error("handler failed"); });
    Ref<MessageBox> box(Box());
    Frames(20);
    // The exception reaches the caller, yet the box must already be on its way out, so the next
    // frame finds it destroyed.
    EXPECT_THROW(box->OnClickConfirm(), std::runtime_error);
    Frame();
    EXPECT_FALSE(box);
}

TEST_F(MessageBoxTest, ShowWithoutALayerManagerIsAClearError) {
    // This also drops the layer manager registered in SetUp, which leaves Show without one.
    engine::mvc::Facade::DestroyInstance();
    EXPECT_THROW(MessageBox::Show("x", 1, {}), std::logic_error);
}

TEST_F(MessageBoxTest, DrawsThePanelTheButtonsAndTheText) {
    render::FrameRenderer renderer;
    MessageBox::Show("Updates need to be downloaded.\n3.00M resource, continue?", 3, {});
    MessageBox* box = Box();
    // Four steps of 0.1 s make 0.4 s, past the 0.3 s fade. A half transparent box would blend with
    // the background and miss the expected colours.
    Frames(4, 0.1f);  // faded in completely
    const Texture2D& frame = renderer.frame();
    // The tolerance of 0.04 per channel is about 10 steps of 255, enough for rounding but not for
    // a wrong colour.
    auto near = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.04f && std::fabs(a.g - b.g) < 0.04f && std::fabs(a.b - b.b) < 0.04f;
    };
    auto at = [&](Vector2 p) { return frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    Vector2 yes = ScreenCenter(Part(box, "Buttons/YES"));
    Vector2 no = ScreenCenter(Part(box, "Buttons/NO"));
    // Beside the label, so the colour is the button's own.
    EXPECT_TRUE(near(at(yes + Vector2{-90, 0}), Color::FromBytes(0x25, 0x63, 0xEB)));
    EXPECT_TRUE(near(at(no + Vector2{-90, 0}), Color::FromBytes(0xE2, 0xE8, 0xF0)));
    // 280 left of the centre is still on the panel but outside the 200 on either side searched for
    // glyphs below.
    Vector2 panelEdge = ScreenCenter(Part(box, "Panel")) + Vector2{-280, 0};
    EXPECT_TRUE(near(at(panelEdge), Color::FromBytes(0xF7, 0xF9, 0xFC)));
    // The message's glyphs darken the panel where the text sits.
    Vector2 content = ScreenCenter(Part(box, "Content/Text"));
    // The area is 401 by 81 pixels. The panel's red is 0xF7, about 0.97, so bare panel never
    // counts as dark and only the glyphs can pass 300.
    int dark = 0;
    for (int y = -40; y <= 40; ++y)
        for (int x = -200; x <= 200; ++x)
            if (at(content + Vector2{static_cast<float>(x), static_cast<float>(y)}).r < 0.5f) ++dark;
    EXPECT_GT(dark, 300);
}
