// The drawn frame: images where their rectangles are, text inside its rectangle, slider fill to
// its value, sorting order across canvases, canvas-group alpha and rectangle-mask clipping.
#include <cstdlib>

#include "UIFixture.h"

namespace uitest {
namespace {

// The tests render a frame, read it back and compare single pixels, often on both sides of an
// edge, to pin a shape down to the pixel. A FrameRenderer exists before the Tick whose result is
// read, and a change to the scene needs another Tick before it can be seen.
class RenderPixelsTest : public UITest {
protected:
    // Pixels in [x0, x1) x [y0, y1) that are not the black background.
    int LitPixels(const Texture2D& f, int x0, int y0, int x1, int y1) {
        // The upper bounds are exclusive, so a rectangle given as position plus size is counted
        // exactly. The channel sum must pass 60 of 765, so faint traces of blending are not
        // counted: (20, 20, 20) is still dark, while pure green counts.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel p = At(f, x, y);
                if (p.r + p.g + p.b > 60) ++n;
            }
        return n;
    }
    // The first column, scanning right along row y, whose pixel is not `r, g, b`.
    int FirstColumnNot(const Texture2D& f, int y, int x0, int r, int g, int b) {
        // Starts at x0 itself, so a wrong first pixel gives x0 back. If the whole rest of the row
        // matches, the result is the frame width, which is one past the last column.
        for (int x = x0; x < f.width(); ++x)
            if (!Near(At(f, x, y), r, g, b, 40)) return x;
        return f.width();
    }
};

TEST_F(RenderPixelsTest, ImagesFillExactlyTheirRectangles) {
    auto* canvas = MakeCanvas();
    MakeImage(canvas, "Red", 20, 30, 100, 50, Color::red());
    auto* blue = MakeImage(canvas, "Blue", 200, 100, 40, 40, Color{0, 0, 1, 0.5f});
    // The anchored position stays and the rectangle moves around it, from x 200..240 and y
    // 100..140 to x 180..220 and y 80..120.
    blue->rectTransform()->SetPivot({0.5f, 0.5f});  // now centred on (200, 100)
    render::FrameRenderer fr;
    Tick();
    const Texture2D& f = fr.frame();
    // The rectangle covers columns 20 to 119 and rows 30 to 79; the checks take its first and last
    // pixel and then the nearest ones outside on three sides.
    EXPECT_TRUE(Near(At(f, 20, 30), 255, 0, 0));
    EXPECT_TRUE(Near(At(f, 119, 79), 255, 0, 0));
    EXPECT_TRUE(Near(At(f, 120, 50), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 50, 80), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 19, 50), 0, 0, 0));
    // Half-transparent blue over black.
    EXPECT_TRUE(Near(At(f, 181, 81), 0, 0, 128, 3));
    EXPECT_TRUE(Near(At(f, 179, 100), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 220, 100), 0, 0, 0));
}

TEST_F(RenderPixelsTest, TextIsDrawnInsideItsRectangleInItsColours) {
    auto* canvas = MakeCanvas();
    auto* label = MakeRect(canvas, "Label", 40, 150, 300, 40)->gameObject()->AddComponent<Text>();
    label->SetFontSize(24);
    label->SetText("Hello <color=#00ff00>green</color>");
    render::FrameRenderer fr;
    Tick();
    // Setting this variable to a path also saves the frame as a PNG for viewing; the checks run
    // either way.
    if (const char* out = std::getenv("LUMEN_UI_SHOT")) fr.SavePNG(out);
    const Texture2D& f = fr.frame();
    EXPECT_GT(LitPixels(f, 40, 150, 340, 190), 300);
    // The text rectangle covers rows 150 to 189; this check and the next leave two rows free next
    // to it, so slight bleeding at the edges is tolerated.
    EXPECT_EQ(LitPixels(f, 0, 0, 400, 148), 0);
    EXPECT_EQ(LitPixels(f, 0, 192, 400, 300), 0);
    int white = 0, green = 0;
    for (int y = 150; y < 190; ++y)
        for (int x = 40; x < 340; ++x) {
            Pixel p = At(f, x, y);
            // Both tests ask for nearly pure colours, so the blended pixels at glyph edges count
            // for neither. Finding both colours shows that the tag tints its own word only.
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
            if (p.g > 200 && p.r < 40 && p.b < 40) ++green;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(green, 50);
}

TEST_F(RenderPixelsTest, SliderFillCoversItsValueOfTheFillArea) {
    // A slider as templates build it: a background, a fill area with a stretched fill.
    auto* canvas = MakeCanvas();
    auto* sliderRt = MakeRect(canvas, "Slider", 50, 100, 300, 20);
    MakeImage(sliderRt, "Background", 0, 0, 300, 20, Color{0.3f, 0.3f, 0.3f, 1});
    auto* area = MakeRect(sliderRt, "Fill Area", 0, 0, 300, 20);
    auto* fill = MakeImage(area, "Fill", 0, 0, 0, 0, Color::green())->rectTransform();
    // With no size delta the fill is exactly as large as the span of its anchors, which the slider
    // drives. Any other value would add to the width measured below.
    fill->SetSizeDelta({0, 0});
    auto* slider = sliderRt->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetValue(0.456f);
    render::FrameRenderer fr;
    Tick();
    const Texture2D& f = fr.frame();
    // 45.6 % of 300 pixels: the fill ends at x = 50 + 136.8.
    EXPECT_EQ(FirstColumnNot(f, 110, 50, 0, 255, 0), 187);
    // The fill ends at 186.8, so column 186 is still green and 187 shows the background: 0.3 * 255
    // = 76.5, rounded to 77.
    EXPECT_TRUE(Near(At(f, 187, 110), 77, 77, 77));
    slider->SetValue(1);
    Tick();
    // The full value reaches the right end of the area, 50 + 300 = 350.
    EXPECT_EQ(FirstColumnNot(f, 110, 50, 0, 255, 0), 350);
}

TEST_F(RenderPixelsTest, HigherSortingOrderIsDrawnOnTop) {
    auto* low = MakeCanvas("Low", 1);
    auto* high = MakeCanvas("High", 2);
    // The higher canvas gets its image first, so drawing in order of creation would put red on top
    // and fail the check. The two images overlap in x and y 50..100.
    MakeImage(high, "Green", 0, 0, 100, 100, Color::green());
    MakeImage(low, "Red", 50, 50, 100, 100, Color::red());
    render::FrameRenderer fr;
    Tick();
    EXPECT_TRUE(Near(At(fr.frame(), 75, 75), 0, 255, 0));
    // Changing the order swaps them; within one canvas, later siblings are in front.
    low->gameObject()->GetComponent<Canvas>()->SetSortingOrder(3);
    Tick();
    EXPECT_TRUE(Near(At(fr.frame(), 75, 75), 255, 0, 0));
    // The blue image lies wholly within the red one of the same canvas, so only the sibling order
    // can bring it to the front.
    MakeImage(low, "Blue", 60, 60, 10, 10, Color::blue());
    Tick();
    EXPECT_TRUE(Near(At(fr.frame(), 65, 65), 0, 0, 255));
}

TEST_F(RenderPixelsTest, OverrideSortedNestedCanvasLeavesItsParentsOrder) {
    auto* back = MakeCanvas("Back", 0);
    auto* front = MakeCanvas("Front", 5);
    MakeImage(front, "Red", 0, 0, 100, 100, Color::red());
    auto* nested = MakeRect(back, "Nested", 0, 0, 100, 100);
    MakeImage(nested, "Green", 0, 0, 100, 100, Color::green());
    auto* canvas = nested->gameObject()->AddComponent<Canvas>();
    // The order 10 is above the front canvas's 5 but has no effect yet: until sorting is
    // overridden, the nested canvas is drawn with its parent at 0 and the red image covers it.
    canvas->SetSortingOrder(10);
    render::FrameRenderer fr;
    Tick();
    EXPECT_TRUE(Near(At(fr.frame(), 50, 50), 255, 0, 0)) << "without override it sorts with its parent";
    canvas->SetOverrideSorting(true);
    Tick();
    EXPECT_TRUE(Near(At(fr.frame(), 50, 50), 0, 255, 0));
}

TEST_F(RenderPixelsTest, RectMaskClipsWhatIsBelowIt) {
    auto* canvas = MakeCanvas();
    auto* viewport = MakeRect(canvas, "Viewport", 100, 100, 100, 50);
    viewport->gameObject()->AddComponent<RectMask2D>();
    auto* inner = MakeRect(viewport, "Inner", 20, 10, 60, 30);
    inner->gameObject()->AddComponent<RectMask2D>();
    // On the screen the image runs from (70, 60) to (370, 360), so it reaches past both masks on
    // every side and only the clipping can limit it.
    MakeImage(inner, "Big", -50, -50, 300, 300, Color::red());
    // Lies beside the masked branch, to show that the masks do not touch what is not below them.
    MakeImage(canvas, "Outside", 0, 0, 50, 50, Color::green());
    render::FrameRenderer fr;
    Tick();
    const Texture2D& f = fr.frame();
    // Only the intersection of both masks: x 120..180, y 110..140.
    EXPECT_TRUE(Near(At(f, 120, 110), 255, 0, 0));
    EXPECT_TRUE(Near(At(f, 179, 139), 255, 0, 0));
    EXPECT_TRUE(Near(At(f, 119, 120), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 150, 140), 0, 0, 0));
    // Inside the viewport but outside the inner mask, so this pixel is black only if the inner
    // mask counts too.
    EXPECT_TRUE(Near(At(f, 105, 105), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 10, 10), 0, 255, 0));
    // Turning the mask off shows the whole image.
    inner->gameObject()->GetComponent<RectMask2D>()->SetEnabled(false);
    // Both masks have to go: (80, 80) is inside the image but outside either mask, so one left on
    // would still hide it.
    viewport->gameObject()->GetComponent<RectMask2D>()->SetEnabled(false);
    Tick();
    // `f` is a reference to the renderer's frame, so after the second Tick it shows the new
    // picture.
    EXPECT_TRUE(Near(At(f, 80, 80), 255, 0, 0));
}

TEST_F(RenderPixelsTest, CanvasGroupAlphaAndDisabledObjects) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect(canvas, "Panel", 0, 0, 100, 100);
    MakeImage(panel, "White", 0, 0, 100, 100, Color::white());
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // White at a quarter of its opacity over black gives 0.25 * 255 = 63.75, so about 64 in each
    // channel.
    group->SetAlpha(0.25f);
    auto* hidden = MakeImage(canvas, "Hidden", 200, 0, 50, 50, Color::white());
    hidden->gameObject()->SetActive(false);
    render::FrameRenderer fr;
    Tick();
    EXPECT_TRUE(Near(At(fr.frame(), 50, 50), 64, 64, 64, 2));
    // The point lies inside the hidden image's rectangle, so black means that the inactive object
    // was not drawn.
    EXPECT_TRUE(Near(At(fr.frame(), 220, 20), 0, 0, 0));
    group->SetAlpha(0);
    Tick();
    EXPECT_TRUE(Near(At(fr.frame(), 50, 50), 0, 0, 0));
}

TEST_F(RenderPixelsTest, SpritesSlicedFilledAndRawTextures) {
    // A 4 x 4 texture: red border one pixel wide, blue centre.
    Texture2D tex(4, 4, "frame");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex.SetPixel(x, y, (x == 0 || y == 0 || x == 3 || y == 3) ? Color::red() : Color::blue());
    // The last argument sets a border of one texel on each side, matching the red frame of the
    // texture.
    Sprite sliced(&tex, {0, 0, 4, 4}, {0.5f, 0.5f}, {1, 1, 1, 1});
    auto* canvas = MakeCanvas();
    auto* img = MakeImage(canvas, "Sliced", 10, 10, 100, 60, Color::white());
    img->SetSprite(&sliced);
    img->SetType(Image::Type::Sliced);
    // Filled horizontally to a quarter from the left.
    Texture2D blueTex(16, 16, "blue");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            blueTex.SetPixel(x, y, (x < 4 || y < 4 || x >= 12 || y >= 12) ? Color::red() : Color::blue());
    auto* bar = MakeImage(canvas, "Bar", 150, 10, 200, 20, Color::white());
    // The blue part covers texels 4 to 11 and the sprite takes 5 to 10. The spare texel on each
    // side keeps filtering from mixing in red.
    Sprite whole(&blueTex, {5, 5, 6, 6});  // inside the blue part
    bar->SetSprite(&whole);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    // A quarter of 200 pixels is 50, so the bar ends at x = 200: column 199 is lit and 201 is
    // black.
    bar->SetFillAmount(0.25f);
    auto* raw = MakeRect(canvas, "Raw", 150, 100, 40, 40)->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(&blueTex);
    // In a 16-texel texture this is texels 4 to 12 in both directions, exactly the blue part.
    raw->SetUVRect({0.25f, 0.25f, 0.5f, 0.5f});
    render::FrameRenderer fr;
    Tick();
    const Texture2D& f = fr.frame();
    // The border stays one pixel wide however large the image is; the centre stretches (and
    // blends into the border near it, as filtered sampling does).
    EXPECT_TRUE(Near(At(f, 9, 40), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 10, 40), 255, 0, 0));
    EXPECT_TRUE(Near(At(f, 60, 40), 0, 0, 255));
    EXPECT_TRUE(Near(At(f, 60, 69), 255, 0, 0));
    EXPECT_TRUE(Near(At(f, 60, 70), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 160, 20), 0, 0, 255));
    EXPECT_TRUE(Near(At(f, 199, 20), 0, 0, 255));
    EXPECT_TRUE(Near(At(f, 201, 20), 0, 0, 0));
    EXPECT_TRUE(Near(At(f, 170, 120), 0, 0, 255));
    // Stretched over the 40 pixels, the whole texture would put red here and at (186, 136), since
    // its border would be ten pixels wide. Both stay blue only if the UV rectangle is applied.
    EXPECT_TRUE(Near(At(f, 152, 102), 0, 0, 255, 40)) << "the UV rectangle leaves the red border out";
    EXPECT_TRUE(Near(At(f, 186, 136), 0, 0, 255, 40));
    // The size comes from the sprite's 4 x 4 rectangle and replaces the 100 x 60 given at
    // creation.
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(4, 4));
    Tick();  // the sprites go before the frame renderer
}

TEST_F(RenderPixelsTest, RadialFillCoversItsShareOfTheRectangle) {
    auto* canvas = MakeCanvas();
    Texture2D tex(2, 2, "white");
    // A plain white texture makes each covered pixel count as lit, so the number of lit pixels
    // measures the filled area.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) tex.SetPixel(x, y, Color::white());
    Sprite sprite(&tex, {0, 0, 2, 2});
    auto* img = MakeImage(canvas, "Dial", 100, 100, 100, 100, Color::white());
    img->SetSprite(&sprite);
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(2);  // from the top
    img->SetFillAmount(0.25f);
    render::FrameRenderer fr;
    Tick();
    int lit = LitPixels(fr.frame(), 100, 100, 200, 200);
    // A quarter of 100 x 100 pixels is 2500; the tolerance leaves room for the pixels along the
    // edges.
    EXPECT_NEAR(lit, 2500, 150);
    // Clockwise from the top: the upper-right quarter.
    EXPECT_TRUE(Near(At(fr.frame(), 175, 175), 255, 255, 255));
    // The upper-left quarter would be the lit one if the fill ran the other way round, so together
    // with the check above this settles the direction.
    EXPECT_TRUE(Near(At(fr.frame(), 125, 175), 0, 0, 0));
    Tick();
}

}  // namespace
}  // namespace uitest
