// What the game reads is bounded: files above the size limit and files that are not files are refused
// with a line naming them, names from outside never lead out of their folder (.., absolute paths,
// links), a save names only a scene the game has, no document expands entities, and the temporary files
// of an interrupted write are gone at the next start.
#include "reliability/ReliabilitySupport.h"

#include "editor/LevelFile.h"
#include "localization/QARNLocalizatorBD.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "state/SaveFile.h"

#include <sys/stat.h>

#include <fstream>

namespace ash::test {
namespace {

namespace fs = std::filesystem;

class Limits : public SaveFaultTest {
  protected:
    void SetUp() override {
        SaveFaultTest::SetUp();
        StartOn(dataDir);
    }
    std::string Big(const std::string& name) {
        std::string path = dataDir + "/" + name;
        std::ofstream(path) << "<GAME>";
        fs::resize_file(path, files::kMaxReadBytes + 1);  // sparse: nothing is written
        return path;
    }
};

// Each reader of a kind of file, given a file one byte over the limit.
TEST_F(Limits, EveryReaderRefusesAFileAboveTheLimit) {
    ASSERT_TRUE(SaveMarked(1, 40));
    const std::string main = p->SlotPath(1, false);
    fs::rename(Big("big"), main);
    const std::string level = Big("big.dl"), table = Big("texts.json");
    const std::pair<const char*, std::function<bool()>> readers[] = {
        {"save slot", [&] { return p->CheckSaveFileIsNotBroken(1); }},
        {"level file",
         [&] {
             level::LevelDocument doc;
             std::string error;
             return level::Load(level, doc, error);
         }},
        {"language table", [&] { return QARNLocalizatorBD(table).Load(); }},
        {"read as such", [&] { return files::ReadAll(level).has_value(); }},
    };
    for (const auto& [what, read] : readers) {
        Log::ClearMemory();
        EXPECT_FALSE(read()) << what;
        EXPECT_TRUE(Log::Contains("more than the " + std::to_string(files::kMaxReadBytes))) << what;
    }
    EXPECT_EQ(LoadedCredit(1), 40) << "the reserve copy is used instead";
}

TEST_F(Limits, AFifoOrAFolderIsNotReadAsAFile) {
    const std::string fifo = dataDir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, dataDir}) {
        Log::ClearMemory();
        EXPECT_FALSE(files::ReadAll(path).has_value()) << path;  // returns instead of waiting for a writer
        EXPECT_TRUE(Log::Contains("'" + path + "' is not a regular file")) << path;
    }
}

TEST_F(Limits, NamesFromOutsideStayInTheirFolder) {
    const std::string folder = dataDir + "/Levels", outside = MakeTempDir("ashvale-outside");
    fs::create_directories(folder);
    std::ofstream(outside + "/secret.dl") << "<Level/>";
    std::ofstream(folder + "/mine.dl") << "<Level/>";
    fs::create_symlink(outside + "/secret.dl", folder + "/link.dl");
    fs::create_directory_symlink(outside, folder + "/away");
    struct Case {
        std::string name;
        bool inside;
    };
    const Case cases[] = {{"mine.dl", true},     {"missing.dl", true},    {"link.dl", false},
                          {"../mine.dl", false}, {"/etc/passwd", false},  {"..", false},
                          {"", false},           {"a/../../x.dl", false}, {"away", false}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(!files::PathInside(folder, c.name, error).empty(), c.inside) << c.name << ": " << error;
    }
    // The editor's level references go through the same rule, part by part.
    const std::pair<const char*, bool> levels[] = {{"Levels/mine.dl", true},
                                                   {"Levels/link.dl", false},
                                                   {"Levels/away/secret.dl", false},
                                                   {"Levels/../x.dl", false},
                                                   {"Levels//etc/passwd.dl", false}};
    for (const auto& [ref, ok] : levels) {
        std::string error;
        EXPECT_EQ(!level::ResolveLevelPath(ref, error).empty(), ok) << ref << ": " << error;
    }
    fs::remove_all(outside);
}

// A level save goes on in its scene, so one naming a scene the game does not have is not used; a hub
// save still brings the progress back.
TEST_F(Limits, ASaveNamesOnlyASceneTheGameHas) {
    EXPECT_TRUE(SceneManager::HasScene("DemonstrationLevel"));
    for (const char* name : {"Nowhere", "../scenes/DemonstrationLevel", "/etc/passwd", "", "build"})
        EXPECT_EQ(SceneManager::HasScene(name), std::string(name) == "build") << name;
    p->gameType = Provider::GameType::InGame;
    ASSERT_TRUE(SaveMarked(2, 40));
    ASSERT_TRUE(SaveMarked(2, 41));
    auto edit = [&](bool reserve, const std::string& scene) {
        std::string path = p->SlotPath(2, reserve), text = *files::ReadAll(path);
        size_t at = text.find("LevelName=\"") + 11;
        text.replace(at, text.find('"', at) - at, scene);
        std::ofstream(path, std::ios::trunc) << text;
    };
    edit(false, "Nowhere");
    edit(true, "DemonstrationLevel");
    Log::ClearMemory();
    p->credit = -1;
    p->LoadGame(2, false);
    EXPECT_TRUE(Log::Contains("LevelName \"Nowhere\" names no scene the game has"));
    EXPECT_EQ(p->credit, 41) << "the reserve, which names a real scene, was loaded";
    Step();
    EXPECT_EQ(Engine::Get().activeScene().name(), "DemonstrationLevel");
}

TEST_F(Limits, NoDocumentExpandsEntities) {
    ASSERT_TRUE(SaveMarked(1, 40));
    std::string text = *files::ReadAll(p->SlotPath(1, false));
    const std::string secret = MakeTempDir("ashvale-secret") + "/secret";
    std::ofstream(secret) << "77";
    text.insert(text.find("<GAME"),
                "<!DOCTYPE GAME [<!ENTITY e SYSTEM \"file://" + secret + "\"><!ENTITY f \"78\">]>\n");
    size_t at = text.find("Credit=\"") + 8;
    for (const char* entity : {"&e;", "&f;"}) {
        std::string doc = text;
        doc.replace(at, doc.find('"', at) - at, entity);
        std::string error;
        EXPECT_FALSE(save::ValidateSaveText(doc, error)) << entity;
        EXPECT_NE(error.find(entity), std::string::npos) << "left as written: " << error;
    }
    fs::remove_all(fs::path(secret).parent_path());
}

TEST_F(Limits, TemporariesOfAnInterruptedWriteGoAtTheNextStart) {
    fs::create_directories(dataDir + "/ScenariosSaves");
    const std::string stale[] = {dataDir + "/.Asset.assets.tmp-a1B2c3", dataDir + "/.prefs.xml.tmp-XyZ123",
                                 dataDir + "/ScenariosSaves/.Level1.save.tmp-q9Q9q9"};
    const std::string kept[] = {dataDir + "/.hidden", dataDir + "/Asset.assets.tmp-a1B2c3",
                                dataDir + "/.notes.tmp-toolongname"};
    for (const auto& f : stale) std::ofstream(f) << "<GAME";
    for (const auto& f : kept) std::ofstream(f) << "mine";
    StartOn(dataDir);
    for (const auto& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
}

}  // namespace
}  // namespace ash::test
