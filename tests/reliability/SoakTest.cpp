// A long headless run of the demonstration level: the player walks, turns and shoots, the game saves
// every 1,000 frames and loads the save again every 10,000 (twice in a short run). Resident memory
// after the first reload may grow by at most 5 %. ASH_SOAK_FRAMES sets the length (`make soak`:
// 100,000); the memory figures it prints go in bench/README.md.
#include "support/TestEngine.h"

#include "platform/core/Log.h"
#include "platform/headless/ScriptRunner.h"
#include "player/Handgun.h"
#include "state/Provider.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace ash::test {
namespace {

// Resident and peak resident memory in MiB, as the kernel counts them.
struct Memory {
    double resident = 0, peak = 0;
};
Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        auto kb = [&](const char* key) { return std::atof(line.c_str() + std::string(key).size()) / 1024.0; };
        if (line.starts_with("VmRSS:")) m.resident = kb("VmRSS:");
        if (line.starts_with("VmHWM:")) m.peak = kb("VmHWM:");
    }
    return m;
}

int Frames() {
    const char* f = std::getenv("ASH_SOAK_FRAMES");
    return f ? std::max(2000, std::atoi(f)) : 5000;
}

class Soak : public EngineTest {
  protected:
    void Run(const std::string& script) {
        testing::internal::CaptureStdout();
        int rc = ScriptRunner::RunText(script + "expect-nothing\n", "soak.ash");
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0) << out;
    }
    // The player of the running level walks and shoots by itself, and outlives the enemies it wakes:
    // a death would stop the game and end the soak early.
    void Arm() {
        Run("call /Player FirstPersonController.SetMobileInput\nset /Player FirstPersonController.RunAxis "
            "0|1\nset /Player Player.maxHp 100000\nset /Player Player.hp 100000\n");
        if (Handgun* gun = FindObjectOfType<Handgun>()) gun->infinityAmmo = true;
    }
};

TEST_F(Soak, PlayingSavingAndReloadingForLongKeepsMemoryFlat) {
    Log::SetConsoleLevel(LogLevel::Error);
    const int frames = Frames(), saveEvery = 1000, reloadEvery = std::min(10000, frames / 2);
    const Memory atStart = ReadMemory();
    Run("new-provider\npref float CameraSensetivity 200\npref int CameraSmooth 0\nscene "
        "DemonstrationLevel\n");
    Provider* p = Provider::Instance();
    ASSERT_NE(p, nullptr);
    Arm();
    const Memory inLevel = ReadMemory();
    Memory afterWarmUp;
    int reloads = 0, saves = 0;
    float walked = 0;
    Vec3 last = GameObject::Find("/Player")->transform().position();
    for (int f = 1; f <= frames; ++f) {
        // Back and forth along the corridor, turning now and then, shooting all the while.
        if (f % 240 == 0)
            Run(f % 480 ? "set /Player FirstPersonController.RunAxis 0|-1\n"
                        : "set /Player FirstPersonController.RunAxis 0|1\n");
        if (f % 600 == 0)
            Run("set /Player MouseLook.LookAxis 30|0\nstep 1\nset /Player MouseLook.LookAxis 0|0\n");
        if (f % 20 == 0)
            if (Handgun* gun = FindObjectOfType<Handgun>()) gun->Shoot();
        Step();
        const Vec3 now = GameObject::Find("/Player")->transform().position();
        walked += glm::length(now - last);
        last = now;
        if (f % saveEvery == 0) {
            ASSERT_TRUE(p->SaveGame(1)) << "frame " << f;
            ++saves;
        }
        if (f % reloadEvery == 0) {
            p->LoadGame(1, false);
            // The level loads again and takes the rest of the save once it starts.
            for (int wait = 0;
                 wait < 600 && (p->loadProcess || Engine::Get().activeScene().name() != "DemonstrationLevel");
                 ++wait)
                Step();
            ASSERT_FALSE(p->loadProcess) << "the reload at frame " << f << " did not finish";
            Arm();
            last = GameObject::Find("/Player")->transform().position();
            if (++reloads == 1) afterWarmUp = ReadMemory();
        }
    }
    const Memory atEnd = ReadMemory();
    std::cout << "soak: " << frames << " frames, " << walked << " m walked, " << saves << " saves, "
              << reloads << " reloads; resident MiB (peak so far): " << atStart.resident << " ("
              << atStart.peak << ") at start, " << inLevel.resident << " (" << inLevel.peak
              << ") in the level, " << afterWarmUp.resident << " (" << afterWarmUp.peak
              << ") after the first reload, " << atEnd.resident << " (" << atEnd.peak << ") after the last\n";
    EXPECT_EQ(reloads, frames / reloadEvery);
    EXPECT_GT(walked, frames / 100.f) << "the player hardly moved";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back (its quarantine, 256 MiB) and grows resident memory by
    // design; there the leak check at exit stands in for this bound.
    std::cout << "soak: memory bound not checked under AddressSanitizer\n";
#else
    EXPECT_LE(atEnd.resident, afterWarmUp.resident * 1.05) << "resident memory grew by more than 5 %";
#endif
}

}  // namespace
}  // namespace ash::test
