#pragma once
// Pointer and keyboard routing: each frame the mouse and every touch are hit-tested against the interface,
// top-most first (canvases by sorting order, later siblings over earlier ones, children over parents),
// honouring transparency-group blocking. Events go to the first object up the hierarchy from the hit that
// handles them. A press that hits no interface element falls through to the world: the collider under the
// pointer (through the pick hook) gets OnMouseDown / OnMouseUp / OnMouseEnter / OnMouseExit.
// Every root canvas takes pointer events unless its GraphicRaycaster is switched off.
//
// The keyboard works the front window: of the top-most canvas, the last child that takes the pointer
// (a loading screen in front leaves the keys nothing to move). Tab / Shift+Tab, the arrow keys and the
// mouse move a visible focus between its controls; Return, keypad Enter and Space submit the focused
// one; Escape sends "cancel" (back) up the hierarchy from the focus or the front window, or else to the
// top-most cancel handler in the canvases.
#include "platform/core/CallList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <functional>
#include <map>
#include <vector>

namespace ash {

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, 0.. touches
    PointerButton button = PointerButton::Left;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};  // movement since the previous frame, pixels
    Vec2 pressPosition{0, 0};
    Vec2 scrollDelta{0, 0};
    Ref<GameObject> pointerEnter;     // the hit under the pointer
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the hit at the press
    Ref<GameObject> pointerDrag;      // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

// Handler interfaces: a component derives from the ones it handles.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Return or Space on the focused control.
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
// Escape: "back".
struct ICancelHandler {
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};
// Controls that the keyboard can focus say so (on-screen game controls say no).
struct INavigable {
    virtual ~INavigable() = default;
    virtual bool IsNavigable() const = 0;
};

enum class UiEvent { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Scroll };
// A component that implements many handler interfaces but takes only some events (EventTrigger).
struct ISelectiveHandler {
    virtual ~ISelectiveHandler() = default;
    virtual bool Handles(UiEvent e) const = 0;
};

class EventSystem : public EngineSystem {
  public:
    static constexpr int kOrder = -800;  // after input
    const char* name() const override { return "EventSystem"; }
    int order() const override { return kOrder; }
    void FrameBegin() override;
    void PostLateUpdate() override;
    void SceneChanged(Scene&) override;

    static EventSystem* Current();

    // Whether a pointer is over an interface element: any pointer, or the one given (-1 the mouse).
    static bool IsPointerOverGameObject();
    static bool IsPointerOverGameObject(int pointerId);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    // The selection came from the keyboard and is drawn with a focus frame.
    bool focusVisible() const { return focusVisible_ && selected_; }

    // The controls of the front window that the keyboard reaches, in tree order (empty: none).
    static std::vector<GameObject*> NavigableControls();
    // Moves the focus as Tab (step +1), Shift+Tab (-1) or an arrow key (a direction in screen space)
    // would; returns the newly focused control.
    GameObject* MoveFocus(int step);
    GameObject* MoveFocus(Vec2 direction);
    // Submits the focused control (Return); false when nothing took it.
    bool Submit();
    // Escape: the first cancel handler from the focus, the front window or the top-most canvas.
    bool Cancel();

    // The top-most interface object that takes pointer hits at a screen point, or null.
    static GameObject* RaycastUI(Vec2 screen);
    // Every hit at the point, top-most first.
    static std::vector<GameObject*> RaycastAllUI(Vec2 screen);
    // Recomputes layout groups and size fitters of every canvas (done each frame before input and drawing).
    static void RunLayout();

    // Pixels a press must move before it becomes a drag.
    int pixelDragThreshold = 10;

    // The world pick: the object of the collider under a screen point (installed by the physics and
    // camera layer; tests may set their own).
    using WorldPicker = std::function<GameObject*(Vec2 screen)>;
    static WorldPicker& Picker();

    // Sends an event to the first object up from `go` that handles it; returns that object.
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, UiEvent e, F&& call);
    template <class I, class F>
    static bool Execute(GameObject* go, UiEvent e, F&& call);
    template <class I>
    static GameObject* GetEventHandler(GameObject* go, UiEvent e);
    template <class I>
    static bool Handles(const GameObject* go, UiEvent e);

  private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;
        Ref<GameObject> worldHover, worldPress;
        bool pressed = false;
        bool seen = false;
        Vec2 last{0, 0};
    };
    void Process(Pointer& p, Vec2 pos, bool pressedNow, bool releasedNow, bool isTouch, Vec2 scroll);
    void UpdateHover(Pointer& p, GameObject* target);
    void UpdateWorldHover(Pointer& p, GameObject* target);
    void DeselectIfChanged(GameObject* hit);
    void ProcessKeyboard();
    void FocusUnderMouse(GameObject* g);
    // A text field has the focus and takes the keys.
    bool TypingInField() const;
    GameObject* FocusInFront(const std::vector<GameObject*>& controls) const;
    void Focus(GameObject* go);

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    bool focusVisible_ = false;
};

template <class I>
bool EventSystem::Handles(const GameObject* go, UiEvent e) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components()) {
        if (!c->enabled() || !dynamic_cast<I*>(c.get())) continue;
        if (auto* s = dynamic_cast<ISelectiveHandler*>(c.get()); s && !s->Handles(e)) continue;
        return true;
    }
    return false;
}

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* go, UiEvent e) {
    for (GameObject* g = go; g; g = g->parent())
        if (Handles<I>(g, e)) return g;
    return nullptr;
}

template <class I, class F>
bool EventSystem::Execute(GameObject* go, UiEvent e, F&& call) {
    if (!Handles<I>(go, e)) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (c->enabled() && dynamic_cast<I*>(c.get())) {
            auto* s = dynamic_cast<ISelectiveHandler*>(c.get());
            if (!s || s->Handles(e)) targets.emplace_back(c.get());
        }
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    return true;
}

template <class I, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, UiEvent e, F&& call) {
    GameObject* h = GetEventHandler<I>(go, e);
    if (h) Execute<I>(h, e, call);
    return h;
}

// A touch area under everything else (a game's look and move zones): a press there goes to any element
// of a lower canvas first, also reaches the world object under it, and does not count as the pointer
// being over the interface.
class BackgroundTouchArea : public Component {
  public:
    // Whether `go` or one of its holders is such an area.
    static bool Covers(const GameObject* go);
};

// Configured calls for pointer events, set in data.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public ISelectiveHandler {
  public:
    CallList onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
    CallList onBeginDrag, onDrag, onEndDrag, onScroll;

    bool Handles(UiEvent e) const override;
    void OnPointerEnter(PointerEventData&) override { onPointerEnter.Run(this); }
    void OnPointerExit(PointerEventData&) override { onPointerExit.Run(this); }
    void OnPointerDown(PointerEventData&) override { onPointerDown.Run(this); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Run(this); }
    void OnPointerClick(PointerEventData&) override { onPointerClick.Run(this); }
    void OnBeginDrag(PointerEventData&) override { onBeginDrag.Run(this); }
    void OnDrag(PointerEventData&) override { onDrag.Run(this); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.Run(this); }
    void OnScroll(PointerEventData&) override { onScroll.Run(this); }

  private:
    const CallList& ListFor(UiEvent e) const;
};

}  // namespace ash
