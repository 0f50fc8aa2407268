/*
 * Measures interface objects and places the children of rows and columns. For each root canvas a
 * first walk applies the size fitters from the leaves up, and a second walk arranges groups from
 * the top down. Measuring recurses through nested groups, as Preferred and Minimum ask
 * GroupContent, which asks them again for each child. Results are written straight into the
 * RectTransforms, and sizes are read back from them through FrameOf, so the order of the walks
 * decides which sizes each step sees.
 */
#include "platform/ui/Layout.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>

namespace ash {

namespace {
// Gives the first enabled component of a type, so a disabled hint, group or fitter acts as if it
// were absent.
template <class T>
T* Enabled(const GameObject& g) {
    for (auto* c : g.GetComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

float Hint(float v) {
    return v >= 0 ? v : -1;
}

// Both measuring and arranging take their children from here, so they agree on which ones count
// and on how many gaps lie between them.
std::vector<GameObject*> LayoutChildren(const GameObject& g) {
    std::vector<GameObject*> out;
    for (auto& ch : g.children()) {
        if (!ch->activeSelf() || !ch->GetComponent<RectTransform>()) continue;
        if (auto* le = Enabled<LayoutElement>(*ch); le && le->ignoreLayout) continue;
        out.push_back(ch.get());
    }
    return out;
}

// Padding is packed as left, right, top, bottom in x, y, z, w.
float PaddingAlong(const HorizontalOrVerticalLayoutGroup& lg, int axis) {
    return axis == 0 ? lg.padding.x + lg.padding.y : lg.padding.z + lg.padding.w;
}

float CurrentSize(const GameObject& g, int axis) {
    return FrameOf(&g).rect.size()[axis];
}

float Flexible(const GameObject& g, int axis, bool forceExpand) {
    if (auto* le = Enabled<LayoutElement>(g)) {
        float f = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        // Zero and unset are treated alike: the child then gets a share of 1 under force-expand,
        // or none without it.
        if (f > 0) return f;
    }
    return forceExpand ? 1.f : 0.f;
}

float ChildSize(const HorizontalOrVerticalLayoutGroup& lg, const GameObject& ch, int axis) {
    bool control = axis == 0 ? lg.childControlWidth : lg.childControlHeight;
    return control ? layout::Preferred(ch, axis) : CurrentSize(ch, axis);
}

// Adds sizes up along the group's direction and takes the largest across it. A row of three
// children 50 wide with spacing 10 and side padding of 5 and 5 is 150 + 20 + 10 = 180 wide, and as
// high as its tallest child plus top and bottom padding.
float GroupContent(const HorizontalOrVerticalLayoutGroup& lg, const GameObject& g, int axis, bool minimum) {
    auto kids = LayoutChildren(g);
    bool along = (axis == 1) == lg.vertical();
    float total = 0;
    for (GameObject* ch : kids) {
        float s = minimum ? layout::Minimum(*ch, axis) : ChildSize(lg, *ch, axis);
        total = along ? total + s : std::max(total, s);
    }
    if (along && kids.size() > 1) total += lg.spacing * static_cast<float>(kids.size() - 1);
    return total + PaddingAlong(lg, axis);
}

void Arrange(HorizontalOrVerticalLayoutGroup& lg, GameObject& g) {
    auto kids = LayoutChildren(g);
    if (kids.empty()) return;
    if (lg.reverseArrangement) std::reverse(kids.begin(), kids.end());
    Rect own = FrameOf(&g).rect;
    // Y points up, so the bottom padding (w) moves the origin and the top padding only reduces the
    // height.
    Rect inner{own.x + lg.padding.x, own.y + lg.padding.w, own.width - lg.padding.x - lg.padding.y,
               own.height - lg.padding.z - lg.padding.w};
    int main = lg.vertical() ? 1 : 0, cross = 1 - main;
    bool controlMain = main == 0 ? lg.childControlWidth : lg.childControlHeight;
    bool controlCross = cross == 0 ? lg.childControlWidth : lg.childControlHeight;
    bool expandMain = main == 0 ? lg.childForceExpandWidth : lg.childForceExpandHeight;
    bool expandCross = cross == 0 ? lg.childForceExpandWidth : lg.childForceExpandHeight;
    // The alignment value is read as a cell of a three by three grid: 5 gives 5 % 3 = 2, fully
    // right, and 5 / 3 = 1, halfway down.
    int a = static_cast<int>(lg.childAlignment);
    float alignX = static_cast<float>(a % 3) * 0.5f;     // 0 left .. 1 right
    float alignDown = static_cast<float>(a / 3) * 0.5f;  // 0 upper .. 1 lower
    float alignMain = main == 0 ? alignX : alignDown;
    float alignCross = cross == 0 ? alignX : 1 - alignDown;  // cross for rows: fraction from the bottom

    // For each child, size is its own length along the group, slot is the room reserved for it and
    // flex is its weight when extra room is shared.
    std::vector<float> size(kids.size()), slot(kids.size()), flex(kids.size());
    float used = 0, totalFlex = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        size[i] = slot[i] = ChildSize(lg, *kids[i], main);
        flex[i] = Flexible(*kids[i], main, expandMain);
        used += size[i];
        totalFlex += flex[i];
    }
    used += lg.spacing * static_cast<float>(kids.size() - 1);
    float extra = inner.size()[main] - used;
    float lead = 0;
    // With 300 inside, two children of 50 and spacing 20, extra is 180. Weights 1 and 2 give slots
    // of 110 and 170, which fill the 300 with the gap. When there is no extra room, nothing is
    // shrunk and the children run past the end.
    if (extra > 0 && totalFlex > 0) {
        for (size_t i = 0; i < kids.size(); ++i) {
            slot[i] += extra * flex[i] / totalFlex;
            // A child whose size is not controlled keeps its length and is aligned within its
            // larger slot further down.
            if (controlMain) size[i] = slot[i];
        }
    } else if (extra > 0) {
        // With no flexible child, the whole run is shifted as one block.
        lead = extra * alignMain;
    }
    float cursor = lead;
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject& ch = *kids[i];
        auto* rt = ch.GetComponent<RectTransform>();
        float cs = controlCross ? (expandCross ? inner.size()[cross] : layout::Preferred(ch, cross))
                                : CurrentSize(ch, cross);
        float crossPos = inner.min()[cross] + (inner.size()[cross] - cs) * alignCross;
        float within = (slot[i] - size[i]) * alignMain;
        Rect r;
        // A column runs down from the inner top, while a Rect stores its lower edge: with the top
        // at 200, a first child 50 high starts at y = 150.
        if (main == 1) {
            float top = inner.max().y - cursor - within;
            r = {crossPos, top - size[i], cs, size[i]};
        } else {
            r = {inner.x + cursor + within, crossPos, size[i], cs};
        }
        // The rectangle is in the group's own local space, which is the children's parent space.
        // The call also replaces the child's anchors, so anchors set by hand do not last under a
        // group.
        rt->SetRectInParent(r);
        cursor += slot[i] + lg.spacing;
    }
}

// Sizes each constrained axis from the object's content. An object with no hint, group or text
// prefers its current size, so PreferredSize leaves it as it is.
void Fit(ContentSizeFitter& f, GameObject& g) {
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        FitMode m = axis == 0 ? f.horizontalFit : f.verticalFit;
        if (m == FitMode::Unconstrained) continue;
        float s = m == FitMode::MinSize ? layout::Minimum(g, axis) : layout::Preferred(g, axis);
        rt->SetSizeWithCurrentAnchors(axis, s);
    }
}
}  // namespace

namespace layout {

// The object's own hint wins, and zero counts as set; next comes the content of its group, and
// otherwise the minimum is 0.
float Minimum(const GameObject& g, int axis) {
    if (auto* le = Enabled<LayoutElement>(g)) {
        float m = Hint(axis == 0 ? le->minWidth : le->minHeight);
        if (m >= 0) return m;
    }
    if (auto* lg = Enabled<HorizontalOrVerticalLayoutGroup>(g)) return GroupContent(*lg, g, axis, true);
    return 0;
}

// Tries the object's hint, then its group's content, then its text, then its current size. The
// minimum hint is a floor for all of these: minWidth 80 with preferredWidth 50 gives 80.
float Preferred(const GameObject& g, int axis) {
    float mn = 0;
    if (auto* le = Enabled<LayoutElement>(g)) {
        mn = std::max(0.f, axis == 0 ? le->minWidth : le->minHeight);
        float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (p >= 0) return std::max(p, mn);
    }
    if (auto* lg = Enabled<HorizontalOrVerticalLayoutGroup>(g))
        return std::max(mn, GroupContent(*lg, g, axis, false));
    if (auto* t = Enabled<Text>(g)) return std::max(mn, t->preferredSize()[axis]);
    return std::max(mn, CurrentSize(g, axis));
}

namespace {
// A parent that measured first would read the sizes its children had before their own fitters ran.
// An inactive object ends the walk for everything below it.
void FitTree(GameObject& g) {
    if (!g.activeSelf()) return;
    for (auto& ch : g.children()) FitTree(*ch);
    if (auto* f = Enabled<ContentSizeFitter>(g)) Fit(*f, g);
}
// Arrange may resize a child, and a group in that child divides up its own rectangle, so the
// child's turn must come after its parent's.
void ArrangeTree(GameObject& g) {
    if (!g.activeSelf()) return;
    if (auto* lg = Enabled<HorizontalOrVerticalLayoutGroup>(g)) Arrange(*lg, g);
    for (auto& ch : g.children()) ArrangeTree(*ch);
}
}  // namespace

// Content sizes first (children before parents), then groups place their children (parents first).
void Rebuild(GameObject& g) {
    FitTree(g);
    ArrangeTree(g);
}

}  // namespace layout

// Starts at root canvases only; nested ones are reached by the walk through their parents.
void EventSystem::RunLayout() {
    if (!Engine::Current()) return;
    for (Canvas* c : Canvas::RootCanvases()) layout::Rebuild(c->gameObject());
}

ASH_REGISTER(LayoutElement, Component) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Field("minWidth", &LayoutElement::minWidth);
    t.Field("minHeight", &LayoutElement::minHeight);
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

ASH_REGISTER(HorizontalOrVerticalLayoutGroup, Component) {
    t.Field("padding", &HorizontalOrVerticalLayoutGroup::padding);
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childAlignment", &HorizontalOrVerticalLayoutGroup::childAlignment);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

// The two concrete groups differ from their base only in vertical(), so they add no fields of
// their own.
ASH_REGISTER(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
ASH_REGISTER(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

ASH_REGISTER(ContentSizeFitter, Component) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace ash
