#pragma once
// The system browser, for the store page and the maker's pages. Addresses come from configuration and
// are checked before anything is opened: https only, no spaces or control characters.
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class SystemBrowser {
  public:
    virtual ~SystemBrowser() = default;
    // False (with a log line) when the address is refused or nothing could be started.
    virtual bool Open(const std::string& address) = 0;
    static bool IsSafeAddress(std::string_view address);
};

// Headless runs and tests: remembers what would have opened.
class RecordingBrowser : public SystemBrowser {
  public:
    bool Open(const std::string& address) override;
    std::vector<std::string> opened;
};

// A desktop: the address handed to xdg-open as one argument, never through a shell.
class HostBrowser : public SystemBrowser {
  public:
    bool Open(const std::string& address) override;
};

}  // namespace ash
