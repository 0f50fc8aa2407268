// The achievement icons are drawn by tools/icongen from their descriptions.
#include "IconGen.h"

#include "platform/core/Files.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace ash::icongen {
namespace {

// Renders every description again and compares it with the PNG stored beside it, so a description
// changed without rebuilding the icons is noticed, as is an icon file that was edited by hand.
TEST(IconGenTest, CommittedIconsMatchTheirDescriptions) {
    for (const char* folder : {"/textures/achievements", "/textures/ui", "/textures/hud", "/textures/items",
                               "/textures/items/mini"}) {
        SCOPED_TRACE(folder);
        const std::string dir = test::AssetsDir() + folder;
        // Exceptions are switched off in the parser. A missing or malformed file gives a document
        // that is not an object, and the assertion below reports it with the folder's name.
        nlohmann::json doc =
            nlohmann::json::parse(files::ReadAll(dir + "/icons.json").value_or(""), nullptr, false);
        ASSERT_TRUE(doc.is_object() && doc["icons"].is_object());
        const int size = doc.value("size", 128);
        for (auto& [name, description] : doc["icons"].items()) {
            std::string error;
            std::vector<uint8_t> made = Render(description, size, error);
            ASSERT_FALSE(made.empty()) << name << ": " << error;
            int w = 0, h = 0;
            std::vector<uint8_t> stored =
                DecodePng(files::ReadAll(dir + "/" + name + ".png").value_or(""), w, h);
            // Both sizes are compared before the pixels, which keeps the loop below inside the two
            // buffers.
            ASSERT_TRUE(w == size && h == size && stored.size() == made.size())
                << name << ".png is missing or stale: run the 'icons' build target";
            // The measure is the largest difference in any single byte, not an average, so one
            // wrong pixel is enough to fail. A difference of up to 2 out of 255 is accepted.
            int worst = 0;
            for (size_t i = 0; i < made.size(); ++i)
                worst = std::max(worst, std::abs(int{made[i]} - int{stored[i]}));
            EXPECT_LE(worst, 2) << name << ".png is stale: run the 'icons' build target";
        }
    }
}

TEST(IconGenTest, ShapesLandWhereTheDescriptionPutsThem) {
    // A white square on the right half of the badge; its cut-out middle shows the badge again.
    auto d = nlohmann::json::parse(R"({"background": ["#000000", "#000000"], "accent": "#FF0000",
        "layers": [{"color": "#FFFFFF", "shapes": [{"box": [0.4, 0, 0.2, 0.2, 0]}, {"circle": [0.4, 0, 0.08], "cut": true}]}]})");
    std::string err;
    auto px = Render(d, 100, err);
    // Render returns an empty buffer when it refuses a description, so the size is asserted before
    // any pixel is read. Each pixel has four bytes, with alpha last.
    ASSERT_EQ(px.size(), 100u * 100u * 4u) << err;
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 100 + static_cast<size_t>(x)) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0) << "outside the badge is clear";
    EXPECT_EQ(at(50, 50)[0], 0) << "badge centre";
    EXPECT_EQ(at(50, 50)[3], 255);
    // Coordinates run from -1 to 1 around the centre. On 100 pixels, 0.4 lands at 50 + 0.4 * 50 =
    // 70; the square reaches 10 pixels to each side and the hole 4, so 76 is still white while 70
    // lies in the hole.
    EXPECT_EQ(at(76, 50)[0], 255) << "inside the square";
    EXPECT_EQ(at(70, 50)[0], 0) << "the cut-out";
    EXPECT_EQ(at(50, 5)[0], 255) << "the rim";
    // Green is checked as well, because white would pass the test for red alone.
    EXPECT_EQ(at(50, 5)[1], 0);
}

TEST(IconGenTest, ABareGlyphHasNoBadgeBehindIt) {
    auto d = nlohmann::json::parse(
        R"({"badge": false, "layers": [{"color": "#FFFFFF", "shapes": [{"circle": [0.4, 0, 0.2]}]}]})");
    std::string err;
    auto px = Render(d, 100, err);
    ASSERT_EQ(px.size(), 100u * 100u * 4u) << err;
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 100 + static_cast<size_t>(x)) * 4]; };
    // The circle is centred on pixel 70 as above, with a radius of 10 pixels. The points at 30 and
    // at the upper edge would be covered if a badge were drawn.
    EXPECT_EQ(at(70, 50)[0], 255) << "the glyph";
    EXPECT_EQ(at(70, 50)[3], 255);
    EXPECT_EQ(at(30, 50)[3], 0) << "no disc where a badge would be";
    EXPECT_EQ(at(50, 5)[3], 0) << "no rim";
    // The text is cleared so that what is found below comes from the second call.
    err.clear();
    // A number is not taken for false: the badge setting has to be a real boolean.
    EXPECT_TRUE(Render(nlohmann::json::parse(R"({"badge": 0, "layers": []})"), 64, err).empty());
    EXPECT_NE(err.find("badge"), std::string::npos) << err;
}

TEST(IconGenTest, BadDescriptionsAreRefusedWithAReason) {
    // The reason is a part of the expected message, so the wording around it may change. A poly
    // with four numbers, for instance, is just two points and encloses no area.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"accent": "#FFFFFF"})", "background"},
        {R"({"background": ["#000000", "#000000"], "accent": "red"})", "accent"},
        {R"({"background": ["#000000", "#000000"], "accent": "#FFFFFF", "pips": 9})", "pips"},
        {R"({"background": ["#000000", "#000000"], "accent": "#FFFFFF", "layers": [{"color": "#FFFFFF", "shapes": [{"star": [1]}]}]})",
         "expected one of"},
        {R"({"background": ["#000000", "#000000"], "accent": "#FFFFFF", "layers": [{"color": "#FFFFFF", "shapes": [{"poly": [0, 0, 1, 1]}]}]})",
         "wrong number"},
        {R"({"background": ["#000000", "#000000"], "accent": "#FFFFFF", "layers": [{"color": "#FFFFFF", "shapes": []}]})",
         "no shapes"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_TRUE(Render(nlohmann::json::parse(c.json), 64, err).empty()) << c.json;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.json << " -> " << err;
    }
}

}  // namespace
}  // namespace ash::icongen
