#pragma once
// Builds small interface trees by code and drives the pointer through the real input path.
#include "support/TestEngine.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace ash::test {

class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
    }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* g = GameObject::Create(name);
        auto* c = g->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;  // no raycaster: a canvas takes the pointer without one
        return g;
    }
    // A rectangle of `size` centred at `center` (canvas units from the parent's bottom-left).
    template <class G = Image>
    GameObject* MakeRect(GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
        GameObject* g = GameObject::Create(name, parent);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        g->AddComponent<G>();
        return g;
    }

    InputBackend& in() { return *Input::Backend(); }
    void Press(Vec2 p) {
        in().MouseMove(p);
        in().MouseButton(0, true);
        Step();
    }
    void Release() {
        in().MouseButton(0, false);
        Step();
    }
    void Click(Vec2 p) {
        Press(p);
        Release();
    }
    void MoveTo(Vec2 p) {
        in().MouseMove(p);
        Step();
    }
};

}  // namespace ash::test
