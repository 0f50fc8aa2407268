/*
 * Turns game events into named JSON records and passes them to the analytics service of the
 * running engine. The shorter Report forms build a payload and end in the two-argument one, which
 * finds the Services hub and calls Send. FileAnalytics appends each event to a file;
 * RecordingAnalytics keeps events in a vector that Count searches by name.
 */
#include "platform/device/Analytics.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/device/Services.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace ash {
void Analytics::Report(std::string_view event) {
    Report(event, nlohmann::json::object());
}

void Analytics::Report(std::string_view event, const nlohmann::json& payload) {
    Services* services = Services::Current();
    if (!services) return;
    AnalyticsEvent e;
    e.name = std::string(event);
    // A null payload leaves the empty object from AnalyticsEvent in place.
    if (!payload.is_null()) e.payload = payload;
    services->analytics().Send(e);
}

void Analytics::Report(std::string_view event, std::string_view parameter, const nlohmann::json& value) {
    // Report("level", "id", 3) sends the payload {"id": 3}.
    nlohmann::json p = nlohmann::json::object();
    p[std::string(parameter)] = value;
    Report(event, p);
}

FileAnalytics::FileAnalytics(std::string path) : path_(std::move(path)) {}

// Opens and closes the file for each event. Invalid UTF-8 in a string is replaced during the dump
// instead of throwing.
void FileAnalytics::Send(const AnalyticsEvent& e) {
    nlohmann::json line = {{"event", e.name}, {"payload", e.payload}, {"time", Time::realtimeSinceStartup()}};
    // One append of one whole line: a reader skips at most a torn last line, earlier lines never change.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warn("analytics: cannot open '{}': {}", path_, std::strerror(errno));
        return;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            // Interrupted before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            Log::Warn("analytics: cannot write '{}': {}", path_, std::strerror(errno));
            break;
        }
        // A write may be short: 60 of 100 bytes taken leaves 40 for the next pass.
        p += w;
        left -= static_cast<size_t>(w);
    }
    ::close(fd);
}

size_t RecordingAnalytics::Count(std::string_view name) const {
    size_t n = 0;
    for (auto& e : events)
        if (e.name == name) ++n;
    return n;
}

}  // namespace ash
