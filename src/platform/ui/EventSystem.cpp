#include "platform/ui/EventSystem.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <set>

namespace ash {

namespace {
[[maybe_unused]] const bool g_registered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<EventSystem>(); }), true);

// Walks a canvas subtree top-most first; `out` receives hits (only the first unless `all`).
bool HitTree(GameObject& g, const UiFrame& f, Vec2 cp, bool blocked, std::vector<GameObject*>& out,
             bool all) {
    bool ignoreParents = false, groupBlocks = true;
    for (auto* cg : g.GetComponents<CanvasGroup>()) {
        if (!cg->enabled()) continue;
        groupBlocks = groupBlocks && cg->blocksRaycasts;
        ignoreParents = ignoreParents || cg->ignoreParentGroups;
    }
    blocked = ignoreParents ? !groupBlocks : (blocked || !groupBlocks);
    Vec2 local{0, 0};
    bool invertible = std::fabs(glm::determinant(f.toCanvas)) > 1e-12f;
    if (invertible) local = uimath::Apply(glm::inverse(f.toCanvas), cp);
    if (ClipsChildren(g) && (!invertible || !f.rect.Contains(local))) return false;
    auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject& ch = *kids[i];
        if (!ch.activeSelf()) continue;
        if (HitTree(ch, ChildFrame(f, ch), cp, blocked, out, all) && !all) return true;
    }
    if (blocked || !invertible) return false;
    for (auto& c : g.components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (!gr || !gr->enabled() || !gr->raycastTarget) continue;
        if (gr->HitTest(local)) {
            out.push_back(&g);
            return true;
        }
    }
    return false;
}

struct CanvasHit {
    Canvas* canvas;
    float distance;
    size_t index;
};

// Root canvases that take input, in hit order.
std::vector<CanvasHit> InputCanvases(Vec2 screen) {
    std::vector<CanvasHit> out;
    auto all = Canvas::RootCanvases();
    Vec3 origin(0), dir(0, 0, 1);
    bool haveRay = UiCamera::ScreenRay() && UiCamera::ScreenRay()(screen, origin, dir);
    for (size_t i = 0; i < all.size(); ++i) {
        Canvas* c = all[i];
        auto* r = c->GetComponent<GraphicRaycaster>();
        if (!r || !r->enabled()) continue;
        float d = 0;
        if (c->worldSpace()) {
            if (!haveRay) continue;
            d = glm::length(c->transform().position() - origin);
        }
        out.push_back({c, d, i});
    }
    std::stable_sort(out.begin(), out.end(), [](const CanvasHit& a, const CanvasHit& b) {
        if (a.canvas->worldSpace() != b.canvas->worldSpace()) return !a.canvas->worldSpace();
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        if (a.canvas->worldSpace() && a.distance != b.distance) return a.distance < b.distance;
        return a.index > b.index;
    });
    return out;
}

std::vector<GameObject*> Raycast(Vec2 screen, bool all) {
    std::vector<GameObject*> out;
    for (auto& ch : InputCanvases(screen)) {
        Canvas* c = ch.canvas;
        Vec2 cp;
        if (!c->ScreenToCanvas(screen, cp)) continue;
        if (c->worldSpace()) {
            auto* r = c->GetComponent<GraphicRaycaster>();
            Vec3 o, d;
            if (r->ignoreReversedGraphics && UiCamera::ScreenRay()(screen, o, d) &&
                glm::dot(c->transform().forward(), d) < 0)
                continue;
        }
        UiFrame f = FrameOf(&c->gameObject());
        if (HitTree(c->gameObject(), f, cp, false, out, all) && !all) break;
    }
    return out;
}

void SendMouse(GameObject* go, void (Component::*fn)()) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> list;
    for (auto& c : go->components()) list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) (c->*fn)();
}
}  // namespace

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

EventSystem::WorldPicker& EventSystem::Picker() {
    static WorldPicker p;
    return p;
}

GameObject* EventSystem::RaycastUI(Vec2 screen) {
    auto v = Raycast(screen, false);
    return v.empty() ? nullptr : v.front();
}

std::vector<GameObject*> EventSystem::RaycastAllUI(Vec2 screen) {
    return Raycast(screen, true);
}

bool EventSystem::IsPointerOverGameObject() {
    auto* es = current();
    if (!es) return false;
    for (auto& [id, p] : es->pointers_)
        if (p.data.pointerEnter) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto* es = current();
    if (!es) return false;
    auto it = es->pointers_.find(pointerId);
    return it != es->pointers_.end() && it->second.data.pointerEnter;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    Ref<GameObject> old = selected_;
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old.get(), UiEvent::Down, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.get() == go)
        Execute<ISelectHandler>(go, UiEvent::Down, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::DeselectIfChanged(GameObject* hit) {
    GameObject* sel = GetEventHandler<ISelectHandler>(hit, UiEvent::Down);
    if (sel != selected_.get()) SetSelectedGameObject(sel);
}

void EventSystem::UpdateHover(Pointer& p, GameObject* target) {
    std::vector<GameObject*> chain;
    for (GameObject* g = target; g; g = g->parent()) chain.push_back(g);
    auto inChain = [&](GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };
    std::vector<Ref<GameObject>> keep;
    for (auto& h : p.hovered) {
        GameObject* g = h.get();
        if (!g) continue;
        if (inChain(g) && g->activeInHierarchy()) {
            keep.push_back(h);
            continue;
        }
        Execute<IPointerExitHandler>(g, UiEvent::Exit,
                                     [&](IPointerExitHandler& x) { x.OnPointerExit(p.data); });
    }
    p.hovered = keep;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* g = *it;
        bool already = std::any_of(p.hovered.begin(), p.hovered.end(),
                                   [g](const Ref<GameObject>& r) { return r.get() == g; });
        if (already) continue;
        p.hovered.emplace_back(g);
        Execute<IPointerEnterHandler>(g, UiEvent::Enter,
                                      [&](IPointerEnterHandler& x) { x.OnPointerEnter(p.data); });
    }
}

void EventSystem::UpdateWorldHover(Pointer& p, GameObject* target) {
    if (p.worldHover.get() == target) return;
    if (GameObject* old = p.worldHover.get()) SendMouse(old, &Component::OnMouseExit);
    p.worldHover = target;
    if (target) SendMouse(target, &Component::OnMouseEnter);
}

void EventSystem::Process(Pointer& p, Vec2 pos, bool pressedNow, bool releasedNow, bool isTouch,
                          Vec2 scroll) {
    PointerEventData& d = p.data;
    d.delta = p.seen ? pos - p.last : Vec2(0, 0);
    d.position = pos;
    d.scrollDelta = scroll;
    p.last = pos;
    p.seen = true;
    GameObject* hit = RaycastUI(pos);
    d.pointerEnter = hit;
    auto& pick = Picker();
    if (!isTouch || pressedNow || p.pressed) UpdateHover(p, hit);
    // The world under the pointer, when no interface element is.
    GameObject* world = (!hit && pick && (!isTouch || pressedNow)) ? pick(pos) : nullptr;
    if (!isTouch) UpdateWorldHover(p, world);

    if (pressedNow) {
        d.used = false;
        d.button = PointerButton::Left;
        d.pressPosition = pos;
        d.delta = {0, 0};
        d.eligibleForClick = true;
        d.dragging = false;
        d.rawPointerPress = hit;
        DeselectIfChanged(hit);
        GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
            hit, UiEvent::Down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        if (!press) press = GetEventHandler<IPointerClickHandler>(hit, UiEvent::Click);
        float now = Time::unscaledTime();
        if (press && press == d.pointerPress.get() && now - d.clickTime < 0.3f)
            ++d.clickCount;
        else
            d.clickCount = 1;
        d.clickTime = now;
        d.pointerPress = press;
        d.pointerDrag = GetEventHandler<IDragHandler>(hit, UiEvent::Drag);
        if (GameObject* drag = d.pointerDrag.get())
            Execute<IInitializePotentialDragHandler>(
                drag, UiEvent::BeginDrag,
                [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        p.pressed = true;
        p.worldPress = world;
        if (world) SendMouse(world, &Component::OnMouseDown);
    }

    if (p.pressed && d.pointerDrag) {
        GameObject* drag = d.pointerDrag.get();
        bool began = false;
        if (!d.dragging && glm::length(pos - d.pressPosition) >= static_cast<float>(pixelDragThreshold)) {
            Execute<IBeginDragHandler>(drag, UiEvent::BeginDrag,
                                       [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            began = true;
            if (d.pointerPress.get() != drag) {
                if (GameObject* press = d.pointerPress.get())
                    Execute<IPointerUpHandler>(press, UiEvent::Up,
                                               [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress = nullptr;
                d.rawPointerPress = nullptr;
            }
        }
        if (d.dragging && (began || d.delta != Vec2(0, 0)) && d.pointerDrag)
            Execute<IDragHandler>(d.pointerDrag.get(), UiEvent::Drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }

    if (scroll != Vec2(0, 0))
        ExecuteHierarchy<IScrollHandler>(hit, UiEvent::Scroll, [&](IScrollHandler& h) { h.OnScroll(d); });

    if (releasedNow && p.pressed) {
        if (GameObject* press = d.pointerPress.get())
            Execute<IPointerUpHandler>(press, UiEvent::Up, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        GameObject* click = GetEventHandler<IPointerClickHandler>(hit, UiEvent::Click);
        if (GameObject* press = d.pointerPress.get(); press && press == click && d.eligibleForClick)
            Execute<IPointerClickHandler>(press, UiEvent::Click,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        if (d.dragging && d.pointerDrag)
            Execute<IEndDragHandler>(d.pointerDrag.get(), UiEvent::EndDrag,
                                     [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        d.pointerDrag = nullptr;
        d.dragging = false;
        d.eligibleForClick = false;
        p.pressed = false;
        if (GameObject* w = p.worldPress.get()) SendMouse(w, &Component::OnMouseUp);
        p.worldPress = nullptr;
        if (isTouch) UpdateHover(p, nullptr);
    }
}

void EventSystem::FrameBegin() {
    RunLayout();
    InputSystem* in = InputSystem::Get();
    if (!in) return;
    bool mouseEvent = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || in->wheel() != Vec2(0, 0);
    if (in->mousePresent() || mouseEvent)
        Process(pointers_[-1], in->mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                false, in->wheel());
    std::set<int> live;
    for (const Touch& t : in->touches()) {
        live.insert(t.fingerId);
        Pointer& p = pointers_[t.fingerId];
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        bool began = !p.pressed && (t.phase == TouchPhase::Began || ended || !p.seen);
        if (began) p.seen = false;
        p.data.pointerId = t.fingerId;
        Process(p, t.position, began, ended, true, {0, 0});
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first >= 0 && !live.count(it->first) && !it->second.pressed)
            it = pointers_.erase(it);
        else
            ++it;
    }
}

void EventSystem::PostLateUpdate() {
    RunLayout();
}

void EventSystem::SceneChanged(Scene&) {
    pointers_.clear();
    selected_ = nullptr;
}

// --- EventTrigger ---

const CallList& EventTrigger::ListFor(UiEvent e) const {
    switch (e) {
        case UiEvent::Enter:
            return onPointerEnter;
        case UiEvent::Exit:
            return onPointerExit;
        case UiEvent::Down:
            return onPointerDown;
        case UiEvent::Up:
            return onPointerUp;
        case UiEvent::Click:
            return onPointerClick;
        case UiEvent::BeginDrag:
            return onBeginDrag;
        case UiEvent::Drag:
            return onDrag;
        case UiEvent::EndDrag:
            return onEndDrag;
        case UiEvent::Scroll:
            return onScroll;
    }
    return onPointerClick;
}

bool EventTrigger::Handles(UiEvent e) const {
    const CallList& l = ListFor(e);
    return !l.calls.empty() || l.listenerCount() > 0;
}

ASH_REGISTER(EventTrigger, Component) {
    t.Field("onPointerEnter", &EventTrigger::onPointerEnter);
    t.Field("onPointerExit", &EventTrigger::onPointerExit);
    t.Field("onPointerDown", &EventTrigger::onPointerDown);
    t.Field("onPointerUp", &EventTrigger::onPointerUp);
    t.Field("onPointerClick", &EventTrigger::onPointerClick);
    t.Field("onBeginDrag", &EventTrigger::onBeginDrag);
    t.Field("onDrag", &EventTrigger::onDrag);
    t.Field("onEndDrag", &EventTrigger::onEndDrag);
    t.Field("onScroll", &EventTrigger::onScroll);
}

}  // namespace ash
