// The on-screen debug log: the 21 newest lines, drawn twice in red by the GUI pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/DebugLines.h"
#include "engine/gui/GUI.h"
#include "host/ui/UIFixture.h"
#include "host/util/UIDebug.h"

using namespace engine;
using lumen::UIDebug;

namespace {

// The log is static and survives from test to test, so it is emptied both before and after each
// one.
class UIDebugTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UIDebug::Clear();
    }
    void TearDown() override {
        UIDebug::Clear();
        UIFixture::TearDown();
    }
    // Counts live root objects named "UIDebug". Destroyed ones are skipped because they may still
    // be listed among the roots.
    static int DebugObjects() {
        int n = 0;
        for (GameObject* g : Runtime::Current().roots())
            if (g->name() == "UIDebug" && !g->IsDestroyed()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(UIDebugTest, KeepsTheTwentyOneNewestLines) {
    // 25 lines go in and the oldest 4 drop out, which leaves 5 to 25, or 21 lines.
    for (int i = 1; i <= 25; ++i) UIDebug::LogString("line " + std::to_string(i));
    ASSERT_EQ(UIDebug::lines().size(), 21u);
    EXPECT_EQ(UIDebug::lines().front(), "line 5");
    EXPECT_EQ(UIDebug::lines().back(), "line 25");
    EXPECT_EQ(DebugObjects(), 1);
}

TEST_F(UIDebugTest, SplitsTextAtLineFeedsAndJoinsValues) {
    UIDebug::Log("first\n\nthird");
    EXPECT_EQ(UIDebug::lines(), (std::vector<std::string>{"first", "", "third"}));
    UIDebug::Log(std::string());
    EXPECT_EQ(UIDebug::lines().size(), 3u) << "an empty text logs nothing";
    UIDebug::Clear();
    // A list of values becomes one line joined with ", ". The line feed inside "a\nb" does not
    // split it, unlike in plain text, and the empty last value leaves the trailing separator.
    UIDebug::Log(std::vector<lumen::AnyValue>{int64_t{1}, true, std::string("a\nb"), 2.5, std::monostate{}});
    EXPECT_EQ(UIDebug::lines(), (std::vector<std::string>{"1, True, a\nb, 2.5, "}));
}

TEST_F(UIDebugTest, ClearKeepsTheOneObjectThatDraws) {
    UIDebug::LogString("old");
    UIDebug* first = UIDebug::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "UIDebug");
    UIDebug::Clear();
    UIDebug::LogString("new");
    EXPECT_EQ(UIDebug::lines(), (std::vector<std::string>{"new"}));
    EXPECT_EQ(UIDebug::instance(), first);
    EXPECT_EQ(DebugObjects(), 1);
    // Once its object is gone, the next line makes a new one.
    DestroyImmediate(first->gameObject());
    UIDebug::LogString("again");
    // Checks for null and not for a different pointer, since a new object may land at the old
    // address.
    EXPECT_NE(UIDebug::instance(), nullptr);
    EXPECT_EQ(DebugObjects(), 1);
}

TEST_F(UIDebugTest, DrawsEachLineTwiceInRedSeventeenUnitsApart) {
    UIDebug::LogString("alpha");
    UIDebug::LogString("beta");
    Frame();
    std::vector<gui::GUI::LabelCall> mine;
    // The recorded calls can include earlier frames, so only those of the current frame are kept.
    for (const auto& call : gui::GUI::labels())
        if (call.frame == Runtime::Current().frameCount()) mine.push_back(call);
    ASSERT_EQ(mine.size(), 4u);
    // Each line is drawn at x 5 and again one unit up and to the left. The next line starts 17
    // lower, at 5 + 17 = 22, so the 22-high rectangles overlap.
    Rect expected[] = {{5, 5, 1000, 22}, {4, 4, 1000, 22}, {5, 22, 1000, 22}, {4, 21, 1000, 22}};
    const char* texts[] = {"alpha", "alpha", "beta", "beta"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mine[i].rect, expected[i]) << i;
        EXPECT_EQ(mine[i].text, texts[i]);
        EXPECT_EQ(mine[i].color, Color::red());
    }
}

TEST_F(UIDebugTest, DrawBoundsOutlinesTheFrontRectangle) {
    gui::DebugLines::Clear();
    // Centre (1, 2, 3) and size (4, 6, 8) give x from 1 - 2 = -1 to 3 and y from 2 - 3 = -1 to 5.
    // The outline stays at the centre's z of 3. The edges are expected in the order bottom, left,
    // right, top.
    UIDebug::DrawBounds(Bounds({1, 2, 3}, {4, 6, 8}));
    auto lines = gui::DebugLines::active();
    ASSERT_EQ(lines.size(), 4u);
    struct Edge {
        Vector3 start, end;
    } edges[] = {{{-1, -1, 3}, {3, -1, 3}}, {{-1, -1, 3}, {-1, 5, 3}}, {{3, -1, 3}, {3, 5, 3}}, {{-1, 5, 3}, {3, 5, 3}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(NearlyEqual(lines[i].start, edges[i].start)) << i;
        EXPECT_TRUE(NearlyEqual(lines[i].end, edges[i].end)) << i;
        EXPECT_EQ(lines[i].color, Color::red());
    }
}
