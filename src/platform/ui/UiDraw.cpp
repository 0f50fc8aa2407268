/*
 * Flattens the interface into draw items, back to front. BuildUiDrawLists orders the root canvases
 * and settles which graphic has the focus, then Collect walks each tree depth first and appends to
 * that canvas's one list, a parent before its children. The items keep plain pointers to graphics
 * and canvases, so a list must not outlive them.
 */
#include "platform/ui/UiDraw.h"

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

#include <algorithm>

namespace ash {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    Vec2 mn = glm::max(a.min(), b.min()), mx = glm::min(a.max(), b.max());
    // Disjoint rectangles give an empty one, not a negative size: x spans 0..10 and 20..30 give mn
    // 20 and mx 10, and the second max raises mx to 20, so the width is 0.
    return Rect::MinMax(mn, glm::max(mn, mx));
}

// The keyboard focus: a bright frame, the focused control's first graphic drawn four times around it.
void AddFocusFrame(const UiDrawItem& item, std::vector<UiDrawItem>& out) {
    constexpr float kWidth = 4;
    for (Vec2 o :
         {Vec2(-kWidth, -kWidth), Vec2(kWidth, -kWidth), Vec2(kWidth, kWidth), Vec2(-kWidth, kWidth)}) {
        UiDrawItem f = item;
        f.outline = true;
        f.offset = o;
        // Taking the item's alpha makes the frame fade together with its graphic.
        f.color = {1.f, 0.85f, 0.25f, item.color.a};
        out.push_back(f);
    }
}

void Collect(const GameObject& g, const UiFrame& f, bool clipped, Rect clip, std::vector<UiDrawItem>& out,
             const Graphic* focus) {
    Vec2 c[4] = {f.rect.min(),
                 {f.rect.x + f.rect.width, f.rect.y},
                 f.rect.max(),
                 {f.rect.x, f.rect.y + f.rect.height}};
    auto* mask = g.GetComponent<Mask>();
    // A hidden mask graphic drops only this object's own items; the children are still collected
    // below.
    bool drawSelf = !(mask && mask->enabled() && !mask->showMaskGraphic);
    for (auto& comp : g.components()) {
        auto* gr = dynamic_cast<const Graphic*>(comp.get());
        if (!gr || !gr->enabled() || !drawSelf) continue;
        UiDrawItem item;
        item.graphic = gr;
        for (int i = 0; i < 4; ++i) item.corners[i] = uimath::Apply(f.toCanvas, c[i]);
        item.color = gr->drawColor();
        item.clipped = clipped;
        item.clip = clip;
        // Leaving here also skips the focus frame and the outline of a fully transparent graphic.
        if (item.color.a <= 0) continue;
        if (gr == focus) AddFocusFrame(item, out);
        if (auto* o = g.GetComponent<Outline>(); o && o->enabled()) {
            UiDrawItem ol = item;
            ol.outline = true;
            ol.offset = o->effectDistance;
            ol.color = o->effectColor;
            // An outline alpha of 0.5 on a graphic at 0.5 is drawn at 0.25.
            if (o->useGraphicAlpha) ol.color.a *= item.color.a;
            out.push_back(ol);
        }
        out.push_back(item);
    }
    if (ClipsChildren(g)) {
        Rect mine = uimath::Bounds(f.toCanvas, f.rect);
        // Narrowed only after the object's own items were added, so they keep the parent's clip.
        // The clip is passed by value, so siblings are unaffected.
        clip = clipped ? Intersect(clip, mine) : mine;
        clipped = true;
    }
    for (auto& ch : g.children())
        if (ch->activeSelf()) Collect(*ch, ChildFrame(f, *ch), clipped, clip, out, focus);
}
}  // namespace

std::vector<UiCanvasDraw> BuildUiDrawLists() {
    std::vector<UiCanvasDraw> out;
    if (!Engine::Current()) return out;
    std::vector<Canvas*> roots = Canvas::RootCanvases();
    // Being stable, the sort keeps canvases with equal sortingOrder in the order RootCanvases gave
    // them.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->worldSpace() != b->worldSpace()) return a->worldSpace();
        return a->sortingOrder < b->sortingOrder;
    });
    // The frame goes round the graphic that shows the focused control's state.
    const Graphic* focus = nullptr;
    if (EventSystem* es = EventSystem::Current(); es && es->focusVisible()) {
        GameObject* g = es->currentSelectedGameObject();
        auto* sel = g ? g->GetComponent<Selectable>() : nullptr;
        focus = sel && sel->targetGraphic ? sel->targetGraphic.get()
                : g                       ? g->GetComponent<Graphic>()
                                          : nullptr;
    }
    for (Canvas* c : roots) {
        UiCanvasDraw d;
        d.canvas = c;
        d.scaleFactor = c->scaleFactor();
        if (c->worldSpace()) d.canvasToWorld = c->canvasToWorld();
        Collect(c->gameObject(), FrameOf(&c->gameObject()), false, {}, d.items, focus);
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace ash
