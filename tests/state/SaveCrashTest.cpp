// Saves survive being cut short and processes killed mid-write.
#include "state/SaveLevelFixture.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace ash {
namespace {

using test::LevelSaveTest;
using test::StateTest;

// Every prefix of a real level save as the main file: the load never applies part of it. Either the
// prefix is still the whole document (only trailing white space cut) or the reserve copy is used.
TEST_F(LevelSaveTest, AMainFileCutAtAnyByteNeverLoadsPartially) {
    p->SaveGame(1);
    const std::string whole = ReadFile(p->savePath);
    auto afterPhase1 = Snapshot(*p);
    afterPhase1["loadProcess"] = "true";
    afterPhase1["loadSlot"] = "1";
    ASSERT_GT(whole.size(), 2000u);
    Log::SetConsoleLevel(LogLevel::Error);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        WriteFile(p->savePath, whole.substr(0, cut));
        // Another state in the record, so a partial read would show.
        p->credit = -1;
        p->hp = -1;
        p->quasarTotalMiss = -1;
        p->hellFireDmg = -1;
        p->loadProcess = false;
        p->loadColors.clear();
        Log::ClearMemory();
        p->LoadGame(1, !p->CheckSaveFileIsNotBroken(1));
        ASSERT_EQ(Snapshot(*p), afterPhase1) << "phase 1 at cut " << cut;
        Step();  // the saved scene loads
        ASSERT_EQ(Enemy(0)->health, 100) << "the level was loaded again";
        p->LoadGame(1, !p->CheckSaveFileIsNotBroken(1));
        ASSERT_FALSE(p->loadProcess) << "cut " << cut;
        ASSERT_EQ(Enemy(0)->health, 40) << "phase 2 at cut " << cut;
        ASSERT_FALSE(GameObject::Find("/_ITEM")->GetChild(1)->activeSelf()) << "cut " << cut;
        ASSERT_EQ(GameObject::Find("/_ENGINE_")->GetComponent<FakeLevelEngine>()->restored.size(), 1u) << cut;
        ASSERT_FALSE(Log::Contains("was not loaded")) << "cut " << cut;
    }
}

// A child process saves in a loop and is killed at random moments: a whole, consistent slot is
// always left behind.
TEST_F(StateTest, KilledWhileSavingAlwaysLeavesALoadableSlot) {
    Provider* p = MakeProvider();
    p->credit = p->nextLevel = p->totalSuppliesUses = 1;
    p->SaveGame(1);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int last = 1;
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = last + 1;; ++i) {
                p->credit = p->nextLevel = p->totalSuppliesUses = i;
                p->SaveGame(1);
            }
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        p->credit = p->nextLevel = p->totalSuppliesUses = 0;
        ASSERT_TRUE(p->CheckExistSaveFile(1)) << "round " << round;
        p->LoadGame(1, !p->CheckSaveFileIsNotBroken(1));
        ASSERT_GE(p->credit, last) << "round " << round;
        ASSERT_EQ(p->nextLevel, p->credit) << "one save, never a mix";
        ASSERT_EQ(p->totalSuppliesUses, p->credit);
        last = p->credit;
    }
    EXPECT_GT(last, 1) << "the child got some saves done";
}

}  // namespace
}  // namespace ash
