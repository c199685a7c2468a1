// Immediate-mode labels over the frame (top-left coordinates) and debug lines.
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/gui/DebugLines.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "support/Modules.h"

namespace {

using namespace engine;
using namespace engine::gui;

// Draws a red label at (5, 5) in every GUI pass, as an on-screen log does.
class Overlay : public Behaviour {
protected:
    void OnGUI() override {
        GUI::SetColor(Color::red());
        GUI::Label({5, 5, 300, 22}, "Overlay line");
    }
};

// Draws two lines in its first frame: one for that frame, one for half a second.
class LineDrawer : public Behaviour {
protected:
    void Update() override {
        // Update runs again in later frames; without this guard each Tick would add both lines
        // anew and the count checked by the test could not fall from 2 to 0.
        if (mDone) return;
        mDone = true;
        DebugLines::DrawLine({-5, 0, 0}, {5, 0, 0}, Color::red());
        DebugLines::DrawLine({0, -1, 0}, {0, 1, 0}, Color::red(), 0.5f);
    }
    bool mDone = false;
};

class GuiTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        coretest::EngineTest::SetUp();
        lumen::test::AddModules({&engine::RENDER_MODULE});
        // The pixel rows and columns the tests search are worked out for a frame of 320 by 200.
        Screen::SetSize(320, 200);
        // The list of lines is static, so lines left by an earlier test would be counted in this
        // one.
        DebugLines::Clear();
    }
    // Counts the red pixels in columns x0 to x1 - 1 and rows y0 to y1 - 1, with row 0 at the
    // bottom. Nothing clips the range, so callers must stay inside the frame.
    static int Red(const Texture2D& f, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Four bytes a pixel, one row after another: (5, 172) in a frame 320 wide starts
                // at byte (172 * 320 + 5) * 4 = 220180.
                const uint8_t* p = &f.pixels()[(static_cast<size_t>(y) * f.width() + x) * 4];
                n += p[0] > 150 && p[1] < 60 && p[2] < 60;
            }
        return n;
    }
};

TEST_F(GuiTest, LabelsDrawOverTheFrameFromTheTopLeft) {
    GameObject::Create("Overlay")->AddComponent<Overlay>();
    render::FrameRenderer fr;
    Tick();
    const Texture2D& f = fr.frame();
    // Rows 5..27 from the top are rows 172..195 from the bottom.
    EXPECT_GT(Red(f, 5, 172, 320, 195), 80);
    // A label measured from the bottom edge instead of the top would leave its red in these rows.
    EXPECT_EQ(Red(f, 0, 0, 320, 168), 0);
    ASSERT_EQ(GUI::labels().size(), 1u);
    EXPECT_EQ(GUI::labels()[0].text, "Overlay line");
    EXPECT_EQ(GUI::labels()[0].color, Color::red());
    EXPECT_EQ(GUI::labels()[0].rect, Rect(5, 5, 300, 22));
    Tick();
    EXPECT_EQ(GUI::labels().size(), 1u) << "each frame starts afresh";
}

TEST_F(GuiTest, LabelsWithoutARendererAreRecordedOnly) {
    GameObject::Create("Overlay")->AddComponent<Overlay>();
    Tick();
    EXPECT_EQ(GUI::labels().size(), 1u);
}

TEST_F(GuiTest, DebugLinesLastTheirDurationAndDrawThroughTheCamera) {
    GameObject::Create("Camera")->AddComponent<render::Camera>()->SetBackgroundColor(Color::black());
    render::FrameRenderer fr;
    GameObject::Create("Drawer")->AddComponent<LineDrawer>();
    Tick();
    // World y 0 falls on the middle of the 200 rows, so rows 99 and 100 are both searched.
    EXPECT_GT(Red(fr.frame(), 0, 99, 320, 101), 100) << "the horizontal line through the centre";
    EXPECT_EQ(DebugLines::active().size(), 2u);
    Tick();
    EXPECT_EQ(DebugLines::active().size(), 1u) << "a line of no duration lasts its frame";
    Frames(40);
    EXPECT_EQ(DebugLines::active().size(), 0u);
}

}  // namespace
