#pragma once
// Finds what makes a level unplayable before anyone plays it: links by identifier that reach nothing,
// an end that cannot be walked to, a card kept behind the door it opens, enemies and pick-ups off the
// walkable floor or buried in walls, records of templates the game does not have. It builds the level
// in the running engine exactly as the game does, so what it sees is what a player would meet.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace ash {

struct LevelFinding {
    int record = 0;       // 1-based record of the level file; 0 for the level as a whole
    std::string objName;  // the record's template
    Vec3 position{0, 0, 0};
    std::string problem;

    // "record 12 "Monitor" at (1, 0, -3): ..." or the problem alone.
    std::string Describe() const;
};

class LevelChecker {
  public:
    // A level file anywhere on disk, built into the standard level shell.
    static std::vector<LevelFinding> CheckFile(const std::string& levelFile, std::string& error);
    // A shipped level scene (one whose file names a level), with its own shell and settings.
    static std::vector<LevelFinding> CheckScene(const std::string& sceneName, std::string& error);
    // The shipped scenes that name a level file, in build-list order.
    static std::vector<std::string> LevelScenes();
};

}  // namespace ash
