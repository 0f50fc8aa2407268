/*
 * Pins down the Provider record, the game state that outlives scene changes. The tests cover its
 * registered fields, its fresh values, what a new game and the hub reset, how long the record
 * lives, and the helpers for resolution, random positions and level names. Many of them go through
 * Snapshot and SetField, which handle fields by registered name and as text, so names and text
 * forms here must match the registration. Creating a Provider also reads and writes Prefs and sets
 * the window size, so tests that depend on those prepare Screen, Prefs or Services before calling
 * MakeProvider.
 */
#include "platform/core/Log.h"
#include "platform/device/Services.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/device/WindowSystem.h"
#include "state/Provider.h"
#include "state/StateTestSupport.h"

#include <cmath>

namespace ash {
namespace {

using test::StateTest;

TEST_F(StateTest, EveryFieldIsRegisteredInDeclaredOrder) {
    // The order counts as much as the names. A new field has to be added here at the same place
    // where it is registered, or the comparison fails.
    const std::vector<std::string> expected = {"nextLevel",
                                               "credit",
                                               "ZPoint",
                                               "GetBonusCreditInHub",
                                               "donatWeaponIsGet",
                                               "infinityAmmoIsGet",
                                               "weaponForIncreasePower",
                                               "totalSuppliesUses",
                                               "resurrectBonusLimit",
                                               "healthBonusLimit",
                                               "manaBonusLimit",
                                               "armorBonusLimit",
                                               "ammoBonusLimit",
                                               "shotgunAmmoBonusLimit",
                                               "rifleAmmoBonusLimit",
                                               "plasmerAmmoBonusLimit",
                                               "quasarAmmoBonusLimit",
                                               "hp",
                                               "maxHp",
                                               "mp",
                                               "maxMp",
                                               "armor",
                                               "maxArmor",
                                               "stamina",
                                               "activeWeapon",
                                               "activePSI",
                                               "gunBagAmmo",
                                               "gunMaxAmmo",
                                               "gunClipAmmo",
                                               "gunCurrAmmo",
                                               "gunSpeed",
                                               "gunReloadSpeed",
                                               "gunTotalKill",
                                               "gunTotalShoot",
                                               "gunTotalHit",
                                               "gunTotalMiss",
                                               "shotgun",
                                               "redShotgun",
                                               "shotgunBagAmmo",
                                               "shotgunMaxAmmo",
                                               "shotgunClipAmmo",
                                               "shotgunCurrAmmo",
                                               "shotgunSpeed",
                                               "shotgunReloadSpeed",
                                               "shotgunTotalKill",
                                               "shotgunTotalShoot",
                                               "shotgunTotalHit",
                                               "shotgunTotalMiss",
                                               "automat",
                                               "automatBagAmmo",
                                               "automatMaxAmmo",
                                               "automatClipAmmo",
                                               "automatCurrAmmo",
                                               "automatSpeed",
                                               "automatReloadSpeed",
                                               "automatTotalKill",
                                               "automatTotalShoot",
                                               "automatTotalHit",
                                               "automatTotalMiss",
                                               "plasmer",
                                               "plasmerBagAmmo",
                                               "plasmerMaxAmmo",
                                               "plasmerClipAmmo",
                                               "plasmerCurrAmmo",
                                               "plasmerSpeed",
                                               "plasmerReloadSpeed",
                                               "plasmerTotalKill",
                                               "plasmerTotalShoot",
                                               "plasmerTotalHit",
                                               "plasmerTotalMiss",
                                               "quasar",
                                               "quasarBagAmmo",
                                               "quasarMaxAmmo",
                                               "quasarClipAmmo",
                                               "quasarCurrAmmo",
                                               "quasarSpeed",
                                               "quasarReloadSpeed",
                                               "quasarTotalKill",
                                               "quasarTotalShoot",
                                               "quasarTotalHit",
                                               "quasarTotalMiss",
                                               "energyShot",
                                               "energyShotDmg",
                                               "breakMind",
                                               "breakMindTimer",
                                               "hellFire",
                                               "hellFireDmg",
                                               "gameType",
                                               "gameDifficult",
                                               "gameMode",
                                               "gun",
                                               "pendingRewardItem",
                                               "scenarioLoadDatas",
                                               "loadProcess",
                                               "loadSlot",
                                               "loadColors",
                                               "savePathCheckpoint",
                                               "savePathCheckpointReserv",
                                               "savePath",
                                               "savePathReserv",
                                               "savePath2",
                                               "savePath2Reserv",
                                               "savePath3",
                                               "savePath3Reserv",
                                               "scenariosSavesFolderPath",
                                               "ThisIsNewGame",
                                               "startResolution"};
    std::vector<std::string> names;
    for (const FieldInfo& f : Registry::Get().Of<Provider>()->fields) names.push_back(f.name);
    // Comparing whole vectors catches a missing, an extra and a moved field alike.
    EXPECT_EQ(names, expected);
}

TEST_F(StateTest, FreshRecordValues) {
    Provider* p = MakeProvider();
    auto s = Snapshot(*p);
    // Values are compared as text: enums by name, flags as true or false, empty lists as [] and
    // numbers in short form such as 0.7. Fields left out of the table, such as credit and hp, are
    // not checked here.
    const std::map<std::string, std::string> fresh = {
        {"gameType", "Hub"},
        {"gameDifficult", "easy"},
        {"gameMode", "Campaign"},
        {"nextLevel", "1"},
        {"activeWeapon", "Handgun"},
        {"activePSI", ""},
        {"gun", "true"},
        {"pendingRewardItem", ""},
        {"GetBonusCreditInHub", "0"},
        {"resurrectBonusLimit", "2"},
        {"healthBonusLimit", "5"},
        {"manaBonusLimit", "5"},
        {"armorBonusLimit", "4"},
        {"ammoBonusLimit", "7"},
        {"shotgunAmmoBonusLimit", "4"},
        {"rifleAmmoBonusLimit", "4"},
        {"plasmerAmmoBonusLimit", "4"},
        {"quasarAmmoBonusLimit", "3"},
        {"weaponForIncreasePower", ""},
        {"totalSuppliesUses", "0"},
        {"donatWeaponIsGet", "false"},
        {"infinityAmmoIsGet", "false"},
        {"scenarioLoadDatas", "[]"},
        {"loadProcess", "false"},
        {"loadSlot", "0"},
        {"loadColors", "[]"},
        {"ThisIsNewGame", "false"},
        {"savePath", dataDir + "/Asset.assets"},
        {"savePathReserv", dataDir + "/AssetR.assets"},
        {"savePathCheckpoint", dataDir + "/AssetC.assets"},
        {"savePathCheckpointReserv", dataDir + "/AssetCR.assets"},
        {"savePath2", dataDir + "/Asset22.assets"},
        {"savePath2Reserv", dataDir + "/Asset22R.assets"},
        {"savePath3", dataDir + "/Asset33.assets"},
        {"savePath3Reserv", dataDir + "/Asset33R.assets"},
        {"scenariosSavesFolderPath", dataDir + "/ScenariosSaves"},
        // The lowest rung of each upgrade ladder, so the first upgrade finds its step.
        {"gunMaxAmmo", "120"},
        {"gunClipAmmo", "9"},
        {"gunSpeed", "0.7"},
        {"gunReloadSpeed", "0.55"},
        {"shotgunMaxAmmo", "50"},
        {"automatClipAmmo", "30"},
        {"plasmerSpeed", "0.15"},
        {"quasarReloadSpeed", "0.55"},
        {"energyShotDmg", "35"},
        {"breakMindTimer", "3"},
        {"hellFireDmg", "20"}};
    for (auto& [field, value] : fresh) EXPECT_EQ(s[field], value) << field;
}

TEST_F(StateTest, NewGameWritesItsValuesAndNothingElse) {
    Provider* p = MakeProvider();
    // Values a previous run could have left; a new game must not touch these.
    const std::map<std::string, std::string> kept = {
        {"hellFire", "true"},      {"energyShotDmg", "55"},
        {"breakMindTimer", "5"},   {"hellFireDmg", "40"},
        {"gunMaxAmmo", "170"},     {"quasarTotalKill", "12"},
        {"healthBonusLimit", "1"}, {"nextLevel", "1"},
        {"gun", "true"},           {"weaponForIncreasePower", "Shotgun"}};
    for (auto& [f, v] : kept) SetField(*p, f, v);
    // Switched on first, so that the false expected below proves the new game cleared them.
    // hellFire is not in this list: it belongs to the kept values and stays true.
    for (const char* f : {"shotgun", "redShotgun", "automat", "plasmer", "quasar", "energyShot", "breakMind"})
        SetField(*p, f, "true");
    SetField(*p, "credit", "900");
    SetField(*p, "activePSI", "HellFire");
    // A fresh record is easy, so finding hard afterwards shows that the argument was stored.
    p->SetNewGameValues(Provider::GameDifficult::hard);
    auto s = Snapshot(*p);
    // Maximum and current values are both written: hp and mp start full at 100 and 50, while armor
    // starts at 0 under a maximum of 50.
    const std::map<std::string, std::string> written = {{"ThisIsNewGame", "true"},
                                                        {"gameMode", "Campaign"},
                                                        {"gameDifficult", "hard"},
                                                        {"maxHp", "100"},
                                                        {"hp", "100"},
                                                        {"maxMp", "50"},
                                                        {"mp", "50"},
                                                        {"maxArmor", "50"},
                                                        {"armor", "0"},
                                                        {"stamina", "4"},
                                                        {"credit", "0"},
                                                        {"ZPoint", "0"},
                                                        {"activeWeapon", "Handgun"},
                                                        {"activePSI", ""},
                                                        {"shotgun", "false"},
                                                        {"redShotgun", "false"},
                                                        {"automat", "false"},
                                                        {"plasmer", "false"},
                                                        {"quasar", "false"},
                                                        {"energyShot", "false"},
                                                        {"breakMind", "false"}};
    for (auto& [f, v] : written) EXPECT_EQ(s[f], v) << f;
    for (auto& [f, v] : kept) EXPECT_EQ(s[f], v) << f << " is not the new game's to change";
}

// Going back to the hub must restore the same allowances a fresh record has, so a change to one of
// these numbers has to be made in FreshRecordValues too.
TEST_F(StateTest, HubResetsTheLevelAllowances) {
    Provider* p = MakeProvider();
    // None of the expected values is 1, so a field that the reset skipped would show up.
    for (const char* f : {"GetBonusCreditInHub", "resurrectBonusLimit", "healthBonusLimit", "manaBonusLimit",
                          "armorBonusLimit", "ammoBonusLimit", "shotgunAmmoBonusLimit", "rifleAmmoBonusLimit",
                          "plasmerAmmoBonusLimit", "quasarAmmoBonusLimit"})
        SetField(*p, f, "1");
    p->weaponForIncreasePower = "Automat";
    p->ResetLevelAllowances();
    EXPECT_EQ(
        (std::vector<int>{p->GetBonusCreditInHub, p->resurrectBonusLimit, p->healthBonusLimit,
                          p->manaBonusLimit, p->armorBonusLimit, p->ammoBonusLimit, p->shotgunAmmoBonusLimit,
                          p->rifleAmmoBonusLimit, p->plasmerAmmoBonusLimit, p->quasarAmmoBonusLimit}),
        (std::vector<int>{0, 2, 5, 5, 4, 7, 4, 4, 4, 3}));
    EXPECT_EQ(p->weaponForIncreasePower, "");
}

TEST_F(StateTest, SurvivesSceneChangesUntilDestroyedAndTheNewestIsTheInstance) {
    // Runs before a record exists. Instance() then returns null and also writes an error to the
    // log, which the next line looks for.
    EXPECT_EQ(Provider::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains("[Provider] Error!"));

    // The Provider object sits between two others, so taking it out of the scene happens in the
    // middle of the object list and must not lose the one behind it.
    auto menu = [] {
        auto scene = std::make_unique<Scene>("MainMenu");
        scene->CreateObject("Before");
        scene->CreateObject("Provider");
        scene->CreateObject("After");
        return scene;
    };
    auto withProvider = [&] {
        auto scene = menu();
        // The component is added while the scene is not yet the active one, so the record has to
        // end up in the persistent scene even when it was created before the scene took over.
        scene->Find("/Provider")->AddComponent<Provider>();
        return scene;
    };
    engine->ReplaceActiveScene(withProvider());
    Provider* first = Provider::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().scene(), &engine->persistentScene()) << "marked to survive scene loads";
    EXPECT_NE(GameObject::Find("/After"), nullptr) << "the scene's other objects stay in it";
    // A mark on this record: 500 after the scene change means the same data survived, and 0
    // further down means a new record.
    first->credit = 500;

    engine->ReplaceActiveScene(std::make_unique<Scene>("Level2"));
    // The step gives the new scene a frame to run, so the record is shown to survive that and not
    // just the swap itself.
    Step();
    EXPECT_EQ(Provider::Instance(), first);
    EXPECT_EQ(Provider::Instance()->credit, 500);

    // Back to the menu: the record goes first, the menu brings a fresh one.
    Provider::DestroyRecord();
    // The record is looked for only after a step, so the test does not rely on it vanishing during
    // the call.
    Step();
    EXPECT_EQ(Provider::InstanceOrNull(), nullptr);
    engine->ReplaceActiveScene(withProvider());
    ASSERT_NE(Provider::Instance(), nullptr);
    EXPECT_EQ(Provider::Instance()->credit, 0);

    // An older record left alive does not win over the newest.
    Provider* older = Provider::Instance();
    engine->ReplaceActiveScene(withProvider());
    // The older record is still alive, as the count of 2 confirms, so its address cannot have been
    // reused and different pointers really mean different records.
    EXPECT_NE(Provider::Instance(), older);
    EXPECT_EQ(engine->FindObjectsOfType<Provider>().size(), 2u);
}

// Quality counts in tenths of the remembered start resolution, here 1280 by 720: quality 9 gives
// 1280 * 9 / 10 = 1152 by 720 * 9 / 10 = 648.
TEST_F(StateTest, SetResolutionScalesTheRememberedResolution) {
    Provider* p = MakeProvider();
    auto* window = dynamic_cast<HeadlessWindowSystem*>(&Services::Get().window());
    ASSERT_NE(window, nullptr);
    struct Case {
        float quality;
        int w, h;
        bool anisotropic;
    };
    // One record runs through the cases from high to low, which shows that sizes do not build on
    // each other: quality 8 must give 1024, while 8 tenths of the previous 1152 would give 921.
    // Forced anisotropic filtering is expected at 9 and 10 but not at 8 or below.
    for (Case c : {Case{10, 1280, 720, true}, Case{9, 1152, 648, true}, Case{8, 1024, 576, false},
                   Case{7, 896, 504, false}, Case{6, 768, 432, false}}) {
        p->SetResolution(c.quality);
        EXPECT_EQ(window->width, c.w) << c.quality;
        EXPECT_EQ(window->height, c.h) << c.quality;
        EXPECT_EQ(window->anisotropicForced, c.anisotropic) << c.quality;
        EXPECT_EQ(window->mode, FullScreenMode::FullScreenWindow);
    }
}

TEST_F(StateTest, FirstStartPicksTheRenderQualityFromTheProcessorCount) {
    auto* window = dynamic_cast<HeadlessWindowSystem*>(&Services::Get().window());
    ASSERT_NE(window, nullptr);
    struct Case {
        float stored;
        int cores;
        float applied;
    };
    // A stored 0 means no choice yet, and the processor count decides: 4 and 7 cores give 6, 8 and
    // 16 give 9. A stored 7 or 10 is kept whatever the count.
    for (Case c :
         {Case{0, 4, 6}, Case{0, 7, 6}, Case{0, 8, 9}, Case{0, 16, 9}, Case{7, 4, 7}, Case{10, 16, 10}}) {
        Prefs::SetFloat("RenderQuality", c.stored);
        // Both the preference and the device info must be in place before MakeProvider, because
        // the quality is picked and applied while the record starts. The language is passed on
        // from the host, so only the core count is made up.
        Services::Get().Install<FixedDeviceInfo>(c.cores, HostDeviceInfo().Language());
        Provider* p = MakeProvider();
        // The width shows which quality was applied: 1280 * 6 / 10 = 768 for a first start on 4
        // cores, 1152 on 8.
        EXPECT_EQ(window->width, static_cast<int>(1280 * c.applied / 10)) << c.stored << " " << c.cores;
        // The picked quality is written back, so the next start finds a stored value and does not
        // choose again.
        EXPECT_EQ(Prefs::GetFloat("RenderQuality"), c.applied);
        // The record is removed and a step run before the next case, so each case starts a record
        // of its own without an older one beside it.
        Destroy(&p->gameObject());
        Step();
    }
}

TEST_F(StateTest, StartResolutionIsRememberedAcrossScreenChanges) {
    // Set before the record is created, since that is when the screen size is taken and stored in
    // the preferences.
    Screen::SetSize(1920, 1080);
    Provider* p = MakeProvider();
    EXPECT_EQ(p->startResolution, (Resolution{1920, 1080}));
    EXPECT_EQ(Prefs::GetInt("StartResolutionX"), 1920);
    EXPECT_EQ(Prefs::GetInt("StartResolutionY"), 1080);
    Destroy(&p->gameObject());
    Step();
    Screen::SetSize(800, 600);
    // The second record starts on an 800 by 600 screen but takes the stored 1920 by 1080. Without
    // that, a screen already scaled down would become the new base and shrink further with every
    // start.
    EXPECT_EQ(MakeProvider()->startResolution, (Resolution{1920, 1080}));
}

TEST_F(StateTest, RadiusPositionLiesOnTheCircleAtTheDrawnAngle) {
    Provider* p = MakeProvider();
    const Vec3 centre(3, 1.5f, -2);
    for (uint32_t seed : {1u, 7u, 42u, 1000u}) {
        // Seeding twice with the same number lets the test draw the very value the method will
        // draw. The method must therefore take its angle from the first Random::value() after
        // seeding; an extra draw before it breaks the match.
        Random::Seed(seed);
        float a = Random::value() * 360.f * math::kDeg2Rad;
        Random::Seed(seed);
        Vec3 q = p->GetRadiusPosition(centre, 4);
        // Sine goes to x and cosine to z, so an angle of 0 points along positive z: from the
        // centre (3, 1.5, -2) with radius 4 that is (3, 1.5, 2). The height is passed through
        // unchanged, hence the exact comparison for y.
        EXPECT_NEAR(q.x, 3 + std::sin(a) * 4, 1e-5) << seed;
        EXPECT_EQ(q.y, 1.5f);
        EXPECT_NEAR(q.z, -2 + std::cos(a) * 4, 1e-5) << seed;
    }
}

TEST_F(StateTest, DisplayNamesOfSavedLevels) {
    Provider* p = MakeProvider();
    SetLocalizedTexts(
        std::make_shared<TableTexts>(std::map<int, std::string>{{147, "Base"}, {148, "Level"}}));
    // The digits of the scene name follow text 148, and letters after them are dropped, so
    // Level1New becomes Level 1. Hub uses text 147 alone, and a name without digits leaves the
    // word with its trailing space.
    const std::pair<const char*, const char*> cases[] = {{"Level1New", "Level 1"},
                                                         {"Level12", "Level 12"},
                                                         {"Level7", "Level 7"},
                                                         {"Hub", "Base"},
                                                         {"Lvl", "Level "}};
    for (auto [scene, shown] : cases) EXPECT_EQ(p->GetLocalizationLevelName(scene), shown) << scene;
    // The texts are swapped while the same record lives on, so the names must be looked up on each
    // call and not kept from an earlier one.
    SetLocalizedTexts(
        std::make_shared<TableTexts>(std::map<int, std::string>{{147, "База"}, {148, "Уровень"}}));
    EXPECT_EQ(p->GetLocalizationLevelName("Level3"), "Уровень 3");
}

}  // namespace
}  // namespace ash
