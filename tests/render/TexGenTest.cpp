// The surface textures are made by tools/texgen from their descriptions.
#include "TexGen.h"

#include "platform/core/Files.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace ash::texgen {
namespace {

// Every description is rendered afresh and compared with the two pictures stored beside it, so a
// changed description or generator shows up until the pictures are rebuilt.
TEST(TexGenTest, CommittedSurfacesMatchTheirDescriptions) {
    const std::string dir = test::AssetsDir() + "/textures/surfaces";
    auto list = files::List(dir, "*.json", false);
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(list.empty());
    for (const std::string& json : list) {
        std::string error;
        // Exceptions are off in this parse: an unreadable or malformed file reaches Render as a
        // discarded value, and the size check below reports it with the file's name.
        Surface s = Render(nlohmann::json::parse(files::ReadAll(json).value_or(""), nullptr, false), error);
        ASSERT_GT(s.size, 0) << json << ": " << error;
        // Drops the five characters of ".json", so "a/wall.json" leads to "a/wall.png" and
        // "a/wall_n.png".
        std::string stem = json.substr(0, json.size() - 5);
        for (auto [suffix, made] : {std::pair{".png", &s.color}, std::pair{"_n.png", &s.normal}}) {
            int w = 0, h = 0;
            std::vector<uint8_t> stored = DecodePng(files::ReadAll(stem + suffix).value_or(""), w, h);
            // This has to stop the test on a mismatch, because the loop below indexes the rendered
            // bytes by the stored picture's length.
            ASSERT_TRUE(w == s.size && h == s.size && stored.size() == made->size())
                << stem << suffix << " is missing or stale: run the 'textures' build target";
            int worst = 0;
            // Both bytes are widened to int so that the difference can go negative before abs. The
            // largest difference over all channels counts, and up to 2 is accepted.
            for (size_t i = 0; i < stored.size(); ++i)
                worst = std::max(worst, std::abs(int{(*made)[i]} - int{stored[i]}));
            EXPECT_LE(worst, 2) << stem << suffix << " is stale: run the 'textures' build target";
        }
    }
}

TEST(TexGenTest, HeightShapesTheNormalsAndPatternsTile) {
    // One rivet in the middle of a single panel: its dome's normals lean away from its centre.
    std::string err;
    Surface s = Render(nlohmann::json::parse(R"({"size": 64, "base": "#808080", "layers": [
        {"type": "rivets", "cols": 1, "rows": 1, "spacing": 1, "inset": 0.5, "radius": 0.1, "height": 2,
         "color": "#FFFFFF"}]})"),
                       err);
    ASSERT_EQ(s.size, 64) << err;
    // Pixels lie row by row with three bytes each: x 36, y 32, channel 0 is byte (32 * 64 + 36) *
    // 3 = 6252.
    auto normal = [&](int x, int y, int k) {
        return int{
            s.normal[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 3 + static_cast<size_t>(k)]};
    };
    // Reads the first channel only, which is enough because the base and the rivet are both greys.
    auto color = [&](int x, int y) {
        return int{s.color[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 3]};
    };
    EXPECT_EQ(color(32, 32), 255) << "the rivet's colour at its centre";
    EXPECT_EQ(color(2, 2), 128) << "the base elsewhere";
    // A byte near 128 means no lean, so the limits 150 and 106 ask for a clear tilt of 22 steps
    // either way.
    EXPECT_GT(normal(36, 32, 0), 150) << "right of the centre the normal leans right";
    EXPECT_LT(normal(27, 32, 0), 106) << "and left of it, left";
    EXPECT_GT(normal(32, 27, 1), 150) << "above it (rows run down, v up), up";
    EXPECT_LT(normal(32, 36, 1), 106);
    EXPECT_EQ(normal(2, 2, 2), 255) << "flat ground faces straight out";

    // Noise wraps: the left and right columns continue each other as neighbours inside do.
    Surface n = Render(nlohmann::json::parse(R"({"size": 64, "layers": [
        {"type": "noise", "color": "#FFFFFF", "amount": 1, "scale": 4, "octaves": 3}]})"),
                       err);
    ASSERT_EQ(n.size, 64) << err;
    int across = 0, inside = 0;
    for (size_t y = 0; y < 64; ++y) {
        auto at = [&](size_t x) { return int{n.color[(y * 64 + x) * 3]}; };
        // Columns 63 and 0 touch when the picture repeats. Their largest step may exceed that of
        // the inner neighbours 31 and 32 by no more than 3.
        across = std::max(across, std::abs(at(63) - at(0)));
        inside = std::max(inside, std::abs(at(31) - at(32)));
    }
    EXPECT_LE(across, inside + 3);
}

TEST(TexGenTest, BadDescriptionsAreRefusedWithAReason) {
    // The reason is a fragment that the error text has to contain, not the whole message.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"([1, 2])", "not a JSON object"},
        {R"({"size": 256})", "no layers"},
        {R"({"size": 100, "layers": []})", "power of two"},
        {R"({"size": 64, "shine": 1, "layers": []})", "unknown key 'shine'"},
        {R"({"layers": [{"type": "marble"}]})", "layer 0: unknown type 'marble'"},
        {R"({"layers": [{"type": "panels", "cols": 0}]})", "'cols' must be a whole number"},
        {R"({"layers": [{"type": "noise"}, {"type": "stripes", "color": "red"}]})",
         "layer 1 (stripes): 'color'"},
        {R"({"layers": [{"type": "grating", "slots": 4}]})", "layer 0 (grating): unknown key 'slots'"}};
    for (auto& c : cases) {
        std::string err;
        // This parse throws on malformed text, so each case must be valid JSON that only Render
        // refuses.
        EXPECT_EQ(Render(nlohmann::json::parse(c.json), err).size, 0) << c.json;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.json << " -> " << err;
    }
}

}  // namespace
}  // namespace ash::texgen
