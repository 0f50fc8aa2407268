#pragma once
// The system browser. Only web addresses (http and https, no spaces or control characters) are
// handed on; anything else is refused with a log line. The default records what was asked (headless
// runs and tests); a windowed back end installs one that opens the browser.
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class SystemBrowser {
  public:
    virtual ~SystemBrowser() = default;
    // Opens `url` when it is a web address; false (logged) otherwise.
    bool Open(std::string_view url);
    static bool IsWebAddress(std::string_view url);

  protected:
    virtual bool OpenChecked(const std::string& url) = 0;
};

class RecordingBrowser : public SystemBrowser {
  public:
    std::vector<std::string> opened;

  protected:
    bool OpenChecked(const std::string& url) override;
};

}  // namespace ash
