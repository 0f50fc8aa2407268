#pragma once
// The engine's log: spdlog to stderr plus an in-memory tail that tests and scripts can search.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // True when any remembered line contains `needle`.
    static bool Contains(std::string_view needle);
    static size_t Count(std::string_view needle);
    static std::vector<std::string> Lines();
    static void ClearMemory();
    // Lines below this level are not printed (they are still remembered).
    static void SetConsoleLevel(LogLevel level);
    // Mirror every line to this file as well (empty: none).
    static void SetFile(const std::string& path);
};

}  // namespace ash
