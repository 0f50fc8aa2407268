/*
 * Draws interface graphics into a hidden window and judges them by the pixels read back. Each test
 * builds objects under a canvas with Make, calls Draw to step the engine and fetch the frame, then
 * samples single pixels or counts matching ones in a rectangle. Positions are given from the
 * bottom-left corner while the frame is read from the top, so lookups flip y. The canvas belongs
 * to the running engine, so a test that restarts the engine must create it again.
 */
#include "SdlTestSupport.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>

namespace ash::sdl::test {
namespace {

class UiRenderTest : public SdlTest {
  protected:
    GameObject* canvas = nullptr;
    void SetUp() override {
        SdlTest::SetUp();
        // GTEST_SKIP in the base class only leaves the base SetUp, so this one has to stop by
        // itself when there is no window.
        if (IsSkipped()) return;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A rectangle by its bottom-left corner and size, in pixels from the bottom-left of the window.
    template <class G>
    G* Make(const char* name, Vec2 min, Vec2 size, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent ? parent : canvas);
        auto* rt = g->AddComponent<RectTransform>();
        // Both anchors in one corner turn sizeDelta into the plain size and anchoredPosition into
        // the offset from the parent's corner.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return g->AddComponent<G>();
    }
    // Pixels in a window rectangle (bottom-left origin) matching a predicate.
    template <class F>
    int Count(Vec2 min, Vec2 size, F f) const {
        // The lower edges are included and the upper ones are not, so a size of {90, 30} looks at
        // exactly 2700 pixels. Each match of the predicate adds one.
        int n = 0;
        for (int y = int(min.y); y < int(min.y + size.y); ++y)
            for (int x = int(min.x); x < int(min.x + size.x); ++x) n += f(At(x, height - 1 - y));
        return n;
    }
    static bool Bright(const Rgb& p) { return p.r > 128 && p.g > 128 && p.b > 128; }
    static bool Red(const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
};

TEST_F(UiRenderTest, LabelsInEveryScriptProduceGlyphs) {
    struct Case {
        const char* language;
        const char* text;
    } cases[] = {{"Latin", "Ready"}, {"Cyrillic", "Готово"}, {"Korean", "준비"}, {"Arabic", "جاهز"}};
    int row = 0;
    for (auto& c : cases) {
        // The labels stack upwards at y = 10, 65, 120 and 175, each 50 high, so the last ends at
        // 225 inside the 240-pixel window.
        Text* t = Make<Text>(c.language, {10, 10 + 55.f * row++}, {200, 50});
        t->text = c.text;
        t->fontSize = 32;
    }
    Draw();
    row = 0;
    for (auto& c : cases) {
        int lit = Count({10, 10 + 55.f * row++}, {200, 50}, Bright);
        EXPECT_GT(lit, 60) << c.language << " label drew no glyphs";
    }
    // The labels end at x = 210, so the strip from 220 to the right edge must stay dark over the
    // full height.
    EXPECT_EQ(Count({220, 0}, {100, 240}, Bright), 0) << "nothing drawn outside the labels";
    // One glyph for each letter or syllable, except that the four-letter Arabic word needs only
    // three, as joining may merge some.
    EXPECT_GE(backend->ui().glyphsDrawn(), 5 + 6 + 2 + 3);
    // Naming a file in this variable saves the frame for viewing; it has no part in whether the
    // test passes.
    if (const char* out = std::getenv("ASH_UI_TEST_PNG")) {
        std::string err;
        backend->Screenshot(out, err);
    }
}

TEST_F(UiRenderTest, FillAmountsGroupAlphaAndOrder) {
    Image* bar = Make<Image>("Bar", {0, 0}, {200, 40});
    bar->color = Color(1, 0, 0, 1);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // Half of 200 pixels leaves the bar red from x = 0 to 100 and empty beyond.
    bar->SetFillAmount(0.5f);

    Image* dial = Make<Image>("Dial", {0, 100}, {100, 100});
    dial->color = Color(1, 0, 0, 1);
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 2;  // top
    dial->fillClockwise = true;
    dial->SetFillAmount(0.25f);

    // A half-transparent group over black gives half the colour.
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto* prt = panel->AddComponent<RectTransform>();
    // Stretched over the whole canvas with no size change, so positions inside the panel still
    // count from the window's corner.
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    prt->sizeDelta = {0, 0};
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Make<Image>("Faded", {220, 100}, {50, 50}, panel)->color = Color(1, 1, 1, 1);

    // An outline shows just outside its graphic's edges.
    Image* boxed = Make<Image>("Boxed", {150, 150}, {40, 40});
    boxed->color = Color(1, 1, 1, 1);
    auto* outline = boxed->gameObject().AddComponent<Outline>();
    outline->effectColor = Color(0, 1, 0, 1);
    // The graphic starts at x = 150, so the outline reaches 3 pixels further left, to 147. The
    // checks below look at 148, inside it, and at 140, well clear of it.
    outline->effectDistance = {3, -3};

    // Later siblings draw over earlier ones.
    Make<Image>("Under", {220, 0}, {50, 50})->color = Color(0, 0, 1, 1);
    Make<Image>("Over", {220, 0}, {50, 50})->color = Color(0, 1, 0, 1);
    Draw();

    // Up to 90 * 30 = 2700 pixels can match. The rectangle stays 5 pixels away from the edges,
    // where blending could change the colour.
    EXPECT_GT(Count({5, 5}, {90, 30}, Red), 2500);
    EXPECT_EQ(Count({105, 5}, {90, 30}, Red), 0);
    // A quarter turn clockwise from the top fills the top-right quarter only.
    EXPECT_GT(Count({55, 155}, {40, 40}, Red), 1500);
    // The top-left and bottom-left quarters stay empty.
    EXPECT_EQ(Count({5, 155}, {40, 40}, Red), 0);
    EXPECT_EQ(Count({55, 105}, {40, 40}, Red), 0);
    Rgb around = At(148, height - 1 - 170), clear = At(140, height - 1 - 170);
    EXPECT_GT(around.g, 200);
    EXPECT_LT(around.r, 40);
    EXPECT_LT(clear.g, 10);
    EXPECT_TRUE(Bright(At(170, height - 1 - 170))) << "the graphic itself over its outline";
    Rgb faded = At(245, height - 1 - 125);
    // White at half alpha over black is 255 * 0.5, about 128.
    EXPECT_NEAR(faded.r, 128, 6);
    Rgb top = At(245, height - 1 - 25);
    EXPECT_GT(top.g, 200);
    EXPECT_LT(top.b, 30);
}

TEST_F(UiRenderTest, PicturesFromFilesAndSlicedBorders) {
    // An 8 x 8 picture: a 2-pixel red frame around blue, with its border given beside it.
    std::string assets = ash::test::MakeTempDir("ashvale-sprites");
    files::CreateDirectories(assets + "/textures/ui");
    uint8_t px[8 * 8 * 4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Columns and rows 0, 1, 6 and 7 form the frame, which leaves a 4 x 4 blue centre.
            bool frame = x < 2 || y < 2 || x > 5 || y > 5;
            uint8_t* p = px + (y * 8 + x) * 4;
            p[0] = frame ? 255 : 0, p[1] = 0, p[2] = frame ? 0 : 255, p[3] = 255;
        }
    // The last argument is the length of a row in bytes: 8 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png((assets + "/textures/ui/frame.png").c_str(), 8, 8, 4, px, 32));
    files::WriteAtomic(assets + "/textures/ui/frame.json", R"({"border": [2, 2, 2, 2]})");
    // The folder is set before the restart so that the new engine starts with it. The canvas made
    // in SetUp went with the old engine, so another is created before Make needs a parent.
    assetsDir = assets;
    RestartEngine();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Image* simple = Make<Image>("Simple", {0, 0}, {100, 100});
    // The name is relative to the textures folder and has no extension.
    simple->sprite.name = "ui/frame";
    Image* sliced = Make<Image>("Sliced", {150, 0}, {100, 100});
    sliced->sprite.name = "ui/frame";
    sliced->type = ImageType::Sliced;
    Draw();
    // Stretched, the frame is a quarter of the picture wide; sliced, it stays 2 pixels.
    EXPECT_TRUE(Red(At(10, height - 1 - 50)));
    // Ten pixels in from the left, the stretched picture is still in its frame, 2 / 8 * 100 = 25
    // pixels wide, while the sliced one is past its 2-pixel border and shows blue.
    Rgb inside = At(150 + 10, height - 1 - 50);
    EXPECT_GT(inside.b, 200);
    EXPECT_LT(inside.r, 40);
    // The very first column of the sliced picture still belongs to its border.
    EXPECT_TRUE(Red(At(150, height - 1 - 50)));
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace ash::sdl::test
