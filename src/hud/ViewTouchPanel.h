#pragma once
// The full-screen look panel: a finger dragging on it turns the view by the pointer's movement. The
// movement controller applies sensitivity and smoothing; this panel only feeds its look vector.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace ash {

class FirstPersonController;

class ViewTouchPanel : public Component,
                       public IPointerDownHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerUpHandler {
  public:
    static constexpr const char* kTypeName = "ViewTouchPanel";
    CallList pressEvent, unPressEvent;
    Ref<FirstPersonController> fpsContoller;
    bool _drag = false;

    void INITIALIZE(FirstPersonController* initController);
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    // Ends a drag (a pause or a tutorial step): the view stops turning at once.
    void ClearInput();
    // A drag that began elsewhere (a fire button) turns the view for this one event.
    void ForwardDrag(PointerEventData& e);
    // The look vector the movement controller reads this frame.
    Vec2 LookInput() const;

  private:
    void SetLook(Vec2 v);
};

// On a fire button: a finger that pressed it can also look around by dragging.
class LookDragRelay : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
  public:
    static constexpr const char* kTypeName = "LookDragRelay";
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}
};

}  // namespace ash
