/*
 * Holds one replaceable implementation per device service for the engine that owns the hub. The
 * constructor publishes the hub through g_current and fills each slot with its default; later Set
 * or Install calls swap single slots. Code elsewhere reaches the hub through Current or Get.
 */
#include "platform/device/Services.h"

#include "platform/core/Files.h"
#include "platform/device/Analytics.h"
#include "platform/device/Browser.h"
#include "platform/device/WindowSystem.h"

#include <cassert>
#include <cstdlib>
#include <thread>

namespace ash {
namespace {
Services* g_current = nullptr;

// The comma expression registers the factory while static objects are initialised, before any
// engine can use it from main.
[[maybe_unused]] const bool g_registered =
    (Engine::RegisterSystemFactory(
         [](Engine& e) -> std::unique_ptr<EngineSystem> { return std::make_unique<Services>(e); }),
     true);
}  // namespace

int HostDeviceInfo::ProcessorCount() const {
    // The standard library may answer 0 when the thread count is unknown; that 0 is passed on.
    return static_cast<int>(std::thread::hardware_concurrency());
}

SystemLanguage HostDeviceInfo::Language() const {
    return device::LanguageFromLocale(device::MessagesLocale([](const char* n) { return std::getenv(n); }));
}

Services::Services(Engine& engine) : engine_(engine) {
    // Null selects each default, so the accessors can dereference their slots. engine_ must
    // already be bound, because the analytics default asks it for the data folder.
    g_current = this;
    Set(std::unique_ptr<Analytics>());
    Set(std::unique_ptr<WindowSystem>());
    Set(std::unique_ptr<Vibration>());
    Set(std::unique_ptr<DeviceInfo>());
    Set(std::unique_ptr<SystemBrowser>());
}

Services::~Services() {
    // Clears the pointer only if it is still this hub's, so a newer hub stays reachable.
    if (g_current == this) g_current = nullptr;
}

Services* Services::Current() {
    return g_current;
}

Services& Services::Get() {
    assert(g_current && "no engine is running");
    return *g_current;
}

// Replacing a service destroys the old one, so references obtained earlier from analytics() or
// Install must not be kept.
void Services::Set(std::unique_ptr<Analytics> a) {
    analytics_ =
        a ? std::move(a) : std::make_unique<FileAnalytics>(files::Join(engine_.dataDir(), "analytics.jsonl"));
}

void Services::Set(std::unique_ptr<WindowSystem> w) {
    // Until a windowed back end installs its window, requests are recorded as headless ones.
    window_ = w ? std::move(w) : std::make_unique<HeadlessWindowSystem>();
}

void Services::Set(std::unique_ptr<Vibration> v) {
    vibration_ = v ? std::move(v) : std::make_unique<RecordingVibration>();
}

void Services::Set(std::unique_ptr<DeviceInfo> d) {
    device_ = d ? std::move(d) : std::make_unique<HostDeviceInfo>();
}

void Services::Set(std::unique_ptr<SystemBrowser> b) {
    // Until a windowed back end installs the real one, addresses are only recorded.
    browser_ = b ? std::move(b) : std::make_unique<RecordingBrowser>();
}

}  // namespace ash
