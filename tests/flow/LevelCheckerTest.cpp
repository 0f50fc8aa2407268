// The level checker builds a level as the game does and names what a player would meet.
#include "flow/LevelChecker.h"

#include "LevelPlan.h"
#include "editor/LevelFile.h"
#include "platform/core/Files.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class LevelCheckerTest : public EngineTest {};

// One line per finding, so the joined text can be printed when an expectation fails.
std::string Found(const std::vector<LevelFinding>& findings) {
    std::string all;
    for (const auto& f : findings) all += f.Describe() + "\n";
    return all;
}

TEST_F(LevelCheckerTest, EveryShippedLevelIsSound) {
    auto scenes = LevelChecker::LevelScenes();
    // An empty list would let the loop below pass without checking a single level.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        std::string error;
        // The two results are judged separately: error tells that the scene could not be checked
        // at all, findings what is wrong inside it.
        auto findings = LevelChecker::CheckScene(scene, error);
        EXPECT_TRUE(error.empty()) << scene << ": " << error;
        EXPECT_TRUE(findings.empty()) << scene << ":\n" << Found(findings);
    }
}

TEST_F(LevelCheckerTest, EachFaultOfABrokenLevelIsNamedWithItsRecord) {
    level::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(
        levelgen::Build(files::ReadAll(FixtureDir("levels") + "/broken.plan").value_or(""), doc, error))
        << error;
    // The built document is saved first because CheckFile takes a path, so saving and reading back
    // are part of what is tested.
    const std::string file = dataDir + "/broken.dl";
    ASSERT_TRUE(level::Save(doc, file, &error)) << error;
    auto findings = LevelChecker::CheckFile(file, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::string all = Found(findings);
    // Pairs the quoted name of a record with a piece of the message expected for it.
    struct Expect {
        const char* record;
        const char* says;
    } expected[] = {
        {"\"NoSuchPiece\"", "no template of that name"},
        {"\"Portal\"", "\"Nowhere\" names no object"},
        {"\"EndLevelTrigger\"", "cannot be walked to from the start"},
        {"\"CardGreen\"", "green card can only be reached through the door it opens"},
        {"\"Biter\"", "stands off the walkable floor"},
        {"\"Health\"", "is inside \"Box\""},
    };
    // Both texts must occur in the same finding. A right message on the wrong record does not
    // count, and neither does a right record with another complaint. Further findings are allowed,
    // and their order does not matter.
    for (const Expect& e : expected) {
        bool seen = false;
        for (const auto& f : findings) {
            std::string line = f.Describe();
            seen =
                seen || (line.find(e.record) != std::string::npos && line.find(e.says) != std::string::npos);
        }
        EXPECT_TRUE(seen) << e.record << " " << e.says << " missing from:\n" << all;
    }
    // Every finding but the level-wide ones names a record with its place in the file.
    for (const auto& f : findings) EXPECT_GT(f.record, 0) << f.Describe();
}

TEST_F(LevelCheckerTest, WhatOpensByItselfDoesNotHideACard) {
    level::LevelDocument doc;
    std::string error;
    ASSERT_TRUE(
        levelgen::Build(files::ReadAll(FixtureDir("levels") + "/gated.plan").value_or(""), doc, error))
        << error;
    const std::string file = dataDir + "/gated.dl";
    ASSERT_TRUE(level::Save(doc, file, &error)) << error;
    auto findings = LevelChecker::CheckFile(file, error);
    ASSERT_TRUE(error.empty()) << error;
    // The counterpart to the broken level: the card check must raise no complaint here, and
    // neither may any other.
    EXPECT_TRUE(findings.empty()) << Found(findings);
}

TEST_F(LevelCheckerTest, AFileThatIsNotALevelIsAnErrorNotAFinding) {
    const std::string file = dataDir + "/junk.dl";
    // The text breaks off inside a tag, before the attribute has a value, so it is not well-formed
    // XML.
    ASSERT_TRUE(files::WriteAtomic(file, "<Level><EnvironmentObject ObjName="));
    std::string error;
    auto findings = LevelChecker::CheckFile(file, error);
    // An empty list alone looks the same as a sound level, so a caller has to look at error before
    // trusting it.
    EXPECT_TRUE(findings.empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ash::test
