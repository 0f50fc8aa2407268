#include "flow/Vibration.h"
#include "platform/core/Files.h"
#include "platform/core/Prefs.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"
#include "platform/device/WindowSystem.h"
#include "support/TestEngine.h"

#include <sstream>

namespace ash {
namespace {

class DeviceServicesTest : public test::EngineTest {};

TEST_F(DeviceServicesTest, AnalyticsAppendsOneJsonLinePerEvent) {
    ASSERT_NE(dynamic_cast<FileAnalytics*>(&Services::Get().analytics()), nullptr) << "the default service";
    Analytics::Report("First_Start");
    Analytics::Report("Level_Start", {{"level", "Level2"}});
    Analytics::Report("death_window_action", "action", "load_checkpoint");
    std::istringstream in(files::ReadAll(dataDir + "/analytics.jsonl").value_or(""));
    std::vector<nlohmann::json> lines;
    // Each line is parsed on its own, so an event spread over two lines would throw and fail the
    // test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "First_Start");
    // An event reported without a payload still writes an empty object, so readers need not handle
    // a missing key.
    EXPECT_EQ(lines[0]["payload"], nlohmann::json::object());
    EXPECT_EQ(lines[1]["payload"]["level"], "Level2");
    EXPECT_EQ(lines[2]["event"], "death_window_action");
    EXPECT_EQ(lines[2]["payload"], (nlohmann::json{{"action", "load_checkpoint"}}));
}

TEST_F(DeviceServicesTest, AnInstalledServiceTakesOverAndGoesWithItsEngine) {
    auto& rec = Services::Get().Install<RecordingAnalytics>();
    Analytics::Report("Supplies", {{"Target", "HP"}});
    Analytics::Report("Supplies", {{"Target", "Ammo"}});
    EXPECT_EQ(rec.Count("Supplies"), 2u);
    EXPECT_EQ(rec.events[1].payload["Target"], "Ammo");
    // Checked while the recorder is still installed, to show that the default wrote nothing
    // alongside it.
    EXPECT_FALSE(files::Exists(dataDir + "/analytics.jsonl"));
    Services::Get().Set(std::unique_ptr<Analytics>());
    EXPECT_NE(dynamic_cast<FileAnalytics*>(&Services::Get().analytics()), nullptr)
        << "null puts the default back";

    Services::Get().Install<FixedDeviceInfo>(3, SystemLanguage::German);
    RestartEngine();
    EXPECT_NE(dynamic_cast<HostDeviceInfo*>(&Services::Get().device()), nullptr)
        << "a new engine, new defaults";
    // Destroying the engine takes its Services along, so Report has to cope with Current() being
    // null.
    engine.reset();
    EXPECT_EQ(Services::Current(), nullptr);
    Analytics::Report("Nobody_Listens");  // no engine: nothing to send to, and no crash
}

TEST_F(DeviceServicesTest, HeadlessWindowRecordsWhatWasAsked) {
    auto* w = dynamic_cast<HeadlessWindowSystem*>(&Services::Get().window());
    ASSERT_NE(w, nullptr);
    w->SetResolution(1024, 576, FullScreenMode::FullScreenWindow);
    w->SetForcedAnisotropicFiltering(true);
    w->Minimize();
    EXPECT_EQ(w->width, 1024);
    EXPECT_EQ(w->height, 576);
    EXPECT_TRUE(w->anisotropicForced);
    EXPECT_EQ(w->minimizeCount, 1);
    // Minimizing must not count as a request to quit; the flag turns true only after Quit below.
    EXPECT_FALSE(engine->quitRequested());
    w->Quit();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(DeviceServicesTest, AShortVibrationOnlyWhileThePlayerWantsIt) {
    auto& motor = Services::Get().Install<RecordingVibration>();
    flow::VibrateShortly();
    EXPECT_EQ(motor.count, 0) << "off unless the preference says 1";
    Prefs::SetInt("Vibration", 1);
    flow::VibrateShortly();
    EXPECT_EQ(motor.count, 1);
    EXPECT_EQ(motor.lastMilliseconds, flow::kShortVibrationMs);
    // The preference is read on every call, so switching it off takes effect at once and the count
    // stays at 1.
    Prefs::SetInt("Vibration", 0);
    flow::VibrateShortly();
    EXPECT_EQ(motor.count, 1);
}

}  // namespace
}  // namespace ash
