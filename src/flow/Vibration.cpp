#include "flow/Vibration.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace ash::flow {

void VibrateShortly() {
    if (Registry::Get().Find("vibra")) {
        for (Component* c : FindObjectsOfType<Component>(true))
            if (c->typeName() == "vibra") {
                std::string result, error;
                Registry::Invoke(*c, "Vibraton", {}, result, error);
                return;
            }
    }
}

}  // namespace ash::flow
