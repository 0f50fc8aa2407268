/*
 * Puts a game on a data folder that can be made full or read-only, then checks what a refused save
 * leaves behind. StartOn builds an engine and a provider on the folder, SaveMarked writes a credit
 * value as a mark, and LoadedCredit reads it back, which tells a test which save survived.
 * ExpectRefused compares that mark with the reported failure, the log and the notice on screen.
 */
#include "reliability/ReliabilitySupport.h"

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>

namespace ash::test {

bool IsRoot() {
    return ::geteuid() == 0;
}

std::string MountTmpfs(const std::string& options) {
    std::string where = MakeTempDir("ashvale-disk");
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        std::filesystem::remove(where);
        return {};
    }
    return where;
}

bool Remount(const std::string& where, const std::string& options) {
    // Read-only is a mount flag, so it is taken from the text: options containing "ro" add
    // MS_RDONLY, others leave it out and make the disk writable again.
    unsigned long flags = MS_REMOUNT | (options.find("ro") != std::string::npos ? MS_RDONLY : 0);
    return ::mount("tmpfs", where.c_str(), "tmpfs", flags, options.c_str()) == 0;
}

void Unmount(const std::string& where) {
    ::umount2(where.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(where, ec);
}

void FillDisk(const std::string& dir, int pagesFree) {
    struct statvfs s {};
    ASSERT_EQ(::statvfs(dir.c_str(), &s), 0);
    const unsigned long long page = s.f_bsize;
    const unsigned long long avail = static_cast<unsigned long long>(s.f_bavail) * page;
    const unsigned long long keep = static_cast<unsigned long long>(pagesFree) * page;
    std::ofstream filler(dir + "/filler", std::ios::binary | std::ios::app);
    std::string block(page, 'x');
    // Whole blocks are written while more than `keep` would remain: with 16 pages available and 2
    // to keep, 14 are written. Nothing is written if `pagesFree` already covers what is available.
    for (unsigned long long written = 0; written + keep < avail; written += page)
        filler.write(block.data(), block.size());
    filler.close();
}

void SaveFaultTest::SetUp() {
    EngineTest::SetUp();
    failed_ = Provider::SaveFailed().Connect([this](const SaveFailure& f) { failures.push_back(f); });
}

void SaveFaultTest::TearDown() {
    // The engine ends before the disks under its data folder are taken away.
    engine.reset();
    for (const std::string& m : mounts) Unmount(m);
    EngineTest::TearDown();
}

void SaveFaultTest::StartOn(const std::string& dir) {
    // Without this reset, the assignment below would construct the new engine while the old one
    // still exists.
    engine.reset();
    EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.assetsDir = assetsDir;
    cfg.seed = 1;
    engine = std::make_unique<Engine>(cfg);
    p = GameObject::Create("Provider")->AddComponent<Provider>();
    ASSERT_NE(Content::Instantiate("ui/SaveFailureNotice"), nullptr);
    Step();
}

bool SaveFaultTest::SaveMarked(int slot, int credit) {
    p->credit = credit;
    return p->SaveGame(slot);
}

int SaveFaultTest::LoadedCredit(int slot) {
    // The -1 replaces the credit left by SaveMarked, so a load that does nothing cannot look like
    // a success.
    p->credit = -1;
    p->loadProcess = false;
    p->LoadGame(slot, !p->CheckSaveFileIsNotBroken(slot));
    return p->credit;
}

bool SaveFaultTest::NoticeShows(const std::string& fileName) {
    GameObject* window = GameObject::Find("/SaveFailureNotice/Window");
    if (!window || !window->activeInHierarchy()) return false;
    auto* text = window->FindChild("Message")->GetComponent<Text>();
    return text && text->text.find(fileName) != std::string::npos;
}

void SaveFaultTest::ExpectRefused(int slot, int keptCredit) {
    ASSERT_FALSE(failures.empty()) << "a failed save must be reported";
    const SaveFailure& f = failures.back();
    EXPECT_EQ(f.slot, slot);
    EXPECT_EQ(f.path, p->SlotPath(slot, false));
    EXPECT_FALSE(f.error.empty());
    EXPECT_TRUE(Log::Contains("cannot write '" + f.path + "'")) << "the log line names the file";
    EXPECT_TRUE(NoticeShows(std::filesystem::path(f.path).filename().string())) << "the player is told";
    EXPECT_EQ(LoadedCredit(slot), keptCredit) << "the last good save survives";
}

}  // namespace ash::test
