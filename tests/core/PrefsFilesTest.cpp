/*
 * Exercises the preferences and the file helpers on real files in the fixture's data directory. A
 * changed preference lives in memory until a frame ends or Save is called, so the tests step or
 * save first and then restart or reopen to see what reached the disk. The file tests use the same
 * directory and check atomic writes, leftovers, listing and name rules.
 */
#include "platform/core/Files.h"
#include "platform/core/Prefs.h"
#include "support/TestEngine.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace ash {
namespace {

using PrefsFilesTest = test::EngineTest;

TEST_F(PrefsFilesTest, PreferencesPersistAcrossRestarts) {
    Prefs::SetInt("Vibration", 1);
    Prefs::SetFloat("Sensitivity", 0.14f);
    Prefs::SetString("Language", "Русский <&> \"x\"");
    Step();  // written at the end of the frame
    RestartEngine();
    EXPECT_EQ(Prefs::GetInt("Vibration", 0), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sensitivity", 0), 0.14f);
    EXPECT_EQ(Prefs::GetString("Language"), "Русский <&> \"x\"");
    EXPECT_EQ(Prefs::GetInt("Missing", 42), 42);
    // Values keep their type: asking for an int under a key that holds text gives the caller's
    // default, just as a missing key does.
    EXPECT_EQ(Prefs::GetInt("Language", 5), 5) << "a text is not an int";
}

TEST_F(PrefsFilesTest, ChangesEveryFrameAreWrittenAtMostOnceASecond) {
    const std::string file = files::Join(dataDir, "prefs.xml");
    Prefs::SetFloat("MusicVolume", 0.f);
    Step();
    ASSERT_TRUE(files::Exists(file)) << "the first change is written at once";
    // The modification time serves as the evidence: if it is unchanged after the loop, the 30
    // changes were held back in memory.
    auto firstWrite = files::LastWriteTime(file);
    for (int i = 1; i <= 30; ++i) {  // half a second of dragging a slider
        Prefs::SetFloat("MusicVolume", i / 30.f);
        Step();
    }
    EXPECT_EQ(files::LastWriteTime(file), firstWrite);
    EXPECT_TRUE(Prefs::dirty());
    // 30 frames and 40 more make 70, which at 60 a second is past the one-second limit, so the
    // held change has to be written by now.
    Step(40);
    EXPECT_FALSE(Prefs::dirty());
    RestartEngine();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 1.f);
}

TEST_F(PrefsFilesTest, KilledWriterNeverLeavesAHalfFile) {
    // A child process saves in a loop and is killed at some moment; the file is always whole.
    int whole = 0;
    // The delay grows from 2 ms to 12.5 ms over the eight rounds, so the kill lands at different
    // points of a save.
    for (int round = 0; round < 8; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child must not leave this loop, or it would go on running the test suite as a second
        // process; SIGKILL is what ends it.
        if (pid == 0) {
            for (int i = 0;; ++i) {
                Prefs::SetInt("Counter", i);
                // The length is tied to the counter, so values from two different saves would
                // show: counter 100 belongs with 4096 + 3 = 4099 characters.
                Prefs::SetString("Blob", std::string(4096 + (i % 97), 'x'));
                Prefs::Save();
            }
        }
        usleep(2000 + round * 1500);
        kill(pid, SIGKILL);
        int status;
        // Reaps the child and makes sure it is gone before the file is read, so nothing is still
        // writing.
        waitpid(pid, &status, 0);
        Prefs::Open(dataDir);  // re-read what is on disk
        int counter = Prefs::GetInt("Counter", -1);
        std::string blob = Prefs::GetString("Blob");
        // -1 means no save has been completed yet. Once one has, later rounds can also find the
        // file of an earlier round, which must be just as whole.
        if (counter >= 0) {
            ++whole;
            EXPECT_EQ(blob.size(), 4096u + counter % 97) << "round " << round;
        }
    }
    EXPECT_GT(whole, 0) << "the writer never finished a save, so nothing was checked";
}

TEST_F(PrefsFilesTest, AtomicWriteSweepsTheTempFilesOfAKilledWriter) {
    const std::string target = files::Join(dataDir, "Asset.assets");
    const std::string stale = files::Join(dataDir, ".Asset.assets.tmp-AbC123");
    const std::string other = files::Join(dataDir, ".Other.assets.tmp-AbC123");
    ASSERT_TRUE(files::WriteAtomic(stale, "<half"));
    ASSERT_TRUE(files::WriteAtomic(other, "<half"));
    // Written last because writing the target is what triggers the sweep; the leftovers have to be
    // there already.
    ASSERT_TRUE(files::WriteAtomic(target, "<whole/>"));
    EXPECT_FALSE(files::Exists(stale));
    EXPECT_TRUE(files::Exists(other)) << "only the target's own leftovers go";
    EXPECT_EQ(*files::ReadAll(target), "<whole/>");
    EXPECT_EQ(files::List(dataDir, ".Asset.assets.tmp-*", false).size(), 0u);
}

TEST_F(PrefsFilesTest, DamagedFileFallsBackToDefaults) {
    Prefs::Close();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(files::Join(dataDir, "prefs.xml")) << "<prefs><int key=\"A\" value=\"1\"";
    Prefs::Open(dataDir);
    // The entry for A looks complete up to the cut, yet it is not salvaged: 7 comes back, not 1.
    EXPECT_EQ(Prefs::GetInt("A", 7), 7);
}

TEST_F(PrefsFilesTest, ListCopyDeleteAndSafeNames) {
    std::string d = files::Join(dataDir, "Levels");
    ASSERT_TRUE(files::WriteAtomic(files::Join(d, "a.dl"), "1"));
    // Neither Levels nor sub was created beforehand, so the write also has to make the missing
    // parent folders.
    ASSERT_TRUE(files::WriteAtomic(files::Join(d, "sub/b.dl"), "2"));
    ASSERT_TRUE(files::WriteAtomic(files::Join(d, "c.txt"), "3"));
    EXPECT_EQ(files::List(d, "*.dl", false).size(), 1u);
    // The recursive listing adds sub/b.dl to a.dl; c.txt does not match the pattern.
    EXPECT_EQ(files::List(d, "*.dl", true).size(), 2u);
    ASSERT_TRUE(files::Copy(files::Join(d, "a.dl"), files::Join(d, "copy.dl")));
    EXPECT_EQ(*files::ReadAll(files::Join(d, "copy.dl")), "1");
    EXPECT_TRUE(files::Delete(files::Join(d, "copy.dl")));
    EXPECT_FALSE(files::Exists(files::Join(d, "copy.dl")));
    EXPECT_TRUE(files::LastWriteTime(files::Join(d, "a.dl")).has_value());
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "x\n", "con:", "  ", "dots..dl"})
        EXPECT_FALSE(files::IsSafeFileName(bad)) << bad;
    for (const char* good : {"MyLevel", "Уровень 2", "level_3.dl"})
        EXPECT_TRUE(files::IsSafeFileName(good)) << good;
}

}  // namespace
}  // namespace ash
