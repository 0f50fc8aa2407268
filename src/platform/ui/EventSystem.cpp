/*
 * Turns raw mouse, touch and key state into interface events, once a frame from FrameBegin. Layout
 * runs first, then Process handles the mouse and each touch: a raycast over the root canvases
 * gives the hit, and hover, press, drag, scroll and release events are sent from there up the
 * hierarchy. Keys come last and work on the controls of the front window, so a press in the same
 * frame has already changed the selection they start from. State between frames lives in one
 * Pointer record per mouse or finger, plus the single selection shared by pointer and keyboard.
 * Objects are held through Ref and looked up again after handlers run, since a handler may destroy
 * them.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <set>

namespace ash {

namespace {
// The comma expression runs the registration during static initialisation and yields true for the
// constant. The constant itself is not read, hence maybe_unused.
[[maybe_unused]] const bool g_registered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<EventSystem>(); }), true);

// Walks a canvas subtree top-most first; `out` receives hits (only the first unless `all`).
bool HitTree(GameObject& g, const UiFrame& f, Vec2 cp, bool blocked, std::vector<GameObject*>& out,
             bool all) {
    // Several enabled groups on one object combine: one that does not block is enough to block
    // hits here, and one that ignores its parents is enough to drop the inherited state. With
    // blocked = true from above and a group that has both flags set, the result is blocked =
    // false, so this subtree takes hits again.
    bool ignoreParents = false, groupBlocks = true;
    for (auto* cg : g.GetComponents<CanvasGroup>()) {
        if (!cg->enabled()) continue;
        groupBlocks = groupBlocks && cg->blocksRaycasts;
        ignoreParents = ignoreParents || cg->ignoreParentGroups;
    }
    blocked = ignoreParents ? !groupBlocks : (blocked || !groupBlocks);
    Vec2 local{0, 0};
    // A frame scaled to zero has no inverse. The point then stays at (0, 0), which means nothing,
    // so the tests below check invertible before they trust it.
    bool invertible = std::fabs(glm::determinant(f.toCanvas)) > 1e-12f;
    if (invertible) local = uimath::Apply(glm::inverse(f.toCanvas), cp);
    // A clipping object cuts off its whole subtree outside its rectangle, so a row scrolled out of
    // view cannot be hit.
    if (ClipsChildren(g) && (!invertible || !f.rect.Contains(local))) return false;
    auto& kids = g.children();
    // Children draw over their parent and later siblings over earlier ones, so the walk goes last
    // child first and reaches this object's own graphics at the end. A blocked object still
    // descends, because a group further down may ignore its parents.
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject& ch = *kids[i];
        if (!ch.activeSelf()) continue;
        if (HitTree(ch, ChildFrame(f, ch), cp, blocked, out, all) && !all) return true;
    }
    if (blocked || !invertible) return false;
    // Returning at the first graphic hit lists an object at most once, even when it carries
    // several graphics.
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

// Sort record for one canvas. The distance is filled in for world-space canvases and stays 0 for
// the others; the index is the place in the root list and breaks ties.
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
    // The ray hook may be unset or may fail for this point. World-space canvases are then left out
    // below, which is why Raycast can call the hook again for such a canvas without testing that
    // it is set.
    bool haveRay = UiCamera::ScreenRay() && UiCamera::ScreenRay()(screen, origin, dir);
    for (size_t i = 0; i < all.size(); ++i) {
        Canvas* c = all[i];
        // A canvas without a raycaster takes input too: only switching one off stops it.
        if (auto* r = c->GetComponent<GraphicRaycaster>(); r && !r->enabled()) continue;
        float d = 0;
        if (c->worldSpace()) {
            if (!haveRay) continue;
            d = glm::length(c->transform().position() - origin);
        }
        out.push_back({c, d, i});
    }
    // Screen canvases come before world-space ones, then higher sorting order, then the nearer
    // world canvas, then the later root. Two screen canvases of order 5 at indices 0 and 3 and one
    // of order 1 come out as 3, 0, then the order 1 canvas.
    std::stable_sort(out.begin(), out.end(), [](const CanvasHit& a, const CanvasHit& b) {
        if (a.canvas->worldSpace() != b.canvas->worldSpace()) return !a.canvas->worldSpace();
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        if (a.canvas->worldSpace() && a.distance != b.distance) return a.distance < b.distance;
        return a.index > b.index;
    });
    return out;
}

// Without `all` the result holds at most one object; with it, hits from every canvas are gathered
// in hit order and background areas keep their place among them.
std::vector<GameObject*> Raycast(Vec2 screen, bool all) {
    std::vector<GameObject*> out;
    GameObject* background = nullptr;
    for (auto& ch : InputCanvases(screen)) {
        Canvas* c = ch.canvas;
        Vec2 cp;
        if (!c->ScreenToCanvas(screen, cp)) continue;
        if (c->worldSpace()) {
            // The canvas faces away when its forward axis points against the ray, which gives a
            // negative dot product. A canvas with no raycaster is treated like one that ignores
            // reversed graphics.
            auto* r = c->GetComponent<GraphicRaycaster>();
            Vec3 o, d;
            if ((!r || r->ignoreReversedGraphics) && UiCamera::ScreenRay()(screen, o, d) &&
                glm::dot(c->transform().forward(), d) < 0)
                continue;
        }
        UiFrame f = FrameOf(&c->gameObject());
        if (HitTree(c->gameObject(), f, cp, false, out, all) && !all) {
            // A background area yields to whatever a lower canvas has at the point.
            if (!BackgroundTouchArea::Covers(out.back())) return {out.back()};
            // The first background hit comes from the highest canvas, so later ones do not replace
            // it. It is returned at the end if no lower canvas had an ordinary hit.
            if (!background) background = out.back();
            out.pop_back();
        }
    }
    if (!all && background) out.push_back(background);
    return out;
}

bool IsNavigable(const GameObject& g) {
    for (auto& c : g.components())
        if (auto* n = dynamic_cast<const INavigable*>(c.get()); n && c->enabled() && n->IsNavigable())
            return true;
    return false;
}

// Adds a parent before its children and siblings in order, and this is the order Tab follows. An
// inactive or non-blocking object ends the walk for everything below it.
void CollectNavigable(GameObject& g, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy() || !GroupStateOf(&g).blocksRaycasts) return;
    if (IsNavigable(g)) out.push_back(&g);
    for (auto& ch : g.children()) CollectNavigable(*ch, out);
}

// Whether anything in the subtree takes pointer hits (a shown screen or window does; a hidden one not).
bool TakesPointer(const GameObject& g) {
    if (!g.activeInHierarchy() || !GroupStateOf(&g).blocksRaycasts) return false;
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<const Graphic*>(c.get()); gr && gr->enabled() && gr->raycastTarget)
            return true;
    return std::any_of(g.children().begin(), g.children().end(),
                       [](const auto& ch) { return TakesPointer(*ch); });
}

// The front window: of the top-most screen canvas with one, the last child (drawn on top) that takes
// the pointer. A loading screen or a message in front keeps the keys from the windows it covers.
// `controls` receives the window's navigable controls in tree order.
// A window opened over the rest of its window: a shown, stretched backdrop whose own picture takes the
// pointer and which holds controls (the dimmed backdrop of a dialog inside a settings window). Not a
// control itself: a full-screen "tap to close" button is part of its window. The top-most one.
GameObject* CoverIn(GameObject& g) {
    auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject& k = *kids[i];
        if (!k.activeInHierarchy() || !GroupStateOf(&k).blocksRaycasts) continue;
        // Looking inside a child before judging the child itself finds the innermost cover, so a
        // dialog opened within another dialog gets the keys.
        if (GameObject* deeper = CoverIn(k)) return deeper;
        auto* rt = k.GetComponent<RectTransform>();
        // Anchors from (0, 0) to (1, 1) mean the child stretches over its whole parent. A child
        // that passes this test must also have a graphic that takes the pointer and at least one
        // control inside, or the search moves on to the sibling beneath.
        if (!rt || rt->anchorMin != Vec2(0, 0) || rt->anchorMax != Vec2(1, 1) || IsNavigable(k)) continue;
        bool blocks = false;
        for (auto& c : k.components())
            if (auto* gr = dynamic_cast<const Graphic*>(c.get()); gr && gr->enabled() && gr->raycastTarget)
                blocks = true;
        if (!blocks) continue;
        std::vector<GameObject*> inside;
        CollectNavigable(k, inside);
        if (!inside.empty()) return &k;
    }
    return nullptr;
}

GameObject* FrontWindow(std::vector<GameObject*>& controls) {
    // The point feeds the ray for world-space canvases, and those are skipped on the next line, so
    // its value has no effect here.
    for (auto& ch : InputCanvases({0, 0})) {
        if (ch.canvas->worldSpace()) continue;
        auto& kids = ch.canvas->gameObject().children();
        for (size_t i = kids.size(); i-- > 0;) {
            // Within a canvas just the top-most child that takes the pointer is tried. If it has
            // no controls, the break leaves the siblings beneath it without keys and the search
            // goes on with the next canvas.
            if (!TakesPointer(*kids[i])) continue;
            // The keys work the dialog on top, not the window under it.
            GameObject* window = kids[i].get();
            if (GameObject* cover = CoverIn(*window)) {
                CollectNavigable(*cover, controls);
                if (!controls.empty()) return cover;
            }
            CollectNavigable(*window, controls);
            if (!controls.empty()) return window;
            break;
        }
    }
    return nullptr;
}

// Later children draw over earlier ones and children over their parents.
template <class I>
GameObject* TopMostHandler(GameObject& g) {
    // Depth first, last child first, with the object itself tested after its children, so a close
    // button is found before the window that holds it.
    if (!g.activeInHierarchy()) return nullptr;
    auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* h = TopMostHandler<I>(*kids[i])) return h;
    return EventSystem::Handles<I>(&g, UiEvent::Click) ? &g : nullptr;
}

Vec2 CenterOf(const GameObject* go) {
    UiFrame f = FrameOf(go);
    return uimath::Apply(f.toCanvas, f.rect.center());
}

void SendMouse(GameObject* go, void (Component::*fn)()) {
    if (!go || !go->activeInHierarchy()) return;
    // A handler may add or remove components or destroy the object, which would upset a walk over
    // the live list. The references are collected first and each one is checked again just before
    // its call.
    std::vector<Ref<Component>> list;
    for (auto& c : go->components()) list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) (c->*fn)();
}
}  // namespace

EventSystem* EventSystem::Current() {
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
    auto* es = Current();
    if (!es) return false;
    // Reads the hits stored by the latest Process calls and casts nothing itself, so the answer is
    // as fresh as the last processed frame.
    for (auto& [id, p] : es->pointers_)
        if (p.data.pointerEnter && !BackgroundTouchArea::Covers(p.data.pointerEnter.get())) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto* es = Current();
    if (!es) return false;
    auto it = es->pointers_.find(pointerId);
    return it != es->pointers_.end() && it->second.data.pointerEnter &&
           !BackgroundTouchArea::Covers(it->second.data.pointerEnter.get());
}

bool BackgroundTouchArea::Covers(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (g->GetComponent<BackgroundTouchArea>()) return true;
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    // The new selection is stored before OnDeselect runs, so that handler already sees it and may
    // select something else. OnSelect is sent only if the selection is still the requested object,
    // otherwise an object that has lost the selection would be told it has it.
    Ref<GameObject> old = selected_;
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old.get(), UiEvent::Down, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.get() == go)
        Execute<ISelectHandler>(go, UiEvent::Down, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::DeselectIfChanged(GameObject* hit) {
    // The nearest selectable object up from the hit becomes the selection. A press on nothing
    // selectable gives null and so clears it. A press on the object already selected leaves both
    // the selection and its focus frame alone.
    GameObject* sel = GetEventHandler<ISelectHandler>(hit, UiEvent::Down);
    if (sel == selected_.get()) return;
    focusVisible_ = false;
    SetSelectedGameObject(sel);
}

void EventSystem::UpdateHover(Pointer& p, GameObject* target) {
    // The hovered set is the target and all its holders. Moving from button A to button B in one
    // panel sends exit to A and enter to B, while the panel stays in the set and hears nothing.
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
    // Enter events run from the root down to the target, so a holder hears of the pointer before
    // its contents do.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* g = *it;
        bool already = std::any_of(p.hovered.begin(), p.hovered.end(),
                                   [g](const Ref<GameObject>& r) { return r.get() == g; });
        if (already) continue;
        p.hovered.emplace_back(g);
        Execute<IPointerEnterHandler>(g, UiEvent::Enter,
                                      [&](IPointerEnterHandler& x) { x.OnPointerEnter(p.data); });
        // The mouse shows where it is with the focus frame, and the keys go on from there.
        if (p.data.pointerId == -1 && IsNavigable(*g)) FocusUnderMouse(g);
    }
}

bool EventSystem::TypingInField() const {
    GameObject* sel = selected_.get();
    auto* field = sel ? sel->GetComponent<InputField>() : nullptr;
    return field && field->isFocused();
}

void EventSystem::FocusUnderMouse(GameObject* g) {
    // Moving the mouse over a control must not take the selection from a field being typed in.
    // Controls outside the front window are not focused either, even if part of them shows and is
    // hovered.
    if (TypingInField()) return;
    auto controls = NavigableControls();
    if (std::find(controls.begin(), controls.end(), g) != controls.end()) Focus(g);
}

// The old object hears the exit before the new one hears the enter, and an unchanged target sends
// neither.
void EventSystem::UpdateWorldHover(Pointer& p, GameObject* target) {
    if (p.worldHover.get() == target) return;
    if (GameObject* old = p.worldHover.get()) SendMouse(old, &Component::OnMouseExit);
    p.worldHover = target;
    if (target) SendMouse(target, &Component::OnMouseEnter);
}

void EventSystem::Process(Pointer& p, Vec2 pos, bool pressedNow, bool releasedNow, bool isTouch,
                          Vec2 scroll) {
    PointerEventData& d = p.data;
    // The first sight of a pointer has no previous position, so the movement is zero instead of a
    // jump from the origin.
    d.delta = p.seen ? pos - p.last : Vec2(0, 0);
    d.position = pos;
    d.scrollDelta = scroll;
    p.last = pos;
    p.seen = true;
    GameObject* hit = RaycastUI(pos);
    d.pointerEnter = hit;
    auto& pick = Picker();
    // The mouse hovers in every processed frame, a finger just from its press on.
    if (!isTouch || pressedNow || p.pressed) UpdateHover(p, hit);
    // The world under the pointer, when no interface element (or only a background area) is.
    bool overWorld = !hit || BackgroundTouchArea::Covers(hit);
    // A finger looks into the world at its press alone, while the mouse does so in each processed
    // frame to keep world hover current.
    GameObject* world = (overWorld && pick && (!isTouch || pressedNow)) ? pick(pos) : nullptr;
    if (!isTouch) UpdateWorldHover(p, world);

    if (pressedNow) {
        d.used = false;
        d.button = PointerButton::Left;
        d.pressPosition = pos;
        d.delta = {0, 0};
        d.eligibleForClick = true;
        d.dragging = false;
        d.rawPointerPress = hit;
        // The selection changes before the press is delivered, so the previously selected object
        // has handled OnDeselect by the time OnPointerDown runs.
        DeselectIfChanged(hit);
        // The press belongs to the first object that handles the down event. If there is none, the
        // nearest click handler takes it, so that an object which handles clicks alone can still
        // be clicked.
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
        // The drag target is settled at the press and kept for the whole gesture, so a drag goes
        // on after the pointer has left the object.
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
        // The distance is measured in a straight line from the press, not summed over frames. With
        // the default threshold of 10, a press at (100, 100) becomes a drag at (106, 108), since
        // the length of (6, 8) is 10.
        if (!d.dragging && glm::length(pos - d.pressPosition) >= static_cast<float>(pixelDragThreshold)) {
            Execute<IBeginDragHandler>(drag, UiEvent::BeginDrag,
                                       [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            began = true;
            // When another object takes the drag, the pressed one gets its up event now and loses
            // the click. Dragging a list by one of its buttons thus scrolls the list without
            // clicking the button. An object that takes both press and drag stays eligible for the
            // click.
            if (d.pointerPress.get() != drag) {
                if (GameObject* press = d.pointerPress.get())
                    Execute<IPointerUpHandler>(press, UiEvent::Up,
                                               [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress = nullptr;
                d.rawPointerPress = nullptr;
            }
        }
        // The frame that begins a drag also sends the first OnDrag; later frames send one only
        // when the pointer moved. The target is tested again because OnBeginDrag may have
        // destroyed it.
        if (d.dragging && (began || d.delta != Vec2(0, 0)) && d.pointerDrag)
            Execute<IDragHandler>(d.pointerDrag.get(), UiEvent::Drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }

    if (scroll != Vec2(0, 0))
        ExecuteHierarchy<IScrollHandler>(hit, UiEvent::Scroll, [&](IScrollHandler& h) { h.OnScroll(d); });

    // The order is up, click, end of drag, and the press state is cleared after all three so that
    // each handler can still read it.
    if (releasedNow && p.pressed) {
        if (GameObject* press = d.pointerPress.get())
            Execute<IPointerUpHandler>(press, UiEvent::Up, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // A click needs the release to resolve to the same object that took the press, so sliding
        // off a button before letting go cancels it.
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
        // The object pressed in the world gets the mouse-up, wherever the pointer is now.
        if (GameObject* w = p.worldPress.get()) SendMouse(w, &Component::OnMouseUp);
        p.worldPress = nullptr;
        // A lifted finger hovers over nothing, so everything it was over gets its exit event here.
        if (isTouch) UpdateHover(p, nullptr);
    }
}

std::vector<GameObject*> EventSystem::NavigableControls() {
    std::vector<GameObject*> controls;
    FrontWindow(controls);
    return controls;
}

GameObject* EventSystem::FocusInFront(const std::vector<GameObject*>& controls) const {
    GameObject* sel = selected_.get();
    return std::find(controls.begin(), controls.end(), sel) != controls.end() ? sel : nullptr;
}

void EventSystem::Focus(GameObject* go) {
    SetSelectedGameObject(go);
    focusVisible_ = go != nullptr;
}

GameObject* EventSystem::MoveFocus(int step) {
    auto controls = NavigableControls();
    if (controls.empty()) return nullptr;
    auto n = static_cast<long>(controls.size());
    // Without a focus in the front window, a forward step starts at the first control and a
    // backward step at the last.
    long next = step >= 0 ? 0 : n - 1;
    if (GameObject* cur = FocusInFront(controls)) {
        long at = std::find(controls.begin(), controls.end(), cur) - controls.begin();
        // The remainder of a negative number is negative in C++, so n is added before the second
        // one. With 4 controls, stepping -1 from index 0 gives -1, then 3, the last control.
        next = ((at + step) % n + n) % n;
    }
    Focus(controls[static_cast<size_t>(next)]);
    // Returns the actual selection, since a select or deselect handler may have moved it
    // elsewhere.
    return selected_.get();
}

GameObject* EventSystem::MoveFocus(Vec2 direction) {
    auto controls = NavigableControls();
    if (controls.empty()) return nullptr;
    GameObject* cur = FocusInFront(controls);
    if (!cur) {
        Focus(controls.front());
        return selected_.get();
    }
    // Nearest along the direction, with sideways distance counting against a control.
    Vec2 from = CenterOf(cur);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* g : controls) {
        if (g == cur) continue;
        Vec2 d = CenterOf(g) - from;
        float along = glm::dot(d, direction);
        // Leaves out controls behind or level with the current one. It also keeps the division
        // below away from zero, because a positive advance means the centres differ.
        if (along <= 1e-3f) continue;
        // This is the advance divided by the squared distance. Going right, a control at offset
        // (100, 0) scores 100 / 10000 = 0.01 and one at (60, 60) scores 60 / 7200, about 0.0083,
        // so the straight one wins although it is further away.
        float score = along / glm::dot(d, d);
        if (score > bestScore) best = g, bestScore = score;
    }
    // With no control in that direction the focus stays where it is, so arrow keys do not wrap as
    // Tab does.
    if (best) Focus(best);
    return selected_.get();
}

bool EventSystem::Submit() {
    auto controls = NavigableControls();
    GameObject* cur = FocusInFront(controls);
    // A window with a single control needs no focus first (the title's skip).
    if (!cur && controls.size() == 1) cur = controls.front();
    return cur && Execute<ISubmitHandler>(cur, UiEvent::Click, [](ISubmitHandler& h) { h.OnSubmit(); });
}

bool EventSystem::Cancel() {
    std::vector<GameObject*> controls;
    GameObject* window = FrontWindow(controls);
    auto cancel = [](ICancelHandler& h) { h.OnCancel(); };
    auto run = [&](GameObject* g) { return Execute<ICancelHandler>(g, UiEvent::Click, cancel); };
    // The walk stops short of the window itself, which the search below tries after everything
    // inside it.
    if (window) {
        // Nearest the focus first, then anything in the window (its close button), then its holders.
        for (GameObject* g = FocusInFront(controls); g && g != window; g = g->parent())
            if (run(g)) return true;
        if (GameObject* h = TopMostHandler<ICancelHandler>(*window)) return run(h);
        if (ExecuteHierarchy<ICancelHandler>(window->parent(), UiEvent::Click, cancel)) return true;
    }
    // Nothing in front takes it: the top-most handler anywhere in the canvases does.
    for (auto& ch : InputCanvases({0, 0}))
        if (GameObject* h = TopMostHandler<ICancelHandler>(ch.canvas->gameObject())) return run(h);
    return false;
}

void EventSystem::ProcessKeyboard() {
    // A focused text field keeps the keys for typing.
    if (TypingInField()) return;
    // Escape ends key handling for this frame, so Return pressed with it cannot submit a control
    // in whatever window is in front after the cancel.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Cancel();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Tab)) {
        bool back = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        MoveFocus(back ? -1 : 1);
    }
    static constexpr std::pair<KeyCode, Vec2> kArrows[] = {{KeyCode::UpArrow, {0, 1}},
                                                           {KeyCode::DownArrow, {0, -1}},
                                                           {KeyCode::LeftArrow, {-1, 0}},
                                                           {KeyCode::RightArrow, {1, 0}}};
    for (auto& [key, dir] : kArrows)
        if (Input::GetKeyDown(key)) MoveFocus(dir);
    // Submitting comes after the moves, so Tab and Return in the same frame submit the newly
    // focused control.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Space))
        Submit();
    // A window opened over the focus: the frame leaves the control it now covers.
    if (focusVisible_ && selected_ && !FocusInFront(NavigableControls())) focusVisible_ = false;
}

void EventSystem::FrameBegin() {
    // Hit tests read the rectangles that layout produces, so layout has to be current before any
    // pointer is processed.
    RunLayout();
    InputSystem* in = InputSystem::Current();
    if (!in) return;
    // A button or wheel event is handled even when no mouse is reported as present.
    bool mouseEvent = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || in->wheel() != Vec2(0, 0);
    if (in->mousePresent() || mouseEvent)
        Process(pointers_[-1], in->mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                false, in->wheel());
    std::set<int> live;
    for (const Touch& t : in->touches()) {
        live.insert(t.fingerId);
        Pointer& p = pointers_[t.fingerId];
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A quick tap may first be seen when it has already ended. Such a touch counts as begun
        // and ended at once, and the one Process call then delivers press, release and click.
        bool began = !p.pressed && (t.phase == TouchPhase::Began || ended || !p.seen);
        // Finger ids can be used again. Forgetting the old position keeps the first movement of
        // the new touch at zero.
        if (began) p.seen = false;
        p.data.pointerId = t.fingerId;
        Process(p, t.position, began, ended, true, {0, 0});
    }
    ProcessKeyboard();
    // Drops records of fingers that are gone and not pressed. The mouse record has the key -1 and
    // is kept.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first >= 0 && !live.count(it->first) && !it->second.pressed)
            it = pointers_.erase(it);
        else
            ++it;
    }
}

void EventSystem::PostLateUpdate() {
    // Lays out again after the frame's updates, so that drawing uses sizes that match what they
    // changed.
    RunLayout();
}

void EventSystem::SceneChanged(Scene&) {
    // Clears without sending exit, up or deselect events to the objects concerned.
    pointers_.clear();
    selected_ = nullptr;
    focusVisible_ = false;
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
    // Each enumerator returns above, so this serves a value outside the enumeration.
    return onPointerClick;
}

bool EventTrigger::Handles(UiEvent e) const {
    // A trigger with no calls and no listeners for an event counts as not handling it, and the
    // event goes on up to a holder. Without this test a trigger set up for clicks alone would also
    // swallow drags and scrolls meant for a list around it.
    const CallList& l = ListFor(e);
    return !l.calls.empty() || l.listenerCount() > 0;
}

// Has no fields: its presence on an object or a holder is all that Covers looks for.
ASH_REGISTER(BackgroundTouchArea, Component) {}

// The strings are the names under which data sets the calls, so renaming one breaks data that uses
// it.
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
