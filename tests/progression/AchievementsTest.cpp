// Progress by key, the delayed save and the two progress files.
#include "ProgressionFixture.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "progression/AchievementsService.h"
#include "progression/GoogleAchievements.h"

#include <set>

namespace ash::test {
namespace {

// Progress stops at the target, the notice comes only on the step that completes an entry, and a
// call that changes nothing must not start the delayed save.
TEST_F(ProgressionTest, TargetOneCompletesOnceWithOneNoticeAndLaterCallsScheduleNoSave) {
    Achievements* a = MakeList(SmallList());
    std::vector<std::string> notices;
    Connection c =
        AchievementNotices::Unblocked().Connect([&](const Achievement& e) { notices.push_back(e.ident); });

    // The second argument is the delay in seconds before the progress is saved.
    a->AddAchievementProgress("FirstBlood", 3);
    EXPECT_TRUE(a->Find("FirstBlood")->complete);
    EXPECT_EQ(a->Find("FirstBlood")->currProgress, 1);
    EXPECT_EQ(notices, std::vector<std::string>{"FirstBlood"});
    // 4 seconds of game time, past the delay of 3.
    Step(40, 0.1f);
    ASSERT_EQ(Saves(), 1u);

    for (int i = 0; i < 3; ++i) a->AddAchievementProgress("FirstBlood", 3);
    a->AddAchievementProgress("NoSuchKey", 3);
    // Neither a completed entry nor an unknown key leaves a save waiting. The further 4 seconds
    // confirm it by the unchanged count.
    EXPECT_FALSE(a->_saveDelayProcess);
    Step(40, 0.1f);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(a->Find("FirstBlood")->currProgress, 1);
    EXPECT_EQ(a->GetCompleteCount(), 1);

    // Counting up to a larger target announces only the last step, and never passes the target.
    for (int i = 0; i < 5; ++i) a->AddAchievementProgress("Butcher", 0);
    // Five calls were made against a target of 3: the third completes the entry and gives the one
    // notice, and the last two are ignored.
    EXPECT_EQ(notices, (std::vector<std::string>{"FirstBlood", "Butcher"}));
    EXPECT_EQ(a->Find("Butcher")->currProgress, 3);
}

// Each new event restarts the delay, so a run of kills costs one write instead of ten.
TEST_F(ProgressionTest, ABurstGivesOneSaveThreeSecondsAfterTheLastEvent) {
    Achievements* a = MakeList({Entry("Butcher", 50)});
    for (int i = 0; i < 10; ++i) {
        a->AddAchievementProgress("Butcher", 3);
        Step(2, 0.1f);  // ten events within two seconds
    }
    // The last event came 0.2 s ago.
    Step(27, 0.1f);
    // 0.2 and 2.7 make 2.9 seconds since the last event, just short of the delay, but about 4.7
    // since the first. A delay counted from the first event would have saved by now.
    EXPECT_EQ(Saves(), 0u);
    EXPECT_FALSE(files::Exists(MainFile()));
    // Brings the time since the last event to about 3.2 seconds, past the delay.
    Step(3, 0.1f);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_TRUE(files::Exists(MainFile()));
    // One save writes both files, and Saves() counts it once.
    EXPECT_TRUE(files::Exists(ReserveFile()));
    Step(50, 0.1f);
    EXPECT_EQ(Saves(), 1u);
}

// The delay runs on game time. One second passes, then 100 frames with the time scale at zero add
// nothing, and the final 2.5 seconds bring the total to 3.5.
TEST_F(ProgressionTest, StoppedGameTimeHoldsAPendingSave) {
    Achievements* a = MakeList(SmallList());
    a->AddAchievementProgress("Butcher", 3);
    Step(10, 0.1f);
    Time::SetTimeScale(0);
    Step(100, 0.1f);
    EXPECT_EQ(Saves(), 0u);
    // The save is held, not dropped: the flag stays set throughout the pause.
    EXPECT_TRUE(a->_saveDelayProcess);
    Time::SetTimeScale(1);
    Step(25, 0.1f);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_FALSE(a->_saveDelayProcess);
}

TEST_F(ProgressionTest, ThePendingSaveIsWrittenWhenTheListGoesAway) {
    Achievements* a = MakeList(SmallList());
    a->AddAchievementProgress("Hero", 3);
    // Destroyed long before the 3 seconds are over, so the list has to write the waiting progress
    // itself as it goes.
    Destroy(&a->gameObject());
    Step();
    EXPECT_EQ(Saves(), 1u);
    // A new list starts without progress, so a completed Hero can only have come from the file.
    Achievements* b = MakeList(SmallList());
    b->LoadProgress();
    EXPECT_TRUE(b->Find("Hero")->complete);
}

TEST_F(ProgressionTest, TheFileRoundTripsInTheDocumentedForm) {
    Achievements* a = MakeList(SmallList());
    a->AddAchievementProgress("FirstBlood", 0);
    a->AddAchievementProgress("Butcher", 0);
    a->SaveProgress();
    a->SaveProgressReserv();
    const std::string text = *files::ReadAll(MainFile());
    // The reserve must be an exact copy, since loading falls back to it when the main file is
    // damaged.
    EXPECT_EQ(text, *files::ReadAll(ReserveFile()));
    EXPECT_NE(text.find("<Achievements>"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<Achievement Ident="FirstBlood" Progress="1" Complete="True" />)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(<Achievement Ident="Butcher" Progress="1" Complete="False" />)"),
              std::string::npos)
        << text;
    // Entries are written in the order of the list, which keeps the file the same for the same
    // progress.
    EXPECT_LT(text.find("FirstBlood"), text.find("Butcher"));
    EXPECT_LT(text.find("Butcher"), text.find("Hero"));

    Destroy(&a->gameObject());
    Step();
    Achievements* b = MakeList(SmallList());
    // The values read back must match what was saved, including an entry that was started but not
    // finished.
    b->LoadProgress();
    EXPECT_TRUE(b->Find("FirstBlood")->complete);
    EXPECT_EQ(b->Find("Butcher")->currProgress, 1);
    EXPECT_FALSE(b->Find("Butcher")->complete);
    EXPECT_EQ(b->Find("Hero")->currProgress, 0);
    EXPECT_EQ(b->GetCompleteCount(), 1);
}

TEST_F(ProgressionTest, ReadingSkipsUnknownKeysAndKeepsProgressWithinTheTarget) {
    WriteFile(MainFile(),
              "<Achievements>\n"
              "  <Achievement Ident=\"Removed\" Progress=\"5\" Complete=\"True\" />\n"
              "  <Achievement Ident=\"Butcher\" Progress=\"99\" Complete=\"false\" />\n"
              "</Achievements>\n");
    Achievements* a = MakeList(SmallList());
    a->LoadProgress();
    // The file says 99, which is cut down to the target of 3.
    EXPECT_EQ(a->Find("Butcher")->currProgress, 3);
    // Completion comes from the stored flag and is not worked out from the progress: Butcher
    // stands at its target but was saved as not complete. The removed key, though marked complete,
    // is not counted either.
    EXPECT_EQ(a->GetCompleteCount(), 0);
    // An unknown key is no damage. Files that still name a removed achievement have to load
    // normally.
    EXPECT_FALSE(Log::Contains("was not loaded"));
}

// A damaged main file: the reserve copy is read and nothing of the damaged file is applied.
TEST_F(ProgressionTest, ADamagedMainFileLoadsFromTheReserve) {
    Achievements* writer = MakeList(SmallList(), "Writer");
    // Two steps give Butcher the value 2, which is found only in the reserve copy once the main
    // file has been overwritten below.
    writer->AddAchievementProgress("Butcher", 0);
    writer->AddAchievementProgress("Butcher", 0);
    writer->SaveProgress();
    writer->SaveProgressReserv();
    const std::string whole = *files::ReadAll(MainFile());
    Destroy(&writer->gameObject());
    Step();

    // Deliberately left without its closing tag. Used alone it is a document cut short; with a
    // further row and the closing tag it is well formed but carries a bad value after a good Hero
    // row. Hero becoming complete would therefore show that rows were applied before the whole
    // file had been checked.
    const std::string otherValues =
        "<Achievements>\n  <Achievement Ident=\"Hero\" Progress=\"1\" Complete=\"True\" />\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"not XML", "garbage \x01\x02"},
        {"other values, cut short", otherValues},
        {"a progress that is not a number",
         otherValues +
             "  <Achievement Ident=\"Butcher\" Progress=\"two\" Complete=\"False\" />\n</Achievements>\n"},
        {"a flag that is not a flag",
         otherValues +
             "  <Achievement Ident=\"Butcher\" Progress=\"2\" Complete=\"maybe\" />\n</Achievements>\n"},
        {"no ident", otherValues + "  <Achievement Progress=\"2\" Complete=\"True\" />\n</Achievements>\n"},
        {"another document", "<Provider NextLevel=\"3\" />\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        WriteFile(MainFile(), text);
        // The message from the previous case would otherwise satisfy the check below.
        Log::ClearMemory();
        Achievements* a = MakeList(SmallList());
        a->LoadProgress();
        EXPECT_EQ(a->Find("Butcher")->currProgress, 2);
        // Hero is complete only in the damaged text, so this must stay false.
        EXPECT_FALSE(a->Find("Hero")->complete);
        EXPECT_TRUE(Log::Contains("read from the reserve copy"));
        // Removed at once, because only one list may exist and the next case creates its own
        // without a frame in between.
        engine->DestroyImmediate(&a->gameObject());
    }

    // Both copies damaged: nothing changes, and the log says why.
    WriteFile(MainFile(), whole.substr(0, 10));
    WriteFile(ReserveFile(), otherValues);
    Log::ClearMemory();
    Achievements* a = MakeList(SmallList());
    // Progress is set by hand so that a reset would be noticed. When both copies are unreadable,
    // what is in memory has to stay as it is.
    a->achievementsBD[0].currProgress = 1;
    a->achievementsBD[0].complete = true;
    a->LoadProgress();
    EXPECT_TRUE(a->Find("FirstBlood")->complete);
    EXPECT_EQ(a->Find("Butcher")->currProgress, 0);
    EXPECT_TRUE(Log::Contains("progress was not loaded"));
}

// The file on disk is older than the list: it was saved before Hero was completed, and the newer
// save is still waiting for its 3 seconds. Loading must not bring the older state back, and it
// leaves no save waiting.
TEST_F(ProgressionTest, LoadingWhileASaveWaitsKeepsTheNewerProgress) {
    Achievements* a = MakeList(SmallList());
    a->SaveProgress();
    a->AddAchievementProgress("Hero", 3);
    a->LoadProgress();
    EXPECT_TRUE(a->Find("Hero")->complete);
    EXPECT_FALSE(a->_saveDelayProcess);
}

// A missing main file counts as a fresh start, unlike a damaged one. The reserve still holds
// FirstBlood as complete, but it must not be read, so deleting the main file is enough to begin
// again.
TEST_F(ProgressionTest, AMissingMainFileResetsProgressEvenWhenTheReserveExists) {
    Achievements* writer = MakeList(SmallList());
    writer->AddAchievementProgress("FirstBlood", 0);
    // With a delay of 0 two frames are enough for both files to be written.
    Step(2);
    ASSERT_TRUE(files::Exists(ReserveFile()));
    Destroy(&writer->gameObject());
    Step();
    ASSERT_TRUE(files::Delete(MainFile()));

    Achievements* a = MakeList(SmallList());
    a->LoadProgress();
    EXPECT_EQ(a->GetCompleteCount(), 0);
    EXPECT_EQ(a->Find("FirstBlood")->currProgress, 0);
}

// The list that came first stays and keeps its progress; a later one removes itself. This matters
// because the scene that brings the list can be entered more than once.
TEST_F(ProgressionTest, OneListForTheWholeRun) {
    Achievements* first = MakeList(SmallList());
    first->AddAchievementProgress("Butcher", 3);
    // A second scene object with its own list, as entering the main menu again brings.
    MakeList(SmallList(), "Achievements 2");
    Step();
    EXPECT_EQ(Achievements::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<Achievements>().size(), 1u);
    EXPECT_EQ(first->Find("Butcher")->currProgress, 1);
    // The persistent scene keeps the list alive when the game changes scenes.
    EXPECT_EQ(first->gameObject().scene(), &engine->persistentScene());

    Log::ClearMemory();
    Destroy(&first->gameObject());
    Step();
    // Once the list is gone the instance must be null and not point at the destroyed object, and
    // by then the log has to show the error.
    EXPECT_EQ(Achievements::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains("[Achievements] Error!"));
}

// Checks the list that ships with the game, not the small one used above, so a missing text, icon
// or key is found here and not during play.
TEST_F(ProgressionTest, TheGameListNamesEveryRaisedKeyAndDescribesItInBothLanguages) {
    const GameObject* t = Content::Template("Achievements");
    ASSERT_NE(t, nullptr);
    const Achievements* list = t->GetComponent<Achievements>();
    ASSERT_NE(list, nullptr);
    std::set<std::string> keys;
    for (const Achievement& a : list->achievementsBD) {
        SCOPED_TRACE(a.ident);
        // insert reports false when the key is already in the set, which catches a key listed
        // twice.
        EXPECT_TRUE(keys.insert(a.ident).second) << "listed twice";
        EXPECT_GE(a.targetProgress, 1);
        EXPECT_FALSE(a.ruName.empty() || a.enName.empty() || a.ruDescr.empty() || a.enDescr.empty());
        EXPECT_FALSE(a.googleId.empty());
        EXPECT_TRUE(files::Exists(assetsDir + "/textures/" + a.icon.name + ".png")) << a.icon.name;
        // The template is where a new list starts, so progress left in it would be given to new
        // players.
        EXPECT_EQ(a.currProgress, 0);
        EXPECT_FALSE(a.complete);
    }
    // Written out by hand and compared as a whole set, so both a missing and an extra entry fail.
    // A key added to or removed from the game's list has to be changed here too.
    const std::set<std::string> raised = {"FirstBlood", "Butcher",  "KillingMachine",  "TreasureHunter",
                                          "secret1",    "secret7",  "NoLongerABeggar", "RichMan",
                                          "Collector",  "Improver", "Superman",        "Careful",
                                          "FirstSteps", "FarGone",  "FinishLine",      "Hero"};
    EXPECT_EQ(keys, raised);
}

TEST_F(ProgressionTest, ABadListInDataIsRefusedWithItsReason) {
    Achievement a;
    std::string err;
    // The four refused forms are a missing ident, a target of 0, which is below the least allowed
    // value of 1, a target that is not a whole number, and an ident that is not text.
    for (const char* bad : {R"({"enName": "x"})", R"({"ident": "A", "targetProgress": 0})",
                            R"({"ident": "A", "targetProgress": 2.5})", R"({"ident": 5})"}) {
        SCOPED_TRACE(bad);
        // The string is reused, so an old reason must not pass for the new one.
        err.clear();
        EXPECT_FALSE(FieldTraits<Achievement>::FromString(bad, a, err));
        EXPECT_FALSE(err.empty());
    }
    // Fields left out are accepted here: the ident, one name and the target are enough.
    ASSERT_TRUE(FieldTraits<Achievement>::FromString(
        R"({"ident": "A", "enName": "Name", "targetProgress": 4})", a, err));
    EXPECT_EQ(a.ident, "A");
    EXPECT_EQ(a.targetProgress, 4);
}

// The component signs in when it starts. Reports reach the service's progress only after a
// successful sign-in, and the log speaks of success only then.
TEST_F(ProgressionTest, ThePlatformServiceSignsInAtStartAndReportsOnlyWhenSignedIn) {
    auto local = std::make_unique<LocalAchievementsService>();
    // Install takes ownership, so a plain pointer is kept first to look at the service afterwards.
    LocalAchievementsService* service = local.get();
    AchievementsService::Install(std::move(local));
    auto* g = GameObject::Create("Services")->AddComponent<GoogleAchievements>();
    // The first frame starts the component, which activates the service and signs in without a
    // further call.
    Step();
    EXPECT_TRUE(service->active());
    EXPECT_TRUE(service->signedIn());

    g->UnlockAchievement("ashvale_hero");
    g->AddAchievementProgress("ashvale_butcher");
    g->AddAchievementProgress("ashvale_butcher");
    // An unlock reports 100, while each added step counts 1, so two calls give 2.
    EXPECT_EQ(service->progress().at("ashvale_hero"), 100);
    EXPECT_EQ(service->progress().at("ashvale_butcher"), 2);
    EXPECT_EQ(Log::Count("Achievement Succesfull Unlocked"), 1u);
    EXPECT_EQ(Log::Count("Progress Succesfull Added"), 2u);

    // A player who refuses the sign-in: nothing is reported, nothing claims success.
    auto refusing = std::make_unique<LocalAchievementsService>();
    refusing->signInAllowed = false;
    // The first service has been given away and is about to be replaced, so the pointer is moved
    // to the new one before Install.
    service = refusing.get();
    AchievementsService::Install(std::move(refusing));
    // The success messages of the first half would otherwise make the check below fail.
    Log::ClearMemory();
    g = GameObject::Create("Services 2")->AddComponent<GoogleAchievements>();
    Step();
    EXPECT_FALSE(service->signedIn());
    g->UnlockAchievement("ashvale_hero");
    g->AddAchievementProgress("ashvale_butcher");
    g->ShowAchievementsUI();
    EXPECT_TRUE(service->progress().empty());
    EXPECT_FALSE(Log::Contains("Succesfull"));
    // The service records attempts as well as results: five calls are noted although no progress
    // was accepted, and the request to show the list is the last.
    ASSERT_EQ(service->calls().size(), 5u);
    EXPECT_EQ(service->calls()[4].op, "show");
    // The installed service is shared beyond this test, so it is taken out again; the pointer must
    // not be used after this.
    AchievementsService::Install(nullptr);
}

}  // namespace
}  // namespace ash::test
