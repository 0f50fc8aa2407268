/*
 * Checks text layout and the drawing that follows from it. Most tests pass style runs to one
 * shared TextSystem and inspect the glyph boxes that come back, where x grows to the right, the
 * top of the text is y = 0 and lower lines have negative y. The measuring test holds the window's
 * layout against the size the Text component reports for itself. The last test draws labels on a
 * canvas and searches the frame for ink outside their boxes.
 */
#include "SdlTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdl/TextSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

namespace ash::sdl {
namespace {

// Built on first use and then shared, so its atlas carries over from one test to the next in the
// same run. In this namespace the name hides the interface component, which is therefore written
// ash::Text.
TextSystem& Text() {
    static TextSystem t;
    return t;
}

// Wraps a string as a single run, with all but its text and size left at the defaults.
std::vector<TextStyleRun> One(const std::string& s, float size = 24) {
    TextStyleRun r;
    r.text = s;
    r.size = size;
    return {r};
}

TEST(TextSystemTest, EveryLanguageOfTheGameHasGlyphs) {
    ASSERT_TRUE(Text().ok()) << Text().error();
    struct Case {
        const char* language;
        const char* text;
        // A lower bound, since shaping may join letters: the Arabic word has five letters but
        // needs to give only four glyphs.
        size_t minGlyphs;
    } cases[] = {{"English", "Shoot", 5}, {"Russian", "Патроны", 7},     {"Korean", "안녕하세요", 5},
                 {"Arabic", "مرحبا", 4},  {"Japanese", "ゲーム開始", 5}, {"Chinese", "开始游戏", 4},
                 {"German", "Größe", 5},  {"Turkish", "Başla", 5}};
    for (auto& c : cases) {
        TextLayout l = Text().Layout(One(c.text), {});
        // Checked apart from the glyph count, which would not tell whether a font really had the
        // characters.
        EXPECT_EQ(l.missing, 0) << c.language;
        EXPECT_GE(l.glyphs.size(), c.minGlyphs) << c.language;
        EXPECT_GT(l.size.x, 0) << c.language;
        for (const TextGlyph& g : l.glyphs) {
            EXPECT_LT(g.min.x, g.max.x) << c.language;
            EXPECT_LT(g.min.y, g.max.y) << c.language;
        }
    }
}

TEST(TextSystemTest, ArabicLettersJoinAndReadRightToLeft) {
    // Lam followed by alef becomes one ligature; apart they stay two glyphs.
    EXPECT_EQ(Text().Layout(One("لا"), {}).glyphs.size(), 1u);
    // The space keeps the letters from joining and adds no glyph of its own, so the count is two
    // and not three.
    EXPECT_EQ(Text().Layout(One("ل ا"), {}).glyphs.size(), 2u);

    // An Arabic sentence with a Latin word: the Arabic (red) starts at the right, the Latin word
    // (green) ends up on its left.
    std::vector<TextStyleRun> runs(2);
    // The runs are in reading order, Arabic first; its trailing space parts it from the Latin
    // word. The colours are there so that each glyph can be traced back to its run after
    // reordering.
    runs[0].text = "مرحبا ";
    runs[0].color = Color(1, 0, 0, 1);
    runs[1].text = "abc";
    runs[1].color = Color(0, 1, 0, 1);
    TextLayout l = Text().Layout(runs, {});
    float redMin = 1e9f, greenMax = -1e9f;
    for (const TextGlyph& g : l.glyphs) {
        if (g.color.r > 0.5f)
            redMin = std::min(redMin, g.min.x);
        else
            greenMax = std::max(greenMax, g.max.x);
    }
    // The right edge of the Latin word may pass the left edge of the Arabic by one unit at most.
    EXPECT_LT(greenMax, redMin + 1);
}

TEST(TextSystemTest, WrapsAtSpacesAlignsAndStacksLines) {
    TextLayoutParams p;
    p.width = 120;
    p.height = 200;
    // Default parameters set no width to wrap at, so the sentence stays on one line and serves as
    // the measure for the wrapped one.
    TextLayout wide = Text().Layout(One("Pick up the ammunition box", 20), {});
    EXPECT_EQ(wide.lines, 1);
    TextLayout wrapped = Text().Layout(One("Pick up the ammunition box", 20), p);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.x, 120.5f);
    // Two lines should be about twice as high as one; 1.9 leaves a little room.
    EXPECT_GT(wrapped.size.y, wide.size.y * 1.9f);
    // The empty line between the two breaks counts as well: one, two, nothing, four.
    EXPECT_EQ(Text().Layout(One("one\ntwo\n\nfour", 20), {}).lines, 4);

    // Right and centre alignment move the line within the box; bottom alignment moves it down.
    p.width = 300;
    // The reference position, taken before any alignment is set and in the same 300-unit box.
    float left = Text().Layout(One("Menu", 20), p).glyphs.front().min.x;
    p.hAlign = 2;
    p.vAlign = 2;
    TextLayout right = Text().Layout(One("Menu", 20), p);
    EXPECT_GT(right.glyphs.front().min.x, left + 150);
    // The box reaches from y = 0 down to -200, so a line at its bottom lies below -150.
    EXPECT_LT(right.glyphs.front().min.y, -150) << "bottom of a 200-unit box";

    // Drawn at twice the pixels, the layout keeps its size in layout units.
    TextLayoutParams hi;
    hi.pixelScale = 2;
    EXPECT_NEAR(Text().Layout(One("Menu", 20), hi).size.x, Text().Layout(One("Menu", 20), {}).size.x, 2);
}

TEST(TextSystemTest, MalformedUtf8DoesNotBreakLayout) {
    // 0xC3 announces a two-byte character that never continues, and 0xFF cannot occur in UTF-8 at
    // all. The four good letters around them must still come out.
    TextLayout l = Text().Layout(One(std::string("ok\xC3", 3) + "\xFF" + "ok"), {});
    EXPECT_GE(l.glyphs.size(), 4u);
}

// The window measures with the shaper the interface lays out with, at any pixel scale, and draws its
// glyphs where that measurement says.
TEST(TextSystemTest, TheWindowDrawsWhatTheInterfaceMeasured) {
    struct Case {
        const char* text;
        const char* font;
        int size;
        FontStyle style;
    } cases[] = {{"WWWWWWWW", "default", 24, FontStyle::Normal},
                 {"Ready <b>set</b> go", "DejaVu Sans", 17, FontStyle::Normal},
                 {"Größe", "default", 20, FontStyle::BoldAndItalic},
                 {"Патроны", "Noto Sans", 13, FontStyle::Italic},
                 {"مرحبا بالعالم", "default", 22, FontStyle::Normal},
                 {"안녕하세요 ゲーム開始", "default", 19, FontStyle::Bold},
                 {"two\nlines", "default", 15, FontStyle::Normal}};
    for (const Case& c : cases) {
        ash::Text t;
        t.text = c.text;
        t.font = c.font;
        t.fontSize = c.size;
        t.fontStyle = c.style;
        // Measured once, without a pixel scale, and then compared with the layout at each scale
        // below.
        Vec2 measured = t.preferredSize();
        for (float scale : {1.f, 1.37f, 2.f, 3.3f}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(scale));
            TextLayoutParams p = t.layoutParams({0, 0});
            // The box passed in is 0 by 0, so wrapping has to be off for the text to keep its
            // natural width.
            p.wrap = false;
            p.pixelScale = scale;
            TextLayout l = Text().Layout(t.styleRuns(), p);
            // Compared exactly: the pixel scale must not change the size even by a fraction, or
            // boxes and drawn text would drift apart.
            EXPECT_EQ(l.size, measured);
            ASSERT_FALSE(l.glyphs.empty());
            // Ink may stand a pixel or so past the pen (antialiasing, slanted strokes), no more.
            float bleed =
                2 / scale +
                (c.style == FontStyle::Italic || c.style == FontStyle::BoldAndItalic ? 0.25f * c.size : 0.f);
            // For the 20-unit bold italic case at scale 2 the allowance is 2 / 2 + 0.25 * 20 = 6
            // units, while upright text at that scale gets 1.
            float inkMin = 1e9f, inkMax = -1e9f;
            for (const TextGlyph& g : l.glyphs) {
                inkMin = std::min(inkMin, g.min.x);
                inkMax = std::max(inkMax, g.max.x);
                EXPECT_GE(g.max.y, -measured.y - bleed);
                EXPECT_LE(g.min.y, bleed);
            }
            EXPECT_GE(inkMin, -bleed);
            EXPECT_LE(inkMax, measured.x + bleed);
            // The limits above would also hold for glyphs bunched together in the middle, so the
            // ink must span at least 80 percent of the width.
            EXPECT_GE(inkMax - inkMin, measured.x * 0.8f) << "the glyphs fill the measured width";
        }
    }
}

TEST(TextSystemTest, AGlyphTooLargeForTheAtlasIsLeftOutWithoutEmptyingIt) {
    // Puts glyphs into the atlas first, so there is something to lose, and then notes its
    // generation.
    Text().Layout(One("keep"), {});
    uint64_t generation = Text().atlasGeneration();
    TextLayoutParams p;
    p.pixelScale = 4;
    // 1000 units at 4 pixels each ask for letters at a size of 4000 pixels.
    TextLayout huge = Text().Layout(One("W", 1000), p);
    EXPECT_TRUE(huge.glyphs.empty());
    // An unchanged generation shows that the atlas was not started afresh to make room, so glyphs
    // placed earlier keep their places.
    EXPECT_EQ(Text().atlasGeneration(), generation);
    EXPECT_TRUE(Log::Contains("is too large to draw"));
}

class TextOnScreenTest : public test::SdlTest {};

// Labels in a row that sizes itself from their measurements, drawn at a scale that is not a whole
// number of pixels: no label's ink leaves its own box, and none is wrapped away.
TEST_F(TextOnScreenTest, ARowSizedFromItsLabelsHoldsTheirInk) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->scaleFactor = 1.37f;
    GameObject* row = GameObject::Create("Row", canvas);
    auto* rt = row->AddComponent<RectTransform>();
    // With anchors and pivot in the corner, the position below is measured from the canvas's
    // bottom-left corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {6, 60};
    auto* lg = row->AddComponent<HorizontalLayoutGroup>();
    lg->childControlWidth = lg->childControlHeight = true;
    lg->spacing = 6;
    auto* fit = row->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    struct Label {
        const char* text;
        // Each label has one pure colour channel, and its index in this array is also the index of
        // that channel; the pixel search below depends on this order.
        Color color;
    } labels[] = {{"WWW wm", Color(1, 0, 0, 1)}, {"Ready", Color(0, 1, 0, 1)}, {"جاهز", Color(0, 0, 1, 1)}};
    std::vector<RectTransform*> boxes;
    for (const Label& l : labels) {
        GameObject* g = GameObject::Create(l.text, row);
        boxes.push_back(g->AddComponent<RectTransform>());
        auto* t = g->AddComponent<ash::Text>();
        t->text = l.text;
        t->fontSize = 20;
        t->color = l.color;
    }
    // The labels' boxes come from their text measurements, so the layout runs before the frame is
    // drawn.
    EventSystem::RunLayout();
    Draw();
    const float scale = 1.37f;
    for (size_t i = 0; i < boxes.size(); ++i) {
        // The box is in canvas units and the frame in pixels, hence the factor below: a left edge
        // at 6 units lies at 8.22 pixels, so x0 is 7.
        Rect r = boxes[i]->canvasRect();
        SCOPED_TRACE(labels[i].text);
        // The label's pixels, one pixel of antialiasing around them allowed.
        int x0 = int(std::floor(r.x * scale)) - 1, x1 = int(std::ceil((r.x + r.width) * scale)) + 1;
        int y0 = int(std::floor(r.y * scale)) - 1, y1 = int(std::ceil((r.y + r.height) * scale)) + 1;
        int inside = 0, outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Boxes count y from the bottom and At counts it from the top, so y = 0 reads row
                // 239 of 240.
                Rgb p = At(x, height - 1 - y);
                int channel[3] = {p.r, p.g, p.b};
                // The stronger of the two channels that do not belong to this label; for i = 2
                // those are 0 and 1.
                int other = std::max({channel[(i + 1) % 3], channel[(i + 2) % 3]});
                // Keeps only pixels clearly in this label's colour. Background, other labels and
                // the faintest antialiased edges are passed over.
                if (channel[i] < 96 || other > 32) continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
            }
        EXPECT_GT(inside, 40) << "the label drew";
        EXPECT_EQ(outside, 0) << "ink outside the box the layout gave it";
        // A second line would be drawn below the box.
        EXPECT_EQ(TextShaper::Shared()
                      .Shape(boxes[i]->GetComponent<ash::Text>()->styleRuns(),
                             boxes[i]->GetComponent<ash::Text>()->layoutParams({r.width, r.height}))
                      ->lines,
                  1);
    }
}

}  // namespace
}  // namespace ash::sdl
