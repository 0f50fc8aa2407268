#pragma once
// The HUD layout editor: draggable copies of the controls the player may move. Confirming moves the
// real controls to the copies and remembers the layout in the preference "InterfaceCustomPosition"
// as {"positions": [{"x": .., "y": ..}, ...]}, one per pair, in list order.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace ash {

class RectTransform;

struct EditInterfaceScreenSynchronizationElements {
    Ref<RectTransform> originElement;  // the real HUD control
    Ref<RectTransform> editElement;    // its draggable copy in the editor
    bool operator==(const EditInterfaceScreenSynchronizationElements&) const = default;
};
ASH_STRUCT_FIELDS(EditInterfaceScreenSynchronizationElements, originElement, editElement);

struct EditInterfaceScreenReset {
    Ref<RectTransform> element;
    Vec2 resetPosition{0, 0};
    bool operator==(const EditInterfaceScreenReset&) const = default;
};
ASH_STRUCT_FIELDS(EditInterfaceScreenReset, element, resetPosition);

struct SaveInterfacePositionsData {
    std::vector<Vec2> positions;
    // Parses the preference text. The whole text must have the expected shape with finite numbers
    // of a sane size; anything else is refused whole, with `error` saying why.
    static std::optional<SaveInterfacePositionsData> Parse(const std::string& text, std::string& error);
    std::string ToJson() const;
};

class EditInterfaceScreen : public Component {
  public:
    static constexpr const char* kTypeName = "EditInterfaceScreen";
    static constexpr const char* kPrefKey = "InterfaceCustomPosition";
    std::vector<EditInterfaceScreenSynchronizationElements> synchronizeElements;
    std::vector<EditInterfaceScreenReset> resetPosition;

    void ShowScreen();
    void HideScreen();
    void ResetButton();
    void ConfirmButton();
    void SetCurrentPositionsForElements();
    void SetNewPositionsForElements();
    void SaveInterface();
    // Applies the remembered layout; a malformed one is dropped (logged) and the scene's layout stays.
    void LoadInterface();

    // Moves `rt` the least that puts its rectangle inside the screen.
    static void KeepOnScreen(RectTransform& rt);
};

// On each draggable copy in the editor: the copy (or its target) follows the finger.
class UiMover : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    static constexpr const char* kTypeName = "UiMover";
    Ref<RectTransform> targetMoveObj;
    Vec2 targetOffset{0, 0};

    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}
};

}  // namespace ash
