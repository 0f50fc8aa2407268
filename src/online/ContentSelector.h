#pragma once
// A one-of-many selector: its items are the children of `content`, each with a child "_active" shown
// while that item is the selected one. Windows show a stored value with SetActiveElement (no event);
// a player's choice goes through SelectElement and raises OnSelectElement with the new index.
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueCallList.h"

#include <cstdint>
#include <string>

namespace ash {

class ContentSelector : public Component {
  public:
    static constexpr float kDisabledAlpha = 0.4f;

    Ref<RectTransform> content;  // default: this object
    bool interactable = true;
    int32_t currSelectedElementIndex = -1;  // -1: nothing selected
    ValueCallList<int> OnSelectElement;
    std::string itemFab;
    Ref<CanvasGroup> canvasGroup;  // default: the group on this object

    void Awake() override;
    void Update() override;

    // Marks `index` as selected without an event; an index that names no item selects nothing.
    void SetActiveElement(int32_t index);
    // The player's choice: ignored while not interactable, for the current item, or out of range.
    void SelectElement(int32_t index);

    GameObject& Items() const;
    size_t itemCount() const;
};

class ContentSelectorItem : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    Ref<ContentSelector> selector;  // default: the selector on the parent's holders
    CallList OnClickEvent;

    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override { Click(); }
    // A click from code, as the pointer or the keyboard gives it.
    void Click();
    // Its own flag, the groups above it and its selector allow a click.
    bool Usable() const;
};

}  // namespace ash
