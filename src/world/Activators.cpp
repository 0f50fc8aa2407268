/*
 * Carries out configured switching of scene objects: turning targets off or destroying them,
 * running one of two call lists at start, and creating a template's copy when an object is
 * destroyed. The disabling methods share one helper that tolerates missing targets, and each acts
 * on its own target reference. The other two components act from their lifecycle hooks, and the
 * creating one first checks that the scene is still in use.
 */
#include "world/Activators.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "world/Trigger.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace {
// A null target is ignored, so the callers can pass an unset reference straight through.
void SwitchOff(GameObject* go, DisableGO::Type how) {
    if (!go) return;
    if (how == DisableGO::Type::Destroy)
        Destroy(go);
    else
        go->SetActive(false);
}
}  // namespace

// Destroy or disable applies to the fallback as well, so without a target this can remove the
// object that carries the component.
void DisableGO::DisableFirst() {
    SwitchOff(targetGo ? targetGo.get() : &gameObject(), type);
}
void DisableGO::DisableSecond() {
    SwitchOff(secondTargetGo.get(), secondType);
}
// The third and fourth targets have no configurable type: they are switched off but not destroyed.
void DisableGO::DisableThird() {
    SwitchOff(thirdTargetGo.get(), Type::Disable);
}
void DisableGO::DisableFourth() {
    SwitchOff(fourTargetGo.get(), Type::Disable);
}

// Exactly one list runs, picked by the scene at the moment of the start.
void ActivateInGame::Start() {
    if (InPlayableLevel())
        eventAfterStartInGame.Run(this);
    else
        eventAfterStartInEditor.Run(this);
}

void CreateObjectAfterDestroy::OnDestroy() {
    // A scene being torn down destroys everything in it; nothing may be born into it then.
    GameObject& go = gameObject();
    // The scene is tested for null before unloading() is asked of it, so the order of these
    // conditions matters.
    if (createObject.empty() || !go.scene() || go.scene()->unloading() || !Engine::Current()) return;
    // With no createPoint, the new object takes over the place and rotation of the one being
    // destroyed.
    const Transform& at = createPoint ? createPoint->transform() : go.transform();
    if (!Content::Instantiate(createObject, at.position(), at.rotation()))
        Log::Warn("[CreateObjectAfterDestroy] {}: no template '{}'", go.Path(), createObject);
}

ASH_REGISTER(DisableGO, Component) {
    t.Field("type", &DisableGO::type);
    t.Field("targetGo", &DisableGO::targetGo);
    t.Field("secondType", &DisableGO::secondType);
    t.Field("secondTargetGo", &DisableGO::secondTargetGo);
    t.Field("thirdTargetGo", &DisableGO::thirdTargetGo);
    t.Field("fourTargetGo", &DisableGO::fourTargetGo);
    t.Method("DisableFirst", &DisableGO::DisableFirst);
    t.Method("DisableSecond", &DisableGO::DisableSecond);
    t.Method("DisableThird", &DisableGO::DisableThird);
    t.Method("DisableFourth", &DisableGO::DisableFourth);
}

ASH_REGISTER(ActivateInGame, Component) {
    t.Field("eventAfterStartInGame", &ActivateInGame::eventAfterStartInGame);
    t.Field("eventAfterStartInEditor", &ActivateInGame::eventAfterStartInEditor);
}

ASH_REGISTER(CreateObjectAfterDestroy, Component) {
    t.Field("createObject", &CreateObjectAfterDestroy::createObject);
    t.Field("createPoint", &CreateObjectAfterDestroy::createPoint);
}

}  // namespace ash
