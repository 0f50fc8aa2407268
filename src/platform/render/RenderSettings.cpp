/*
 * Exposes the scene look's fields by name and keeps the enabled settings in a list with the newest
 * last, where Current looks. Disabling and destruction both take the object out, so the list holds
 * no dangling pointers.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>

namespace ash {

ASH_REGISTER(RenderSettings, Component) {
    t.Field("ambientColor", &RenderSettings::ambientColor);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStart", &RenderSettings::fogStart);
    t.Field("fogEnd", &RenderSettings::fogEnd);
}

namespace {
// Never destroyed: objects held by other statics (the template cache) may die after it at exit.
std::vector<RenderSettings*>& Enabled() {
    static auto* v = new std::vector<RenderSettings*>;
    return *v;
}
void Forget(RenderSettings* s) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}
}  // namespace

void RenderSettings::OnEnable() {
    // Removing first keeps one entry per object and moves one enabled again to the back.
    Forget(this);
    Enabled().push_back(this);
}
void RenderSettings::OnDisable() {
    Forget(this);
}
RenderSettings::~RenderSettings() {
    Forget(this);
}

RenderSettings* RenderSettings::Current() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

float RenderSettings::FogFactor(float distance, float cameraFar) const {
    if (!fog) return 0;
    float end = EffectiveFogEnd(cameraFar);
    // An empty or reversed range becomes a hard edge, which also avoids dividing by zero.
    // Otherwise start 10 and end 30 give 0.25 at distance 15.
    if (end <= fogStart) return distance >= end ? 1.f : 0.f;
    return std::clamp((distance - fogStart) / (end - fogStart), 0.f, 1.f);
}

}  // namespace ash
