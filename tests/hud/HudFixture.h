#pragma once
// The player's small level with the real HUD component in place of the recording one, and helpers
// that add the HUD children a test needs.
#include "hud/UI.h"
#include "player/PlayerFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace ash::test {

class HudTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        analytics = &Services::Get().Install<RecordingAnalytics>();
        GameObject& root = ui->gameObject();
        Engine::Get().DestroyImmediate(ui);
        ui = nullptr;
        hud = root.AddComponent<UI>();
    }

    // A chain of children under the HUD, made as needed; the last one gets a `T`.
    template <class T>
    T* Add(const std::string& path) {
        GameObject* at = &hud->gameObject();
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            GameObject* next = at->FindChild(name);
            at = next ? next : GameObject::Create(name, at);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (T* c = at->GetComponent<T>()) return c;
        return at->AddComponent<T>();
    }
    GameObject* Obj(const std::string& path) const { return hud->gameObject().FindChild(path); }
    std::string TextAt(const std::string& path) const {
        GameObject* go = Obj(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
    bool Shown(const std::string& path) const {
        GameObject* go = Obj(path);
        return go && go->activeSelf();
    }

    UI* hud = nullptr;
    RecordingAnalytics* analytics = nullptr;
};

}  // namespace ash::test
