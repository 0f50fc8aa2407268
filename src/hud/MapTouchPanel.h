#pragma once
// On the map overlay: a drag pans the level's map camera rig along its own forward and right axes.
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace ash {

class MapTouchPanel : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
  public:
    static constexpr const char* kTypeName = "MapTouchPanel";
    static constexpr float kPanRate = 0.5f;
    Ref<GameObject> mapCamera;

    void OnEnable() override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}
};

}  // namespace ash
