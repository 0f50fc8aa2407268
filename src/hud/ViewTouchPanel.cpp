/*
 * Turns touch events into the look vector kept in the controller's MouseLook; the panel itself
 * stores only whether a drag is active. A press arms the drag and switches the controller to touch
 * input, drag events then write their movement, and the end of the drag zeroes it. LookDragRelay
 * sends drags from its own object to the HUD instead.
 */
#include "hud/ViewTouchPanel.h"

#include "hud/UI.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"

namespace ash {

namespace {
// Null when either the controller or its MouseLook is absent, so SetLook then drops the value and
// LookInput reads as zero.
MouseLook* LookOf(FirstPersonController* fps) {
    return fps ? fps->m_MouseLook.get() : nullptr;
}
}  // namespace

void ViewTouchPanel::INITIALIZE(FirstPersonController* initController) {
    fpsContoller = initController;
}

void ViewTouchPanel::SetLook(Vec2 v) {
    if (MouseLook* look = LookOf(fpsContoller.get())) look->LookAxis = v;
}

Vec2 ViewTouchPanel::LookInput() const {
    MouseLook* look = LookOf(fpsContoller.get());
    return look ? look->LookAxis : Vec2(0, 0);
}

void ViewTouchPanel::OnPointerDown(PointerEventData&) {
    pressEvent.Run(this);
    _drag = true;
    // A touch takes the view back from the mouse or a pad.
    if (FirstPersonController* fps = fpsContoller.get()) fps->SetMobileInput();
}

void ViewTouchPanel::OnDrag(PointerEventData& e) {
    if (_drag) SetLook(e.delta);
}

void ViewTouchPanel::OnEndDrag(PointerEventData&) {
    _drag = false;
    SetLook({0, 0});
}

void ViewTouchPanel::OnPointerUp(PointerEventData&) {
    _drag = false;
    unPressEvent.Run(this);
}

void ViewTouchPanel::ClearInput() {
    _drag = false;
    // Without this the last drag step would keep turning the view through a pause.
    SetLook({0, 0});
    // Runs even if no finger was down, so listeners must accept a release without a press.
    unPressEvent.Run(this);
}

void ViewTouchPanel::ForwardDrag(PointerEventData& e) {
    // OnDrag ignores events while the flag is down, so it is raised for this call only. Putting
    // the old value back keeps a drag already active on the panel going, and leaves an idle panel
    // idle.
    bool was = _drag;
    _drag = true;
    OnDrag(e);
    _drag = was;
}

void LookDragRelay::OnDrag(PointerEventData& e) {
    if (UI* ui = UI::InstanceOrNull()) ui->ShootButtonDrag(e);
}

ASH_REGISTER(ViewTouchPanel, Component) {
    t.Field("pressEvent", &ViewTouchPanel::pressEvent);
    t.Field("unPressEvent", &ViewTouchPanel::unPressEvent);
    t.Field("fpsContoller", &ViewTouchPanel::fpsContoller);
    t.Field("_drag", &ViewTouchPanel::_drag, kRuntime);
    t.Method("ClearInput", &ViewTouchPanel::ClearInput);
}

ASH_REGISTER(LookDragRelay, Component) {}

}  // namespace ash
