// The real game saves in a loop and is killed at random moments, round after round: every slot it
// saved still loads, a save it reported done is never rolled back, a slot it never wrote again stays
// byte for byte, and the temporary files a kill leaves go at the next start. Whether a check passes
// never depends on how fast the machine is: the kill waits for a random number of reported saves.
#include "reliability/ReliabilitySupport.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace ash::test {
namespace {

std::string Slurp(const std::string& path) {
    auto t = files::ReadAll(path);
    return t ? *t : "<missing>";
}

int Rounds() {
    const char* r = std::getenv("ASH_KILL_ROUNDS");
    return r ? std::max(1, std::atoi(r)) : 50;
}

// The game running a script, its standard output read line by line.
class Game {
  public:
    Game(const std::string& script, const std::string& dataDir) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            std::freopen("/dev/null", "w", stderr);
            ::execl(ASH_GAME_BINARY, ASH_GAME_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
                    dataDir.c_str(), "--seed", "1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~Game() {
        Kill();
        if (fd_ >= 0) ::close(fd_);
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // The next whole line; false at the end of the output or after a minute without one.
    bool ReadLine(std::string& line) {
        while (true) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return false;
            char chunk[4096];
            ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // Kills the game (if it still runs) and waits for it; true when it was the kill that ended it.
    bool Kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status);
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

std::set<std::string> Temporaries(const std::string& dir) {
    auto list = files::List(dir, ".*.tmp-*", false);
    return {list.begin(), list.end()};
}

TEST_F(SaveFaultTest, TheGameKilledWhileSavingNeverLosesOrRollsBackASave) {
    StartOn(dataDir);
    ASSERT_TRUE(SaveMarked(3, 7));
    const std::string untouched = Slurp(p->SlotPath(3, false)),
                      untouchedReserve = Slurp(p->SlotPath(3, true));

    std::mt19937 rng(20261224);
    constexpr int kSavesPerRound = 2000;
    int next = 1;                      // the credit of the next save: odd ones go to slot 1, even to slot 2
    std::map<int, int> reported;       // slot -> the highest credit the game said it saved there
    std::set<std::string> leftBehind;  // temporaries of the last kill
    int kills = 0, savesReported = 0, temporaries = 0;
    const std::string script = dataDir + "/../kill-" + std::to_string(::getpid()) + ".ash";
    for (int round = 0; round < Rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            std::ofstream s(script, std::ios::trunc);
            s << "new-provider\nexpect-nothing\n";
            for (int i = next; i < next + kSavesPerRound; ++i)
                s << "set /Provider Provider.credit " << i << "\ncall /Provider Provider.SaveGame "
                  << (i % 2 ? 1 : 2) << "\n";
        }
        Game game(script, dataDir);
        ASSERT_TRUE(game.started());
        const int killAfter = std::uniform_int_distribution<int>(0, 12)(rng);
        int credit = next, seen = 0;
        std::string line;
        // A reported save: the line comes only after SaveGame returned true for that credit.
        auto take = [&](const std::string& l) {
            if (l.find("Provider.SaveGame = ") == std::string::npos) return;
            if (l.ends_with("= true")) {
                reported[credit % 2 ? 1 : 2] = credit;
                ++savesReported;
            }
            ++credit;
            ++seen;
        };
        while (seen < killAfter && game.ReadLine(line)) take(line);
        if (seen > 0) {
            for (const std::string& t : leftBehind)
                EXPECT_FALSE(files::Exists(t)) << t << " survived the next start";
        }
        ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(rng));
        kills += game.Kill();
        while (game.ReadLine(line)) take(line);  // written before the kill
        next = credit + 1;                       // what was in flight may or may not have landed

        for (int slot : {1, 2}) {
            if (!reported.count(slot)) continue;
            int loaded = LoadedCredit(slot);
            EXPECT_GE(loaded, reported[slot]) << "slot " << slot << " rolled back";
            EXPECT_LT(loaded, next) << "slot " << slot << " holds a save never asked for";
            EXPECT_EQ(loaded % 2, slot % 2) << "slot " << slot << " holds another slot's save";
        }
        EXPECT_EQ(Slurp(p->SlotPath(3, false)), untouched) << "a slot not written again changed";
        EXPECT_EQ(Slurp(p->SlotPath(3, true)), untouchedReserve);
        EXPECT_FALSE(files::Exists(p->SlotPath(0, false))) << "the checkpoint was never saved";
        leftBehind = Temporaries(dataDir);
        temporaries += static_cast<int>(leftBehind.size());
    }
    // One more start cleans up after the last kill.
    {
        std::ofstream(script, std::ios::trunc) << "print started\nexpect-nothing\n";
        Game game(script, dataDir);
        std::string line;
        while (game.ReadLine(line)) {
        }
    }
    for (const std::string& t : leftBehind) EXPECT_FALSE(files::Exists(t)) << t << " survived the next start";
    EXPECT_TRUE(Temporaries(dataDir).empty());
    std::filesystem::remove(script);
    EXPECT_GT(savesReported, 0);
    EXPECT_GT(kills, 0);
    std::cout << kills << " kills, " << savesReported << " saves reported, " << temporaries
              << " temporary files left by kills, over " << Rounds() << " rounds\n";
}

}  // namespace
}  // namespace ash::test
