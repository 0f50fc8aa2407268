#pragma once
// The automation runner: `ashvale --headless --script FILE`. One command per line; '#' starts a comment.
// The commands themselves are registered by each subsystem (platform/core/Commands.h).
#include <string>

namespace ash {

class ScriptRunner {
  public:
    // Runs a whole script; prints "N passed, N failed" last. Returns the process exit code: non-zero when
    // a command failed, or when nothing was checked and the script does not say `expect-nothing`.
    static int RunFile(const std::string& path);
    static int RunText(const std::string& text, const std::string& name);
};

}  // namespace ash
