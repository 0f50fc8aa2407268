// The shipped language table: well formed, unique, and holding every text the game asks for by number.
#include "localization/QARNLocalizatorBD.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace ash::test {
namespace {

// Ids the game names by number (notices, settings, hub and level texts).
const std::set<int> kDesignIds = {11,  35,  36,  88,  92,  93,  94,  95,  96,  97,  103, 109,
                                  110, 111, 113, 126, 131, 133, 134, 135, 147, 148, 156, 164,
                                  165, 166, 167, 168, 169, 181, 182, 183, 188, 189};

// The file is read in binary mode so that the parser gets its bytes unchanged. A file that cannot
// be opened gives an empty string.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Numeric lookups written in the game's code.
void CollectCodeIds(const std::filesystem::path& src, std::map<int, std::string>& ids) {
    // Only a plain number as the first argument is caught, followed by a comma or the closing
    // bracket: GetLocalizationText(109) gives 109, but a variable or 109 + 1 is passed over. Ids
    // built at run time therefore have to be listed in kDesignIds to be checked.
    static const std::regex call(
        R"((?:GetLocalizationText|GetLocalizationTextWithAddText|QARNLocalizator::Text)\(\s*(\d+)\s*[,)])");
    // Without a source folder there is nothing to collect, and the other sources of ids are still
    // checked.
    if (!std::filesystem::exists(src)) return;
    for (auto& e : std::filesystem::recursive_directory_iterator(src)) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::string text = ReadText(e.path());
        // The iterator points into the text, so the string has to be a named variable that
        // outlives the loop. The map's emplace keeps the first file found for an id, and that is
        // the one a failure names.
        for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
            ids.emplace(std::stoi((*m)[1]), e.path().filename().string());
    }
}

// Label ids configured in scenes and templates: "bdID": 12 and "bdIDs": [1, 2].
void CollectDataIds(const nlohmann::json& j, const std::string& file, std::map<int, std::string>& ids) {
    // Walks the whole document, since a label can sit at any depth. Plain values end the
    // recursion, and ids that are not whole numbers are ignored.
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (k == "bdID" && v.is_number_integer()) ids.emplace(v.get<int>(), file);
            if (k == "bdIDs" && v.is_array())
                for (auto& x : v)
                    if (x.is_number_integer()) ids.emplace(x.get<int>(), file);
            CollectDataIds(v, file, ids);
        }
    } else if (j.is_array()) {
        for (auto& x : j) CollectDataIds(x, file, ids);
    }
}

class LanguageTableTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cache is cleared first so that Load() does not answer with a table kept from an
        // earlier test.
        QARNLocalizatorBD::ClearCache();
        path = std::filesystem::path(AssetsDir()) / QARNLocalizatorBD::kDefaultFile;
        // A failed assertion here keeps the test body from running, so the tests can rely on a
        // loaded table.
        ASSERT_TRUE(bd.Load()) << path;
    }
    std::filesystem::path path;
    QARNLocalizatorBD bd;
};

TEST_F(LanguageTableTest, ParsesCleanlyWithThirteenLanguages) {
    std::vector<QARNLocalizatorBDitem> records;
    int32_t recordID = -1;
    std::vector<std::string> errors;
    std::string text = ReadText(path);
    // The text is parsed a second time, directly, to get at the list of errors, which Load() does
    // not hand out here.
    ASSERT_TRUE(QARNLocalizatorBD::Parse(text, records, recordID, errors));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(Log::Contains("Language table"));

    auto doc = nlohmann::json::parse(text);
    std::vector<std::string> languages;
    for (int i = 0; i < localization::kLanguageCount; ++i)
        languages.push_back(localization::LanguageName(static_cast<QARNLanguage>(i)));
    // The order counts as well as the names: entry i of the file must be the name of the enum
    // value i.
    EXPECT_EQ(doc["languages"].get<std::vector<std::string>>(), languages);
    EXPECT_GT(bd.recordID(), 0);
}

TEST_F(LanguageTableTest, IdsAndKeysAreUnique) {
    std::set<int> ids;
    std::set<std::string> keys;
    for (const auto& r : bd.bd()) {
        // insert() reports false in second when the value was already there, which is how a
        // duplicate shows.
        EXPECT_TRUE(ids.insert(r.id).second) << "duplicate id " << r.id;
        EXPECT_FALSE(r.key.empty()) << "id " << r.id << " has no key";
        EXPECT_TRUE(keys.insert(r.key).second) << "duplicate key '" << r.key << "' at id " << r.id;
    }
}

TEST_F(LanguageTableTest, RussianAndEnglishAreNeverEmpty) {
    for (const auto& r : bd.bd()) {
        EXPECT_FALSE(r.engText.empty()) << "id " << r.id << " has no English text";
        EXPECT_FALSE(r.rusText.empty()) << "id " << r.id << " has no Russian text";
    }
}

TEST_F(LanguageTableTest, EveryReferencedIdIsPresent) {
    std::map<int, std::string> referenced;
    // The design list goes in first. An id that the code or a scene also uses keeps this origin in
    // the failure message.
    for (int id : kDesignIds) referenced.emplace(id, "the design list");
    auto root = std::filesystem::path(AssetsDir());
    // The source folder is expected beside the assets folder, under the same parent.
    CollectCodeIds(root.parent_path() / "src", referenced);
    for (const char* folder : {"scenes", "templates"}) {
        if (!std::filesystem::exists(root / folder)) continue;
        for (auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            // Exceptions are turned off for this parse, so a broken file gives a discarded value
            // and is skipped instead of ending the test.
            auto j = nlohmann::json::parse(ReadText(e.path()), nullptr, false);
            if (!j.is_discarded()) CollectDataIds(j, e.path().filename().string(), referenced);
        }
    }
    // The check does not stop at the first failure, so one run lists every missing id together
    // with a place that uses it.
    for (auto& [id, where] : referenced)
        EXPECT_NE(bd.FindById(id), nullptr) << "id " << id << " (used in " << where << ") is missing";
}

}  // namespace
}  // namespace ash::test
