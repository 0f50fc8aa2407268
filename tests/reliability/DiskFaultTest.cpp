// Saves on a full disk, a read-only disk and a folder the game may not write: the last good save
// survives, and the player is told on screen, never shown a success.
#include "reliability/ReliabilitySupport.h"

#include "hud/UI.h"
#include "platform/core/Log.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace ash::test {
namespace {

#define NEED_ROOT()                                                                               \
    if (!IsRoot()) GTEST_SKIP() << "needs root to mount a small disk (CI runs as root); skipped"; \
    static_assert(true)

class DiskFault : public SaveFaultTest {
  protected:
    std::string Mount(const std::string& options) {
        std::string m = MountTmpfs(options);
        if (!m.empty()) mounts.push_back(m);
        return m;
    }
};

// Zero to four pages left: whatever the save says happened is what the slot then holds.
TEST_F(DiskFault, AFullDiskNeverLosesTheLastSaveNorFakesSuccess) {
    NEED_ROOT();
    int refused = 0;
    for (int pagesFree = 0; pagesFree <= 4; ++pagesFree) {
        SCOPED_TRACE("pages free: " + std::to_string(pagesFree));
        std::string disk = Mount("size=64k");
        ASSERT_FALSE(disk.empty());
        StartOn(disk);
        ASSERT_TRUE(SaveMarked(1, 100));
        FillDisk(disk, pagesFree);
        failures.clear();
        Log::ClearMemory();
        if (SaveMarked(1, 200 + pagesFree)) {
            EXPECT_TRUE(failures.empty());
            EXPECT_EQ(LoadedCredit(1), 200 + pagesFree);
        } else {
            ++refused;
            ExpectRefused(1, 100);
        }
    }
    EXPECT_GT(refused, 0) << "with no page free the save cannot have been written";
}

TEST_F(DiskFault, NoInodeLeftKeepsTheLastSave) {
    NEED_ROOT();
    std::string disk = Mount("size=1m,nr_inodes=32");
    ASSERT_FALSE(disk.empty());
    StartOn(disk);
    ASSERT_TRUE(SaveMarked(2, 100));
    for (int i = 0; i < 64; ++i) std::ofstream(disk + "/inode" + std::to_string(i)) << 'x';
    ASSERT_FALSE(SaveMarked(2, 200));
    ExpectRefused(2, 100);
}

TEST_F(DiskFault, AReadOnlyDiskKeepsTheLastSave) {
    NEED_ROOT();
    std::string disk = Mount("size=1m");
    ASSERT_FALSE(disk.empty());
    StartOn(disk);
    ASSERT_TRUE(SaveMarked(3, 100));
    ASSERT_TRUE(Remount(disk, "ro"));
    ASSERT_FALSE(SaveMarked(3, 200));
    ExpectRefused(3, 100);
}

TEST_F(DiskFault, AMissingFolderOnAReadOnlyDiskIsReportedNotCrashedOn) {
    NEED_ROOT();
    std::string disk = Mount("size=1m");
    ASSERT_FALSE(disk.empty());
    ASSERT_TRUE(Remount(disk, "ro"));
    StartOn(disk + "/Ashvale");
    ASSERT_FALSE(SaveMarked(1, 200));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, disk + "/Ashvale/Asset.assets");
    EXPECT_TRUE(NoticeShows("Asset.assets"));
    EXPECT_EQ(LoadedCredit(1), -1) << "nothing to load, nothing made up";
}

// Root writes anywhere, so the game runs as an unprivileged user in a child process for this one.
TEST_F(DiskFault, AFolderTheGameMayNotWriteKeepsTheLastSave) {
    std::string dir = MakeTempDir("ashvale-denied");
    StartOn(dir);
    ASSERT_TRUE(SaveMarked(1, 100));
    engine.reset();
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    auto run = [&] {
        StartOn(dir);
        failures.clear();
        Log::ClearMemory();
        EXPECT_FALSE(SaveMarked(1, 200));
        ExpectRefused(1, 100);
    };
    if (!IsRoot()) {
        run();
    } else {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            if (dropped) run();
            ::_exit(!dropped ? 3 : ::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "the child died: " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged game's checks (3: could not drop root)";
    }
    ::chmod(dir.c_str(), 0755);
    std::filesystem::remove_all(dir);
}

// Inside a level the HUD's notification tells the player, in every language it offers; the menu
// window stays for the menus.
class NotifyingUI : public UI {
  public:
    std::vector<std::string> texts;
    void ShowNotification(std::string ru, std::string en, std::string de, std::string fr, std::string es,
                          std::string ko) override {
        texts = {ru, en, de, fr, es, ko};
    }
};

TEST_F(DiskFault, InALevelTheHudNotificationTellsThePlayer) {
    std::string dir = MakeTempDir("ashvale-denied");
    StartOn(dir);
    auto* hud = GameObject::Create("UI")->AddComponent<NotifyingUI>();
    Step();
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    auto attempt = [&] {
        bool saved = SaveMarked(1, 200);
        ::_exit(saved                                                                              ? 1
                : hud->texts.size() == 6 && !hud->texts[1].empty() && !NoticeShows("Asset.assets") ? 0
                                                                                                   : 2);
    };
    // As root the folder is writable anyway: the attempt runs as an unprivileged user.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (IsRoot() && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        attempt();
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.c_str(), 0755);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the save did not fail; 2: the HUD was not told, or the menu window showed";
}

}  // namespace
}  // namespace ash::test
