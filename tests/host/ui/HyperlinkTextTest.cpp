// HyperlinkText: the link markup and its blue output, the vertex indices of each link counted
// in characters as the layout counts them, one hit box per line a link spans, and clicks that
// reach the script with the link's href value through the event system.
#include "GraphicsFixture.h"
#include "host/ui/HyperlinkText.h"

namespace graphicstest {
namespace {

using lumen::HyperlinkText;

class HyperlinkTextTest : public GraphicsTest {
protected:
    HyperlinkText* Make(const std::string& s, float w = 380, float h = 200) {
        auto* canvas = MakeCanvas();
        auto* t = MakeRect(canvas, "Help", 0, 0, w, h)->gameObject()->AddComponent<HyperlinkText>();
        t->SetFontSize(20);
        t->SetText(s);
        t->onHrefClick = Recorder();
        Tick();
        t->mesh();
        return t;
    }
    // The centre of box k of link n.
    static Vector2 Centre(const HyperlinkText* t, size_t n, size_t k) { return t->hrefInfos().at(n).boxes.at(k).center(); }
    // The box of the quad of character i, from its four vertices.
    static Rect Quad(HyperlinkText* t, int i) {
        const VertexHelper& vh = t->mesh();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int k = 0; k < 4; ++k) {
            UIVertex v;
            vh.PopulateUIVertex(v, i * 4 + k);
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(HyperlinkTextTest, ShowsALinkInBlueAndAClickOnItReportsItsHref) {
    auto* t = Make("go to <a href=shop>the shop</a>!");
    EXPECT_EQ(t->outputText(), "go to <color=blue>the shop</color>!");
    EXPECT_EQ(t->text(), "go to <a href=shop>the shop</a>!") << "the widget's own text stays as set";
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    const auto& link = t->hrefInfos()[0];
    EXPECT_EQ(link.name, "shop");
    EXPECT_EQ(link.startIndex, (6 + 12) * 4);
    EXPECT_EQ(link.endIndex, (6 + 12 + 8) * 4 - 1);
    ASSERT_EQ(link.boxes.size(), 1u);
    UIVertex v;
    t->mesh().PopulateUIVertex(v, link.startIndex);
    EXPECT_EQ(v.color, (Color{0, 0, 1, 1})) << "the link's text is blue";

    Click(Centre(t, 0, 0));
    EXPECT_EQ(Calls(), "shop");
    // Plain text beside the link reports nothing.
    Click(Quad(t, 0).center());
    Click(Quad(t, 6 + 12 + 8 + 8).center());  // the "!"
    EXPECT_EQ(Calls(), "shop");
}

TEST_F(HyperlinkTextTest, IndicesCountCharactersNotBytesAfterNonAsciiText) {
    // "é" and "→" are two and three bytes but one character each, as the layout counts them.
    auto* t = Make("café → <a href=menu>menu</a> ok");
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    const auto& link = t->hrefInfos()[0];
    EXPECT_EQ(link.startIndex, (7 + 12) * 4);
    // The box covers exactly the link's glyphs.
    Rect first = Quad(t, 7 + 12), last = Quad(t, 7 + 12 + 3);
    ASSERT_EQ(link.boxes.size(), 1u);
    EXPECT_NEAR(link.boxes[0].xMin(), first.xMin(), 0.01f);
    EXPECT_NEAR(link.boxes[0].xMax(), last.xMax(), 0.01f);
    Click(Centre(t, 0, 0));
    Click(Quad(t, 1).center());  // "a" of café
    EXPECT_EQ(Calls(), "menu");

    // Bad bytes count one character each, as the layout shows them.
    auto* bad = Make(std::string("x\xff\xfe <a href=b>b</a>"));
    ASSERT_EQ(bad->hrefInfos().size(), 1u);
    EXPECT_EQ(bad->hrefInfos()[0].startIndex, (4 + 12) * 4);
}

TEST_F(HyperlinkTextTest, AWrappedLinkHasABoxPerLineAndEitherLineClicks) {
    // 150 units hold "read the" but not the whole link: "terms of" goes on the next line.
    auto* t = Make("read the <a href=terms>terms of use</a> now", 150);
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    const auto& boxes = t->hrefInfos()[0].boxes;
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_GT(boxes[0].yMin(), boxes[1].yMax() - 0.5f) << "the second box is on a lower line";
    Click(Centre(t, 0, 0));
    Click(Centre(t, 0, 1));
    EXPECT_EQ(Calls(), "terms,terms");
}

TEST_F(HyperlinkTextTest, ALinkThatWrapsFromALineStartStillGetsOneBoxPerLine) {
    // Both lines of the link begin at the left edge with the same letter: the second line's
    // first character is not left of the first box, yet it starts a box of its own.
    auto* t = Make("<a href=faq>answers answer</a>", 120);
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    const auto& boxes = t->hrefInfos()[0].boxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_LT(boxes[1].yMax(), boxes[0].yMin() + 0.5f);
    // Right of "answer" on the second line lies no link, though the first line reaches there.
    Vector2 beside{boxes[0].xMax() - 2, boxes[1].center().y};
    ASSERT_GT(beside.x, boxes[1].xMax());
    Click(beside);
    EXPECT_EQ(Calls(), "");
    Click(Centre(t, 0, 1));
    EXPECT_EQ(Calls(), "faq");
}

TEST_F(HyperlinkTextTest, TwoLinksAndTextsWithoutWorkingLinks) {
    auto* t = Make("<a href=one>first</a> and <a href=two>second</a>");
    ASSERT_EQ(t->hrefInfos().size(), 2u);
    Click(Centre(t, 1, 0));
    EXPECT_EQ(Calls(), "two");

    struct Case {
        const char* text;
        const char* why;
    };
    for (Case c : {Case{"no links here", "plain text"}, Case{"<a href=a b>x</a>", "a space inside the href value"},
                   Case{"<a href=x>never closed", "no closing tag"}}) {
        auto* plain = Make(c.text);
        EXPECT_EQ(plain->outputText(), c.text) << c.why;
        EXPECT_TRUE(plain->hrefInfos().empty()) << c.why;
    }
    // A link over two lines of the text itself (the dot matches a line feed).
    auto* lf = Make("<a href=x>a\nb</a>");
    ASSERT_EQ(lf->hrefInfos().size(), 1u);
    EXPECT_EQ(lf->hrefInfos()[0].boxes.size(), 2u);
}

TEST_F(HyperlinkTextTest, AClickWithoutAFunctionOrOnAnEmptyLinkDoesNothing) {
    auto* t = Make("<a href=x></a><a href=y>why</a>");
    ASSERT_EQ(t->hrefInfos().size(), 2u);
    t->onHrefClick.reset();
    Click(Centre(t, 1, 0));
    EXPECT_EQ(Calls(), "");
    // Changing the text rebuilds links and boxes.
    t->onHrefClick = Recorder();
    t->SetText("<a href=z>zed</a>");
    t->mesh();
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    Click(Centre(t, 0, 0));
    EXPECT_EQ(Calls(), "z");
}

TEST_F(HyperlinkTextTest, ManyUnclosedTagsEndInTime) {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += "<a href=x>";
    s += "<a href=end>done</a>";
    auto* t = Make(s, 380, 100);
    // Either the last link is found or matching stopped at its limit; the text is intact.
    EXPECT_LE(t->hrefInfos().size(), 1u);
    EXPECT_NE(t->outputText().find("<a href=x>"), std::string::npos);
}

}  // namespace
}  // namespace graphicstest
