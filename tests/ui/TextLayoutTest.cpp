// Text measured headless with the real fonts, the same layout the window draws.
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontSet.h"
#include "platform/ui/Layout.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>

namespace ash::test {
namespace {

// Goes through a Text component, so tags in the string are parsed and the size and style are
// applied the way a label applies them. No box is given, so the result is the size the text would
// like to have.
Vec2 Measure(const std::string& text, int size = 20, FontStyle style = FontStyle::Normal) {
    Text t;
    t.text = text;
    t.fontSize = size;
    t.fontStyle = style;
    return t.preferredSize();
}

// Skips Text and hands the shaper one run with the string as it stands. The size is a float here,
// which lets a test pass a NaN that the integer fontSize could not carry.
std::vector<TextStyleRun> Runs(const std::string& s, float size = 20) {
    TextStyleRun r;
    r.text = s;
    r.size = size;
    return {r};
}

TEST(TextMeasureTest, SizesComeFromTheGlyphsNotFromACharacterCount) {
    // Without fonts the shaper gives every character half an em, so both eight-letter strings
    // below would measure 80 at size 20 and the comparisons would fail for the wrong reason.
    ASSERT_TRUE(TextShaper::Shared().fonts().ok()) << TextShaper::Shared().fonts().error();
    Vec2 narrow = Measure("iiiiiiii"), wide = Measure("WWWWWWWW");
    EXPECT_GT(wide.x, narrow.x * 2.5f);
    EXPECT_NEAR(Measure("WWWWWWWW", 40).x, wide.x * 2, 1e-3f) << "widths scale with the size";
    EXPECT_GT(Measure("Menu", 20, FontStyle::Bold).x, Measure("Menu").x);
    EXPECT_GT(Measure("<b>Menu</b>").x, Measure("Menu").x);
    EXPECT_FLOAT_EQ(Measure("<color=red>Menu</color>").x, Measure("Menu").x) << "colour is not layout";
    // The size 20 run does not add to the height or average with the other run: the mixed line is
    // as high as a line of size 40 alone.
    EXPECT_NEAR(Measure("Menu <size=40>Go</size>").y, Measure("Go", 40).y, 1e-3f)
        << "the tallest run sets the line";
    EXPECT_NEAR(Measure("one\ntwo").y, Measure("one").y * 2, 1e-3f);
    EXPECT_FLOAT_EQ(Measure("").x, 0);
    EXPECT_FLOAT_EQ(Measure("").y, Measure("Menu").y) << "an empty label keeps its line height";
}

TEST(TextMeasureTest, SizesOutOfRangeAreLoggedAndClamped) {
    // The log memory is shared by the tests, so it is emptied first; a message left by an earlier
    // one could otherwise satisfy Contains.
    Log::ClearMemory();
    // Compares width and height together: the clamped request must measure exactly like one made
    // at 1000.
    EXPECT_EQ(Measure("Menu", 1'000'000'000), Measure("Menu", 1000));
    EXPECT_EQ(Measure("Menu", -20).x, 0);
    auto shaped = TextShaper::Shared().Shape(Runs("Menu", std::nanf("")), {});
    EXPECT_EQ(shaped->size.x, 0);
    EXPECT_TRUE(Log::Contains("font size 1000000000 is out of range, 1000 is used"));
    EXPECT_TRUE(Log::Contains("font size nan is out of range"));
}

// Every text of the game's language table, in its thirteen languages and their scripts.
TEST(TextMeasureTest, EveryTextOfTheLanguageTableShapesWithoutMissingGlyphs) {
    std::ifstream in(AssetsDir() + "/localization/texts.json");
    ASSERT_TRUE(in) << AssetsDir();
    nlohmann::json table = nlohmann::json::parse(in);
    std::set<std::string> languages;
    for (const auto& record : table.at("records"))
        for (const auto& [language, text] : record.at("texts").items()) {
            std::string s = text.get<std::string>();
            // Skipped before the language is recorded, since an empty text has zero width and
            // would fail the check below. A language is therefore counted only when it has at
            // least one text that was shaped.
            if (s.empty()) continue;
            auto shaped = TextShaper::Shared().Shape(Runs(s), {});
            EXPECT_EQ(shaped->missing, 0) << language << ": " << s;
            EXPECT_GT(shaped->size.x, 0) << language << ": " << s;
            languages.insert(language);
        }
    // Guards the loop itself: with an empty record list or a language without texts, the checks
    // above would pass with nothing looked at.
    EXPECT_EQ(languages.size(), 13u);
}

TEST(TextMeasureTest, RightToLeftTextReadsFromTheRight) {
    // An Arabic word then a Latin one: the Arabic run starts at the right, the Latin word is left of it.
    std::vector<TextStyleRun> runs = Runs("مرحبا ");
    // The runs go in reading order, so a glyph with run 0 is Arabic, or the space after it, and
    // one with run 1 is Latin.
    runs.push_back(Runs("abc")[0]);
    auto shaped = TextShaper::Shared().Shape(runs, {});
    // Both start far outside the line so that the first glyph replaces them. They end as the left
    // edge of the Arabic run and the right edge of the Latin one; if either run gave no glyphs,
    // the comparison would pass on the start values.
    float arabicMin = 1e9f, latinMax = -1e9f;
    for (const ShapedGlyph& g : shaped->glyphs) {
        if (g.run == 0)
            arabicMin = std::min(arabicMin, g.pen.x);
        else
            latinMax = std::max(latinMax, g.pen.x + g.advance);
    }
    EXPECT_LE(latinMax, arabicMin + 1e-3f);
    // Lam and alef join into one glyph.
    EXPECT_EQ(TextShaper::Shared().Shape(Runs("لا"), {})->glyphs.size(), 1u);
}

TEST(TextMeasureTest, ABoxAsWideAsTheTextKeepsItOnOneLine) {
    const std::string s = "Pick up the ammunition box";
    auto one = TextShaper::Shared().Shape(Runs(s), {});
    ASSERT_EQ(one->lines, 1);
    EXPECT_EQ(TextShaper::Shared().Shape(Runs(s), {}), one) << "the same request is answered from the cache";
    TextLayoutParams p;
    // The exact width, one a millionth smaller and the next float below it. A box that went
    // through layout arithmetic can lose that much to rounding, and the last word must not wrap
    // for it.
    for (float w : {one->size.x, one->size.x * (1 - 1e-6f), std::nextafter(one->size.x, 0.f)}) {
        p.width = w;
        EXPECT_EQ(TextShaper::Shared().Shape(Runs(s), p)->lines, 1) << "box " << w;
    }
    // A whole unit is more than the rounding allowance, so the line breaks.
    p.width = one->size.x - 1;
    EXPECT_EQ(TextShaper::Shared().Shape(Runs(s), p)->lines, 2);
}

TEST(TextMeasureTest, WithoutFontsTextIsStillLaidOutAndTheLogSaysWhy) {
    Log::ClearMemory();
    FontSources none;
    none.fontconfig = false;
    none.files = {"/nonexistent/font.ttf"};
    // A shaper of its own, which takes over the font set. The shared one keeps its real fonts for
    // the other tests.
    TextShaper shaper(std::make_unique<FontSet>(none));
    EXPECT_FALSE(shaper.fonts().ok());
    EXPECT_TRUE(Log::Contains("no usable font found"));
    auto shaped = shaper.Shape(Runs("Hello world", 20), {});
    // Eleven characters with the space, each half of 20, make 110.
    EXPECT_FLOAT_EQ(shaped->size.x, 11 * 10) << "half an em a character";
    EXPECT_NEAR(shaped->size.y, 20 * 1.15f, 1e-3f);
    // Ten and not eleven: the space takes up width but is not counted as missing.
    EXPECT_EQ(shaped->missing, 10);
    TextLayoutParams p;
    // At 10 a character, "Hello " fills the 60 exactly and "world" needs 50 more, so it moves to a
    // second line.
    p.width = 60;
    EXPECT_EQ(shaper.Shape(Runs("Hello world", 20), p)->lines, 2) << "it still wraps";
}

TEST(TextMeasureTest, WhatNoFontCanDrawIsLoggedOnceAndTheTextStillLaysOut) {
    Log::ClearMemory();
    FontSet fonts;
    ASSERT_TRUE(fonts.ok());
    // An unknown family falls back to the same chain as the default one.
    EXPECT_EQ(fonts.Chain("No Such Family", false, false), fonts.Chain("default", false, false));
    // The same family with another flag is a different request, yet the count below stays at one:
    // the message is given once for the name.
    fonts.Chain("No Such Family", true, false);
    EXPECT_EQ(Log::Count("font family 'No Such Family' is not installed"), 1u);

    // A private-use character no font has: counted, logged once, and the rest still measured.
    TextShaper shaper(std::make_unique<FontSet>());
    const std::string unknown = "\xF4\x8F\xBF\xBD";  // U+10FFFD
    auto shaped = shaper.Shape(Runs("ab" + unknown + "cd"), {});
    EXPECT_EQ(shaped->missing, 1);
    // A lower bound only, since the width given to the unknown character is not fixed here. It
    // shows that the letters on both sides of it were still measured.
    EXPECT_GT(shaped->size.x, shaper.Shape(Runs("abcd"), {})->size.x * 0.9f);
    // A text not shaped before, so the cache cannot be what keeps the message count at one.
    shaper.Shape(Runs(unknown + unknown), {});
    EXPECT_EQ(Log::Count("no installed font draws U+10FFFD"), 1u);
}

class TextLayoutGroupTest : public UiTest {};

// Labels in a row sized from their own measurements: each label's box holds its whole text on one line
// as the window lays it out, and the row holds the labels.
TEST_F(TextLayoutGroupTest, AGroupSizedFromItsTextsHoldsTheDrawnText) {
    GameObject* canvas = MakeCanvas();
    GameObject* row = MakeRect(canvas, "Row", {400, 300}, {10, 10});
    auto* lg = row->AddComponent<HorizontalLayoutGroup>();
    // The group sets the children's sizes from their preferred ones, which replaces the 1 by 1
    // boxes the labels are made with.
    lg->childControlWidth = lg->childControlHeight = true;
    lg->spacing = 3;
    lg->padding = {4, 4, 2, 2};
    auto* fit = row->AddComponent<ContentSizeFitter>();
    // The row in turn takes the size of its content: the label widths, five gaps of 3 and the
    // padding.
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    struct Label {
        const char* text;
        int size;
        FontStyle style;
    } labels[] = {{"WWWWWWWW", 24, FontStyle::Normal},
                  {"<b>Mission</b> <color=#FF0000>failed</color>", 18, FontStyle::Normal},
                  {"Größe", 20, FontStyle::BoldAndItalic},
                  {"مرحبا بالعالم", 22, FontStyle::Normal},
                  {"ゲーム開始", 20, FontStyle::Normal},
                  {"Патроны <size=30>30</size>", 16, FontStyle::Italic}};
    std::vector<Text*> texts;
    for (const Label& l : labels) {
        GameObject* g = MakeRect<Text>(row, l.text, {0, 0}, {1, 1});
        Text* t = g->GetComponent<Text>();
        t->text = l.text;
        t->fontSize = l.size;
        t->fontStyle = l.style;
        t->alignment = TextAnchor::MiddleCenter;
        texts.push_back(t);
    }
    // Runs after all texts, sizes and styles are set, because the boxes are measured from them.
    EventSystem::RunLayout();
    Rect rowRect = row->GetComponent<RectTransform>()->canvasRect();
    for (Text* t : texts) {
        Rect box = t->rectTransform()->canvasRect();
        SCOPED_TRACE(t->text);
        EXPECT_GE(box.x, rowRect.x - 1e-3f);
        EXPECT_LE(box.x + box.width, rowRect.x + rowRect.width + 1e-3f);
        // Shapes again with the box the layout gave, as drawing would. A box that came out
        // narrower than its measurement would show up here as a second line.
        auto drawn = TextShaper::Shared().Shape(t->styleRuns(), t->layoutParams({box.width, box.height}));
        EXPECT_EQ(drawn->lines, 1);
        EXPECT_LE(drawn->size.y, box.height + 1e-3f);
        for (const ShapedGlyph& g : drawn->glyphs) {
            // Pen positions are relative to the box, so the valid range is 0 to its width, with a
            // small allowance for rounding.
            EXPECT_GE(g.pen.x, -1e-3f);
            EXPECT_LE(g.pen.x + g.advance, box.width + 1e-3f);
        }
    }
}

}  // namespace
}  // namespace ash::test
