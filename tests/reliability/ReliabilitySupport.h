#pragma once
// What the reliability tests share: a game state on a data folder of the test's choosing (a small
// mounted disk, a read-only one), and the save facts they check.
#include "support/TestEngine.h"

#include "state/Provider.h"

#include <string>
#include <vector>

namespace ash::test {

// Mounting needs root; the parts that do skip with this message otherwise.
bool IsRoot();
// Mounts a tmpfs with `options` ("size=64k", "size=1m,nr_inodes=16") at a fresh folder; empty when not
// permitted. Unmount() takes it away again.
std::string MountTmpfs(const std::string& options);
bool Remount(const std::string& where, const std::string& options);
void Unmount(const std::string& where);
// Leaves `pagesFree` pages free on the file system of `dir` (a filler file takes the rest).
void FillDisk(const std::string& dir, int pagesFree);

class SaveFaultTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A new engine on `dir`, with a provider and the save-failure notice in its scene.
    void StartOn(const std::string& dir);
    // Saves with `credit` as the mark; the result SaveGame reported.
    bool SaveMarked(int slot, int credit);
    // The credit the slot loads with (-1: nothing loaded).
    int LoadedCredit(int slot);
    // Whether the notice shows the failure on screen, with the file's name in it.
    bool NoticeShows(const std::string& fileName);
    // The last save of `slot` failed: reported with the file, on screen and in the log; the slot still
    // loads the save before it, marked `keptCredit`.
    void ExpectRefused(int slot, int keptCredit);

    Provider* p = nullptr;
    std::vector<SaveFailure> failures;
    std::vector<std::string> mounts;

  private:
    Connection failed_;
};

}  // namespace ash::test
