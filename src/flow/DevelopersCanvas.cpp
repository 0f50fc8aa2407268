/*
 * Copies portrait sprites from the "GraphicBundle" object into the screen's own images. This
 * happens once, in Awake, so a bundle that appears later is not picked up by this screen.
 */
#include "flow/DevelopersCanvas.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void DevelopersCanvas::Awake() {
    GameObject* bundle = GameObject::Find("GraphicBundle");
    if (!bundle) return;
    // Each portrait is handled separately: if its source object, picture, sprite or target is
    // missing, that one keeps its sprite and the other can still change.
    auto take = [bundle](const char* name, Image* target) {
        GameObject* from = bundle->FindChild(name);
        auto* picture = from ? from->GetComponent<Image>() : nullptr;
        if (picture && target && picture->sprite) target->sprite = picture->sprite;
    };
    take("DeveloperPortrait1", portrait1.get());
    take("DeveloperPortrait2", portrait2.get());
}

void DevelopersCanvas::Hide() {
    gameObject().SetActive(false);
}

ASH_REGISTER(DevelopersCanvas, Component) {
    t.Field("portrait1", &DevelopersCanvas::portrait1);
    t.Field("portrait2", &DevelopersCanvas::portrait2);
    t.Method("Hide", &DevelopersCanvas::Hide);
}

}  // namespace ash
