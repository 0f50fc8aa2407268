#include "platform/sdl/TextSystem.h"

#include <gtest/gtest.h>

namespace ash::sdl {
namespace {

TextSystem& Text() {
    static TextSystem t;
    return t;
}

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
        size_t minGlyphs;
    } cases[] = {{"English", "Shoot", 5}, {"Russian", "Патроны", 7},     {"Korean", "안녕하세요", 5},
                 {"Arabic", "مرحبا", 4},  {"Japanese", "ゲーム開始", 5}, {"Chinese", "开始游戏", 4},
                 {"German", "Größe", 5},  {"Turkish", "Başla", 5}};
    for (auto& c : cases) {
        TextLayout l = Text().Layout(One(c.text), {});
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
    EXPECT_EQ(Text().Layout(One("ل ا"), {}).glyphs.size(), 2u);

    // An Arabic sentence with a Latin word: the Arabic (red) starts at the right, the Latin word
    // (green) ends up on its left.
    std::vector<TextStyleRun> runs(2);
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
    EXPECT_LT(greenMax, redMin + 1);
}

TEST(TextSystemTest, WrapsAtSpacesAlignsAndStacksLines) {
    TextLayoutParams p;
    p.width = 120;
    p.height = 200;
    TextLayout wide = Text().Layout(One("Pick up the ammunition box", 20), {});
    EXPECT_EQ(wide.lines, 1);
    TextLayout wrapped = Text().Layout(One("Pick up the ammunition box", 20), p);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.x, 120.5f);
    EXPECT_GT(wrapped.size.y, wide.size.y * 1.9f);
    EXPECT_EQ(Text().Layout(One("one\ntwo\n\nfour", 20), {}).lines, 4);

    // Right and centre alignment move the line within the box; bottom alignment moves it down.
    p.width = 300;
    float left = Text().Layout(One("Menu", 20), p).glyphs.front().min.x;
    p.hAlign = 2;
    p.vAlign = 2;
    TextLayout right = Text().Layout(One("Menu", 20), p);
    EXPECT_GT(right.glyphs.front().min.x, left + 150);
    EXPECT_LT(right.glyphs.front().min.y, -150) << "bottom of a 200-unit box";

    // Drawn at twice the pixels, the layout keeps its size in layout units.
    TextLayoutParams hi;
    hi.pixelScale = 2;
    EXPECT_NEAR(Text().Layout(One("Menu", 20), hi).size.x, Text().Layout(One("Menu", 20), {}).size.x, 2);
}

TEST(TextSystemTest, MalformedUtf8DoesNotBreakLayout) {
    TextLayout l = Text().Layout(One(std::string("ok\xC3", 3) + "\xFF" + "ok"), {});
    EXPECT_GE(l.glyphs.size(), 4u);
}

}  // namespace
}  // namespace ash::sdl
