#pragma once
// Analytics events: a name with a small JSON payload (possibly empty) or one named parameter.
// The default service appends one JSON object per line to "analytics.jsonl" in the data folder;
// tests install RecordingAnalytics (Services::Get().Install<RecordingAnalytics>()), which keeps them in
// memory.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ash {

struct AnalyticsEvent {
    std::string name;
    nlohmann::json payload = nlohmann::json::object();
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    // Sends through the running engine's service; does nothing when no engine runs.
    static void Report(std::string_view event);
    static void Report(std::string_view event, const nlohmann::json& payload);
    static void Report(std::string_view event, std::string_view parameter, const nlohmann::json& value);

    virtual void Send(const AnalyticsEvent& e) = 0;
};

// {"event": NAME, "payload": {...}, "time": SECONDS_SINCE_START} per line, appended.
class FileAnalytics : public Analytics {
  public:
    explicit FileAnalytics(std::string path);
    void Send(const AnalyticsEvent& e) override;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class RecordingAnalytics : public Analytics {
  public:
    void Send(const AnalyticsEvent& e) override { events.push_back(e); }
    size_t Count(std::string_view name) const;
    std::vector<AnalyticsEvent> events;
};

}  // namespace ash
