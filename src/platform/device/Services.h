#pragma once
// The device services the game uses, behind typed interfaces in one hub per engine: analytics, the
// window, vibration, and what the device is (processor count, interface language). Every service has a
// working default; tests and back ends install their own (Services::Get().Install<RecordingVibration>()),
// and whatever was installed goes away with its engine.
#include "platform/core/Engine.h"
#include "platform/device/SystemLanguage.h"

#include <memory>

namespace ash {

class Analytics;
class SystemBrowser;
class WindowSystem;

// The phone's vibration motor.
class Vibration {
  public:
    virtual ~Vibration() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

// No motor (headless, desktops): remembers the buzzes so tests and scripts can read them.
class RecordingVibration : public Vibration {
  public:
    void Vibrate(int milliseconds) override {
        ++count;
        lastMilliseconds = milliseconds;
    }
    int count = 0;
    int lastMilliseconds = 0;
};

// What the device is.
class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    virtual int ProcessorCount() const = 0;
    virtual SystemLanguage Language() const = 0;
};

// The machine the game runs on: its hardware threads and the POSIX locale variables.
class HostDeviceInfo : public DeviceInfo {
  public:
    int ProcessorCount() const override;
    SystemLanguage Language() const override;
};

// A device whose answers are given (tests, or a platform that knows better).
class FixedDeviceInfo : public DeviceInfo {
  public:
    FixedDeviceInfo(int processors, SystemLanguage language) : processors(processors), language(language) {}
    int ProcessorCount() const override { return processors; }
    SystemLanguage Language() const override { return language; }
    int processors;
    SystemLanguage language;
};

class Services : public EngineSystem {
  public:
    explicit Services(Engine& engine);
    ~Services() override;
    const char* name() const override { return "Services"; }

    // The running engine's hub: there is one whenever an engine runs.
    static Services& Get();
    // The same, or null when no engine runs.
    static Services* Current();

    Analytics& analytics() { return *analytics_; }
    WindowSystem& window() { return *window_; }
    Vibration& vibration() { return *vibration_; }
    DeviceInfo& device() { return *device_; }
    SystemBrowser& browser() { return *browser_; }

    // Replace a service; null puts the default back.
    void Set(std::unique_ptr<Analytics> a);
    void Set(std::unique_ptr<WindowSystem> w);
    void Set(std::unique_ptr<Vibration> v);
    void Set(std::unique_ptr<DeviceInfo> d);
    void Set(std::unique_ptr<SystemBrowser> b);
    // Builds a service, installs it in its slot and returns it: Install<RecordingAnalytics>().
    template <class T, class... A>
    T& Install(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& service = *owned;
        Set(std::move(owned));
        return service;
    }

  private:
    Engine& engine_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<WindowSystem> window_;
    std::unique_ptr<Vibration> vibration_;
    std::unique_ptr<DeviceInfo> device_;
    std::unique_ptr<SystemBrowser> browser_;
};

}  // namespace ash
