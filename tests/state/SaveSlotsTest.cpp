/*
 * Tests the save slots and the scenario progress files on a Provider without a played level. Most
 * tests save, then change the files on disk or the fields in memory, load, and compare. Each slot
 * has a main file and a reserve copy, and much of the work here is to show which of the two was
 * used, so a test that edits one has to keep in mind what the other still holds. The files are
 * also read as plain text and XML, which pins down their names, attribute order and number format.
 */
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"
#include "state/Provider.h"
#include "state/SaveFile.h"
#include "state/SaveRecord.h"
#include "state/StateTestSupport.h"

#include <pugixml.hpp>

#include <filesystem>
#include <set>

namespace ash {
namespace {

using test::StateTest;

// The names come out in document order, so the tests that compare them also fix the order in which
// the elements are written.
std::vector<std::string> ChildNames(const pugi::xml_node& n) {
    std::vector<std::string> out;
    for (auto c : n.children()) out.push_back(c.name());
    return out;
}
std::vector<std::string> AttributeNames(const pugi::xml_node& n) {
    std::vector<std::string> out;
    for (auto a : n.attributes()) out.push_back(a.name());
    return out;
}

class SlotTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        p = MakeProvider();
    }
    // A parse failure is reported with EXPECT because the ASSERT macros need a function that
    // returns void. The document is moved out, as pugixml does not let it be copied.
    pugi::xml_document Parse(const std::string& path) {
        pugi::xml_document doc;
        std::string text = ReadFile(path);
        EXPECT_TRUE(doc.load_string(text.c_str())) << path;
        return doc;
    }
    // A saved main file, edited.
    void EditMain(int slot, const std::function<void(pugi::xml_node)>& edit) {
        // Only the main file changes. The reserve keeps the text as saved, so an edit that makes
        // the main file unreadable leads a load to the old values instead of to an error.
        pugi::xml_document doc = Parse(p->SlotPath(slot, false));
        edit(doc.document_element());
        WriteFile(p->SlotPath(slot, false), save::ToText(doc));
    }
    Provider* p = nullptr;
};

// Fixes the file names of the four slots; renaming one would leave existing saves unfound.
TEST_F(SlotTest, SlotFilesAndBothCopiesIdentical) {
    const char* names[4][2] = {{"AssetC.assets", "AssetCR.assets"},
                               {"Asset.assets", "AssetR.assets"},
                               {"Asset22.assets", "Asset22R.assets"},
                               {"Asset33.assets", "Asset33R.assets"}};
    for (int slot = 0; slot < 4; ++slot) {
        // A different credit for each slot, 100 to 103, makes the files differ, so a save written
        // to the wrong slot would show in the comparison.
        p->credit = 100 + slot;
        p->SaveGame(slot);
        std::string main = ReadFile(dataDir + "/" + names[slot][0]);
        EXPECT_FALSE(main.empty()) << slot;
        EXPECT_EQ(main, ReadFile(dataDir + "/" + names[slot][1])) << "the reserve copy of slot " << slot;
        EXPECT_TRUE(p->CheckExistSaveFile(slot));
        EXPECT_TRUE(p->CheckSaveFileIsNotBroken(slot));
    }
    EXPECT_TRUE(p->GameHaveSaveFiles());
    // The values just outside the range 0 to 3, and one further off. Queries answer false and a
    // save does nothing.
    for (int bad : {-1, 4, 9}) {
        EXPECT_FALSE(p->CheckExistSaveFile(bad));
        EXPECT_FALSE(p->CheckSaveFileIsNotBroken(bad));
        p->SaveGame(bad);
    }
    // Four slots with two copies each make 8.
    EXPECT_EQ(files::List(dataDir, "*.assets", false).size(), 8u) << "no file for a slot that does not exist";
}

TEST_F(SlotTest, HubSaveHoldsTheRecordAndTheLevelHeaderInOrder) {
    p->SaveGame(0);
    pugi::xml_document doc = Parse(p->savePathCheckpoint);
    pugi::xml_node game = doc.document_element();
    EXPECT_STREQ(game.name(), "GAME");
    EXPECT_EQ(ChildNames(game), (std::vector<std::string>{"Provider", "Level"}));
    // A hub save stops after these five attributes, while a save made in a level goes on with the
    // counters.
    EXPECT_EQ(AttributeNames(game.child("Level")),
              (std::vector<std::string>{"GameType", "GameMode", "Difficult", "LevelName", "LevelTitle"}));
    // The expected list is built in the order of the file, so the calls to block below must stay
    // where they are between the single names.
    std::vector<std::string> provider = {"GameVersion",
                                         "NextLevel",
                                         "Credit",
                                         "ZPoint",
                                         "GetCreditBonus",
                                         "GetDonatWeapons",
                                         "GetInfinityAmmo",
                                         "WeaponForIncreasePower",
                                         "TotalSuppliesUses",
                                         "ResurrectBonusLimit",
                                         "HealthBonusLimit",
                                         "ManaBonusLimit",
                                         "ArmorBonusLimit",
                                         "AmmoBonusLimit",
                                         "ShotgunAmmoBonusLimit",
                                         "RifleAmmoBonusLimit",
                                         "PlasmerAmmoBonusLimit",
                                         "QuasarAmmoBonusLimit",
                                         "Health",
                                         "MaxHealth",
                                         "Energy",
                                         "MaxEnergy",
                                         "Armor",
                                         "MaxArmor",
                                         "Stamina",
                                         "ActiveWeapon",
                                         "ActivePSI"};
    // Adds the ten attributes each weapon has, with its name in front: Gun gives GunBagAmmo to
    // GunTotalMiss.
    auto block = [&](const std::string& prefix) {
        for (const char* s : {"BagAmmo", "MaxAmmo", "ClipAmmo", "CurrAmmo", "Speed", "ReloadSpeed",
                              "TotalKill", "TotalShoot", "TotalHit", "TotalMiss"})
            provider.push_back(prefix + s);
    };
    block("Gun");
    // Gun has no attribute of its own before its block; the other weapons have one that says
    // whether they are owned, and the shotgun has a second for RedShotgun.
    provider.insert(provider.end(), {"Shotgun", "RedShotgun"});
    block("Shotgun");
    provider.push_back("Automat");
    block("Automat");
    provider.push_back("Plasmer");
    block("Plasmer");
    provider.push_back("Quasar");
    block("Quasar");
    provider.insert(provider.end(), {"EnergyShot", "EnergyShotDmg", "BreakMind", "BreakMindTimer", "HellFire",
                                     "HellFireDmg"});
    EXPECT_EQ(AttributeNames(game.child("Provider")), provider);
    EXPECT_STREQ(game.child("Level").attribute("GameType").value(), "1");
    EXPECT_STREQ(game.child("Level").attribute("LevelTitle").value(), "none");
    EXPECT_STREQ(game.child("Provider").attribute("Shotgun").value(), "False");
    EXPECT_GT(save::CountLines(ReadFile(p->savePathCheckpoint)), 3u) << "one element per line";
}

// Walks the fields through the type information instead of a written list, so a field added to
// Provider is covered at once. If it is not meant to be saved, it has to be named in notSaved or
// this test fails.
TEST_F(SlotTest, EverySavedFieldComesBack) {
    const std::set<std::string> notSaved = {
        "enabled",     "gameType", "gun",        "pendingRewardItem", "scenarioLoadDatas",
        "loadProcess", "loadSlot", "loadColors", "ThisIsNewGame",     "startResolution"};
    std::map<std::string, std::string> written;
    int i = 0;
    for (const FieldInfo* f : p->typeInfo()->AllFields()) {
        if (notSaved.count(f->name) || f->name.find("savePath") == 0 || f->name == "scenariosSavesFolderPath")
            continue;
        // The counter gives neighbouring fields different values, which reveals swapped
        // attributes. The first field gets 10, 1.25, true or "text 1" depending on its type, the
        // second 17, 2.25, false or "text 2". Quarters are exact in binary, so the float text
        // loses nothing.
        ++i;
        std::string v = f->typeName == "int"     ? std::to_string(i * 7 + 3)
                        : f->typeName == "float" ? NumberFormat::Invariant(i + 0.25f)
                        : f->typeName == "bool"  ? (i % 2 ? "true" : "false")
                        : f->typeName == "enum"  ? "hard"
                                                 : "text " + std::to_string(i);
        SetField(*p, f->name, v);
        // Keeps the field's own text form and not v, because Snapshot is compared with it later
        // and may spell the same value differently.
        written[f->name] = f->toString(*p);
    }
    p->SaveGame(2);
    // Overwrites what was saved, so a number, text or enum that the load skips keeps the wrong
    // value and is caught. The difficulty needs a name, and "easy" differs from the saved "hard".
    for (auto& [name, value] : written) SetField(*p, name, name == "gameDifficult" ? "easy" : "0");
    p->LoadGame(2, false);
    auto s = Snapshot(*p);
    for (auto& [name, value] : written) EXPECT_EQ(s[name], value) << name;
    EXPECT_FALSE(p->loadProcess) << "a hub save has no second phase";
}

// Attributes that a file lacks must leave the current values alone. GetInfinityAmmo is the one
// exception checked here: its absence sets the flag to false.
TEST_F(SlotTest, OlderFilesLoadKeepingTheFieldsTheyLack) {
    p->SaveGame(1);
    EditMain(1, [](pugi::xml_node game) {
        pugi::xml_node pr = game.child("Provider");
        std::vector<std::string> drop = {"ZPoint",
                                         "GetDonatWeapons",
                                         "GetInfinityAmmo",
                                         "WeaponForIncreasePower",
                                         "TotalSuppliesUses",
                                         "ResurrectBonusLimit",
                                         "HealthBonusLimit",
                                         "ManaBonusLimit",
                                         "ArmorBonusLimit",
                                         "ShotgunAmmoBonusLimit",
                                         "RifleAmmoBonusLimit",
                                         "PlasmerAmmoBonusLimit",
                                         "QuasarAmmoBonusLimit",
                                         "HellFire",
                                         "HellFireDmg",
                                         "GameVersion"};
        // Collects the names first and removes them afterwards, since removing an attribute during
        // the walk would break the iteration. It matches names that begin with Quasar or contain
        // Total, such as QuasarMaxAmmo and GunTotalKill. A few are then listed twice, and the
        // second removal finds nothing and does nothing.
        for (auto a : pr.attributes())
            if (std::string n = a.name(); n.rfind("Quasar", 0) == 0 || n.find("Total") != std::string::npos)
                drop.push_back(n);
        for (auto& n : drop) pr.remove_attribute(n.c_str());
        game.child("Level").remove_attribute("GameMode");
    });
    // Current values that the file does not speak of.
    const std::map<std::string, std::string> current = {
        {"ZPoint", "33"},           {"donatWeaponIsGet", "true"},  {"weaponForIncreasePower", "Plasmer"},
        {"totalSuppliesUses", "9"}, {"resurrectBonusLimit", "1"},  {"quasarAmmoBonusLimit", "0"},
        {"hellFire", "true"},       {"hellFireDmg", "50"},         {"quasar", "true"},
        {"quasarMaxAmmo", "35"},    {"quasarTotalHit", "8"},       {"gunTotalKill", "61"},
        {"plasmerTotalMiss", "4"},  {"gameMode", "SingleScenario"}};
    // Set after the save, so these values exist only in memory and can survive only if the load
    // does not touch them.
    for (auto& [f, v] : current) SetField(*p, f, v);
    p->infinityAmmoIsGet = true;
    p->credit = 1;
    // Proves that the shortened main file is the one that gets read. Were it rejected, the reserve
    // with its full set of attributes would be loaded instead.
    EXPECT_TRUE(p->CheckSaveFileIsNotBroken(1));
    p->LoadGame(1, false);
    // The save was made with a credit of 0, and the 1 set just before the load is gone.
    EXPECT_EQ(p->credit, 0) << "the file was read";
    auto s = Snapshot(*p);
    for (auto& [f, v] : current) EXPECT_EQ(s[f], v) << f;
    EXPECT_FALSE(p->infinityAmmoIsGet) << "a file without it turns infinite ammunition off";
}

TEST_F(SlotTest, NumbersAreWrittenWithADotAndReadWithEitherSeparator) {
    p->hp = 37.5f;
    // Unlike 37.5, 0.55 has no exact binary form, so the equality below also needs the written
    // digits to lead back to the same float.
    p->gunReloadSpeed = 0.55f;
    NumberFormat::SetDecimalSeparator(',');
    p->SaveGame(1);
    std::string text = ReadFile(p->savePath);
    EXPECT_NE(text.find("Health=\"37.5\""), std::string::npos);
    EXPECT_EQ(text.find("37,5"), std::string::npos) << "a comma locale does not leak into the file";

    // Two reader separators and two spellings of the file give four combinations, and all have to
    // end in the same values.
    for (char reader : {'.', ','}) {
        // An older writer under a comma locale.
        std::string comma = text;
        // The quotes are part of the search, so it matches a whole attribute value and not digits
        // inside a longer number.
        for (auto [from, to] : {std::pair{"\"37.5\"", "\"37,5\""}, std::pair{"\"0.55\"", "\"0,55\""}})
            comma.replace(comma.find(from), std::string(from).size(), to);
        for (const std::string& file : {text, comma}) {
            WriteFile(p->savePath, file);
            NumberFormat::SetDecimalSeparator(reader);
            // Both fields are reset before each load, otherwise the values from the previous round
            // would pass the checks.
            p->hp = 1;
            p->gunReloadSpeed = 1;
            p->LoadGame(1, !p->CheckSaveFileIsNotBroken(1));
            EXPECT_EQ(p->hp, 37.5f) << "reader '" << reader << "'";
            EXPECT_EQ(p->gunReloadSpeed, 0.55f) << "reader '" << reader << "'";
        }
    }
}

TEST_F(SlotTest, AnUnreadableMainFileFallsBackToTheReserve) {
    p->credit = 250;
    p->SaveGame(2);
    std::string good = ReadFile(p->savePath2);
    // Cuts out one attribute with its value. The leading space stops the search from matching the
    // end of a longer name. For Credit, a is that space and b the closing quote, so 13 characters
    // go: the space, Credit, the equals sign and "250" with its quotes.
    auto without = [&](const char* attr) {
        std::string t = good;
        size_t a = t.find(std::string(" ") + attr + "=");
        size_t b = t.find('"', t.find('"', a) + 1);
        return t.erase(a, b - a + 1);
    };
    // The text searched for has to be present: if the writer's format changes, replace gets npos
    // as its position and throws, so the case cannot pass by testing an unchanged file.
    auto replace = [&](const char* from, const char* to) {
        std::string t = good;
        return t.replace(t.find(from), std::string(from).size(), to);
    };
    // The faults run from text that is not XML to whole documents with one wrong value: a missing
    // attribute, a word for a number, a word that is no bool, a path as scene name and a GameType
    // out of range. Each has to make the entire file count as broken.
    const std::pair<const char*, std::string> mains[] = {
        {"empty", ""},
        {"one line", "<GAME><Provider NextLevel=\"9\"/></GAME>"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no Credit", without("Credit")},
        {"bad NextLevel", replace("NextLevel=\"1\"", "NextLevel=\"one\"")},
        {"bad bool", replace("Shotgun=\"False\"", "Shotgun=\"maybe\"")},
        {"unsafe scene", replace("LevelName=\"Empty\"", "LevelName=\"../../etc/passwd\"")},
        {"GameType 7", replace("GameType=\"1\"", "GameType=\"7\"")},
    };
    for (auto& [what, main] : mains) {
        WriteFile(p->savePath2, main);
        EXPECT_FALSE(p->CheckSaveFileIsNotBroken(2)) << what;
        // Reset before each load, so that 250 shows the load really took place.
        p->credit = 1;
        p->LoadGame(2, !p->CheckSaveFileIsNotBroken(2));
        EXPECT_EQ(p->credit, 250) << what;
        // Callers that do not check are served by the reserve as well.
        p->credit = 1;
        p->LoadGame(2, false);
        EXPECT_EQ(p->credit, 250) << what;
        EXPECT_EQ(p->GetLoadSlotsData()[2].hp, 100) << what << ": the summary comes from the reserve";
    }
}

TEST_F(SlotTest, WhenBothCopiesAreUnreadableNothingChanges) {
    p->SaveGame(3);
    std::string good = ReadFile(p->savePath3);
    // Forty characters from the end take the closing tag of the root element with them, so the
    // document is incomplete although its beginning is intact.
    WriteFile(p->savePath3, good.substr(0, good.size() - 40));
    WriteFile(p->savePath3Reserv, "x\ny\n");
    auto before = Snapshot(*p);
    Log::ClearMemory();
    // The call asks for the main file only, yet both paths are expected in the log, because the
    // reserve is tried when the main file fails.
    p->LoadGame(3, false);
    EXPECT_EQ(Snapshot(*p), before);
    EXPECT_TRUE(Log::Contains(p->savePath3 + "' not a whole XML document")) << "names the file and the fault";
    EXPECT_TRUE(Log::Contains(p->savePath3Reserv + "' not a whole XML document"));
}

TEST_F(SlotTest, SummariesOfTheFourSlots) {
    // The two texts the level names are built from: Hub shows as "Base", and Level12 as "Level"
    // followed by its number.
    SetLocalizedTexts(
        std::make_shared<TableTexts>(std::map<int, std::string>{{147, "Base"}, {148, "Level"}}));
    p->hp = 80;
    p->mp = 50;
    p->armor = 12.5f;
    p->SaveGame(1);
    EditMain(1, [](pugi::xml_node game) { game.child("Level").attribute("LevelName").set_value("Level12"); });
    p->SaveGame(3);
    EditMain(3, [](pugi::xml_node game) {
        game.child("Level").attribute("LevelName").set_value("Hub");
        game.child("Level").remove_attribute("LevelTitle");
    });
    // With the reserve gone, the summary of slot 3 can only come from the edited main file, so
    // "none" is the answer to a missing LevelTitle and not a value from the other copy.
    std::filesystem::remove(p->savePath3Reserv);
    p->SaveGame(2);
    std::filesystem::remove(p->savePath2);  // only the reserve left: the slot counts as empty

    auto slots = p->GetLoadSlotsData();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_FALSE(slots[0].containSave);
    EXPECT_FALSE(slots[2].containSave);
    EXPECT_EQ(slots[2].sceneName, "");
    EXPECT_TRUE(slots[1].containSave);
    EXPECT_EQ(slots[1].hp, 80);
    // The energy was saved as 50, and 50 / 10 = 5.
    EXPECT_EQ(slots[1].mp, 5) << "energy shows divided by ten";
    EXPECT_EQ(slots[1].armor, 12.5f);
    EXPECT_EQ(slots[1].sceneName, "Level12");
    EXPECT_EQ(slots[1].levelName, "Level 12");
    EXPECT_EQ(slots[1].levelTitle, "none");
    EXPECT_EQ(slots[1].saveData.size(), 19u) << slots[1].saveData;
    EXPECT_EQ(slots[3].levelName, "Base");
    EXPECT_EQ(slots[3].levelTitle, "none");
    // This call names the copy itself, so it still gets an answer for slot 2, which the list above
    // reports as empty.
    EXPECT_EQ(p->GetSlotData(2, true).mp, 5) << "the reserve can be asked directly";
}

TEST_F(SlotTest, ContinuePicksTheNewestMainFile) {
    // With no save at all the answer is -1, which is not a valid slot.
    EXPECT_EQ(p->GetLastWriteSlotForContinue(), -1);
    p->SaveGame(1);
    p->SaveGame(3);
    // File times are set by hand because two saves in quick succession may carry the same time
    // stamp.
    auto t = *files::LastWriteTime(p->savePath);
    std::filesystem::last_write_time(p->savePath3, t + std::chrono::seconds(5));
    EXPECT_EQ(p->GetLastWriteSlotForContinue(), 3);
    std::filesystem::last_write_time(p->savePath3, t);
    EXPECT_EQ(p->GetLastWriteSlotForContinue(), 1) << "equal times: the lowest slot";
    // Slot 1 becomes five seconds older and slot 3 loses its main file. The reserve of slot 3 is
    // still there with its later time, but only main files count, so slot 1 wins.
    std::filesystem::last_write_time(p->savePath, t - std::chrono::seconds(5));
    std::filesystem::remove(p->savePath3);
    EXPECT_EQ(p->GetLastWriteSlotForContinue(), 1);
}

TEST_F(SlotTest, RepairKeepsWhicheverCopyIsReadable) {
    p->credit = 70;
    p->SaveGame(1);
    std::string good = ReadFile(p->savePath);
    // Damages only the main file, so the reserve is the source of the repair.
    WriteFile(p->savePath, "broken");
    p->RepairSlot(1);
    EXPECT_EQ(ReadFile(p->savePath), good) << "the main file is the reserve copy again";

    // The opposite case: the readable main file is kept and the reserve is written again from it.
    std::filesystem::remove(p->savePathReserv);
    p->RepairSlot(1);
    EXPECT_EQ(ReadFile(p->savePath), good) << "a missing reserve never costs the main file";
    EXPECT_EQ(ReadFile(p->savePathReserv), good);

    // With no readable copy there is nothing to repair from, so the main file keeps its content.
    WriteFile(p->savePath, "a");
    WriteFile(p->savePathReserv, "b");
    p->RepairSlot(1);
    EXPECT_EQ(ReadFile(p->savePath), "a");
    // A slot number out of range has to return quietly; reaching the end of the test is the check.
    p->RepairSlot(7);
}

TEST_F(SlotTest, ScenarioProgressFiles) {
    // Each list holds one value per difficulty, in the order easy, medium, hard. The middle
    // entries are false or 0, so a shift by one place would change the file.
    ScenarioLevelLoadData d;
    d.sceneName = "Scenario_Bunker";
    d.completes = {true, false, true};
    d.enemiesKilles = {10, 0, 31};
    d.credits = {5, 0, 7};
    d.zSigils = {1, 0, 2};
    d.secrets = {3, 0, 4};
    p->scenarioLoadDatas = {d};
    p->SaveScenarioProgress("Scenario_Bunker");
    std::string path = dataDir + "/ScenariosSaves/Scenario_Bunker.save";
    pugi::xml_document doc = Parse(path);
    EXPECT_STREQ(doc.document_element().name(), "ScenarioProgress");
    // One name and three difficulties with five values each make 16 attributes, grouped by
    // difficulty and not by value.
    std::vector<std::string> attrs = {"SceneName"};
    for (const char* level : {"Easy", "Medium", "Hard"})
        for (const char* s : {"Complete", "Enemies", "Credits", "ZSigils", "Secrets"})
            attrs.push_back(std::string(level) + s);
    EXPECT_EQ(AttributeNames(doc.document_element().child("Data")), attrs);
    // The third entry of completes, written in the same True and False spelling as the save slots.
    EXPECT_STREQ(doc.document_element().child("Data").attribute("HardComplete").value(), "True");

    // Progress files in subfolders count too; a bad file is skipped whole.
    std::filesystem::create_directories(dataDir + "/ScenariosSaves/more");
    // The copy has the same content as the original, so the comparisons below hold in whichever
    // order the folder is read.
    std::filesystem::copy_file(path, dataDir + "/ScenariosSaves/more/Copy.save");
    // Valid XML, but with a SceneName and nothing else. It must add no record, not one filled with
    // defaults.
    WriteFile(dataDir + "/ScenariosSaves/Bad.save",
              "<ScenarioProgress><Data SceneName=\"x\"/></ScenarioProgress>");
    // A different extension in the same folder, which the search has to pass over.
    WriteFile(dataDir + "/ScenariosSaves/notes.txt", "not progress");
    p->scenarioLoadDatas.clear();
    p->LoadScenariosData();
    ASSERT_EQ(p->scenarioLoadDatas.size(), 2u);
    EXPECT_EQ(p->scenarioLoadDatas[0], d);
    EXPECT_EQ(p->scenarioLoadDatas[1], d);

    // The record is renamed as well, so a matching one exists and the refusal must come from the
    // name itself.
    p->scenarioLoadDatas[0].sceneName = "../escape";
    p->SaveScenarioProgress("../escape");
    // This is where ScenariosSaves/../escape.save would end up, one folder above the progress
    // files.
    EXPECT_FALSE(files::Exists(dataDir + "/escape.save"));
    // A well-formed name without a record: there is nothing to write, so no empty file may appear.
    p->SaveScenarioProgress("Unknown");
    EXPECT_FALSE(files::Exists(dataDir + "/ScenariosSaves/Unknown.save"));
}

// Loading before any progress was saved is a normal start and has to give an empty list.
TEST_F(SlotTest, NoScenarioFolderNoRecords) {
    p->LoadScenariosData();
    EXPECT_TRUE(p->scenarioLoadDatas.empty());
}

}  // namespace
}  // namespace ash
