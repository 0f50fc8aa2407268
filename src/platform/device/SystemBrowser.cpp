/*
 * Checks an https address, then either records it or starts xdg-open with it. Both Open methods
 * refuse an address that fails IsSafeAddress before doing anything else.
 */
#include "platform/device/SystemBrowser.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; the child gets the same environment through it.
extern char** environ;

namespace ash {

bool SystemBrowser::IsSafeAddress(std::string_view a) {
    constexpr std::string_view kScheme = "https://";
    // Something must follow the 8-character scheme, and the whole address may have at most 2048
    // bytes. The scheme match is case-sensitive.
    if (a.size() <= kScheme.size() || a.size() > 2048 || a.substr(0, kScheme.size()) != kScheme) return false;
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}

bool RecordingBrowser::Open(const std::string& address) {
    if (!IsSafeAddress(address)) {
        Log::Error("[Browser] refused to open '{}': not a plain https address", address);
        return false;
    }
    opened.push_back(address);
    Log::Info("[Browser] would open {}", address);
    return true;
}

bool HostBrowser::Open(const std::string& address) {
    if (!IsSafeAddress(address)) {
        Log::Error("[Browser] refused to open '{}': not a plain https address", address);
        return false;
    }
    std::string program = "xdg-open";
    std::string arg = address;
    // argv takes mutable, null-terminated strings, hence the local copies, and ends with a null
    // pointer.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, so errno is not consulted.
    if (int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); err != 0) {
        Log::Error("[Browser] cannot start xdg-open for {}: error {}", address, err);
        return false;
    }
    // xdg-open hands the address on and returns at once; reap it so no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

}  // namespace ash
