#pragma once
// `X.Instance` for components of which a scene holds one: the newest created registers itself;
// asking while none exists logs "[X] Error!" and yields null.
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace ash {

template <class T, class Base = Component>
class SingleInstance : public Base {
  public:
    static T* Instance() {
        if (!slot()) T::LogMissingInstance();
        return slot();
    }
    // No log line: for callers that expect absence (optional services).
    static T* InstanceOrNull() { return slot(); }
    static bool HasInstance() { return slot() != nullptr; }
    // A class may hide this with its own wording.
    static void LogMissingInstance() { Log::Error("[{}] Error!", T::kTypeName); }

  protected:
    void OnAwakeInternal() override {
        Base::OnAwakeInternal();
        slot() = static_cast<T*>(this);
    }
    void OnDestroyInternal() override {
        if (slot() == static_cast<T*>(this)) slot() = nullptr;
        Base::OnDestroyInternal();
    }

  private:
    static T*& slot() {
        static T* p = nullptr;
        return p;
    }
};

}  // namespace ash
