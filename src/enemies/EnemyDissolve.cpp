/*
 * Fades a body out by raising one dissolve amount on its renderers until it passes 1. StartFX
 * prepares the parts and sets _work; Update then advances the fade each frame, hides the model at
 * the end and disables the component. The progress is kept in the renderers, not here.
 */
#include "enemies/EnemyDissolve.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ash {

void EnemyDissolve::StartFX() {
    for (auto& r : instantDisable)
        if (GameObject* go = r.get()) go->SetActive(false);
    // The body is made of parts: every one of them dissolves together.
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (!dissolveMat.empty()) {
            // The slot count is kept so that every submesh dissolves: three materials become three
            // copies of dissolveMat, and an empty list gets one.
            r->materials.assign(r->materials.empty() ? 1 : r->materials.size(), dissolveMat);
            r->RestoreSharedMaterials();
        }
        r->SetDissolveAmount(0);
    }
    _work = true;
}

float EnemyDissolve::amount() const {
    const MeshRenderer* r = GetComponentInChildren<MeshRenderer>(true);
    return r ? r->dissolveAmount() : 0.f;
}

void EnemyDissolve::Update() {
    if (!_work) return;
    // The first renderer's amount stands for all of them, which works because StartFX sets them
    // all to 0 and each step writes them the same value.
    const float a = amount() + Time::deltaTime();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetDissolveAmount(a);
    if (a > 1) {
        _work = false;
        if (GameObject* m = modelObject.get()) m->SetActive(false);
        SetEnabled(false);
    }
}

ASH_REGISTER(EnemyDissolve, Component) {
    t.Field("dissolveMat", &EnemyDissolve::dissolveMat);
    t.Field("instantDisable", &EnemyDissolve::instantDisable);
    t.Field("modelObject", &EnemyDissolve::modelObject);
    t.Field("_work", &EnemyDissolve::_work, kRuntime);
}

}  // namespace ash
