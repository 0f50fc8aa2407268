/*
 * Keeps one child of a container marked as selected and turns clicks on items into selections. A
 * click passes the item's own checks, then goes to SelectElement with the item's position among
 * its siblings, which moves the mark and raises the event. An item's index is therefore its child
 * order, and reordering the children changes what a stored index means. Showing a stored value
 * uses SetActiveElement directly and so raises nothing.
 */
#include "online/ContentSelector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void ContentSelector::Awake() {
    if (!canvasGroup && !canvasGroup.hasPath()) canvasGroup = GetComponent<CanvasGroup>();
}

void ContentSelector::Update() {
    // Alpha is rewritten each update, so toggling the flag is enough to dim the group, and an
    // alpha set elsewhere on it does not last.
    if (CanvasGroup* g = canvasGroup.get()) g->alpha = interactable ? 1.f : kDisabledAlpha;
}

GameObject& ContentSelector::Items() const {
    RectTransform* c = content.get();
    return c ? c->gameObject() : gameObject();
}

size_t ContentSelector::itemCount() const {
    return Items().childCount();
}

void ContentSelector::SetActiveElement(int32_t index) {
    GameObject& items = Items();
    // Every mark is cleared first, not just the previous one, so marks left on in the scene cannot
    // show two selections.
    for (size_t i = 0; i < items.childCount(); ++i)
        if (GameObject* mark = items.GetChild(i)->FindChild("_active")) mark->SetActive(false);
    // Stored values come from preferences: one that names no item must not pick a neighbour.
    if (index < 0 || static_cast<size_t>(index) >= items.childCount()) {
        // -1 is the regular way to select nothing and stays silent; with 3 items, an index of 3 or
        // -2 is logged and also ends as -1.
        if (index != -1)
            Log::Warn("[ContentSelector] {} has no item {} (it has {})", gameObject().Path(), index,
                      items.childCount());
        currSelectedElementIndex = -1;
        return;
    }
    currSelectedElementIndex = index;
    if (GameObject* mark = items.GetChild(static_cast<size_t>(index))->FindChild("_active"))
        mark->SetActive(true);
}

void ContentSelector::SelectElement(int32_t index) {
    if (!interactable || index == currSelectedElementIndex) return;
    if (index < 0 || static_cast<size_t>(index) >= itemCount()) return;
    // The selection is updated before the event, so listeners already read the new index from the
    // selector.
    SetActiveElement(index);
    OnSelectElement.Invoke(index, this);
}

void ContentSelectorItem::Awake() {
    Selectable::Awake();
    // The search starts at the parent, so the item's own object is not considered.
    if (!selector && !selector.hasPath())
        if (GameObject* p = gameObject().parent()) selector = p->GetComponentInParent<ContentSelector>();
}

bool ContentSelectorItem::Usable() const {
    ContentSelector* s = selector.get();
    // An item without a selector depends on its own state alone.
    return IsInteractable() && (!s || s->interactable);
}

void ContentSelectorItem::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Click();
}

void ContentSelectorItem::Click() {
    if (!isActiveAndEnabled() || !Usable()) return;
    if (ContentSelector* s = selector.get())
        s->SelectElement(static_cast<int32_t>(gameObject().siblingIndex()));
    // Runs even when the selector ignored the choice: clicking the item already selected raises no
    // OnSelectElement but still raises this.
    OnClickEvent.Run(this);
}

ASH_REGISTER(ContentSelector, Component) {
    t.Field("content", &ContentSelector::content);
    t.Field("interactable", &ContentSelector::interactable);
    t.Field("currSelectedElementIndex", &ContentSelector::currSelectedElementIndex);
    t.Field("OnSelectElement", &ContentSelector::OnSelectElement);
    t.Field("itemFab", &ContentSelector::itemFab);
    t.Field("canvasGroup", &ContentSelector::canvasGroup);
    t.Method("SetActiveElement", &ContentSelector::SetActiveElement);
    t.Method("SelectElement", &ContentSelector::SelectElement);
}

ASH_REGISTER(ContentSelectorItem, Selectable) {
    t.Field("selector", &ContentSelectorItem::selector);
    t.Field("OnClickEvent", &ContentSelectorItem::OnClickEvent);
    t.Method("Click", &ContentSelectorItem::Click);
}

}  // namespace ash
