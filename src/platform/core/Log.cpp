/*
 * Sends each message to up to three places: a coloured stderr logger, an optional file logger, and
 * a bounded list of recent lines in memory. All entry points share one LogState, built on first
 * use, so logging needs no setup call. Write is the single way in; the search functions read only
 * the memory list, which ignores the level filter, so they also find lines the console did not
 * show.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <memory>

namespace ash {
namespace {

constexpr size_t kMemoryLines = 4096;

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::deque<std::string> memory;
    LogLevel consoleLevel = LogLevel::Info;

    LogState() {
        console = std::make_shared<spdlog::logger>("ashvale",
                                                   std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("%^[%l]%$ %v");
        // spdlog's own default is info; opening the logger to debug leaves consoleLevel as the one
        // filter.
        console->set_level(spdlog::level::debug);
    }
};

LogState& State() {
    static LogState s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // The message goes in as an argument, so braces inside it are not read as format fields.
    if (level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", message);
    if (s.file) s.file->log(ToSpd(level), "{}", message);
    s.memory.emplace_back(message);
    // The 4097th line pushes out the first.
    if (s.memory.size() > kMemoryLines) s.memory.pop_front();
}

bool Log::Contains(std::string_view needle) {
    for (const auto& line : State().memory)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

size_t Log::Count(std::string_view needle) {
    size_t n = 0;
    for (const auto& line : State().memory)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> Log::Lines() {
    return {State().memory.begin(), State().memory.end()};
}

void Log::ClearMemory() {
    State().memory.clear();
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    // Dropped before the open, so a failed open leaves no file log rather than the previous one.
    s.file.reset();
    if (path.empty()) return;
    try {
        s.file = std::make_shared<spdlog::logger>(
            "file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true));
        s.file->set_level(spdlog::level::debug);
        // Debug lines may wait in the buffer until a line of Info or above flushes them.
        s.file->flush_on(spdlog::level::info);
    } catch (const std::exception& e) {
        s.console->error("cannot open log file {}: {}", path, e.what());
    }
}

}  // namespace ash
