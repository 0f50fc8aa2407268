/*
 * Applies lamp settings to lights and meshes, and animates some lights and a lamp's sound every
 * frame. Lamps and floor strips keep their colour in a field and push it to child objects through
 * one setter, which Start, registered calls and level reading share. The wave and hum components
 * take a baseline in Start and scale from it in Update, so one frame's result never feeds the
 * next. The registrations at the end expose fields and methods, and for three components also
 * define how level files write and read them.
 */
#include "world/Lights.h"

#include "editor/LevelFile.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ash {

// The field is stored first, so the colour is kept even when a child is absent. The two children
// are independent: a lamp with only one of them still gets that one coloured.
void Lamp::SetColor(Color c) {
    color = c;
    if (GameObject* l = gameObject().FindChild("LIGHT"))
        if (auto* light = l->GetComponent<Light>()) light->color = c;
    if (GameObject* model = gameObject().FindChild("LightModel"))
        if (auto* mesh = model->GetComponent<MeshRenderer>()) mesh->SetColor(c);
}

const std::string& FloorNeonLamp::MaterialFor(TargetColor c) const {
    // The function returns a reference, so the empty result needs static storage; a plain local
    // would dangle.
    static const std::string kNone;
    switch (c) {
        case TargetColor::White:
            return whiteMaterial;
        case TargetColor::Green:
            return greenMaterial;
        case TargetColor::Red:
            return redMaterial;
        case TargetColor::Cyan:
            return cyanMaterial;
        case TargetColor::Yellow:
            return yellowMaterial;
    }
    return kNone;
}

// The choice is recorded before the material is looked up. With no material name for it, the strip
// keeps its present look while targetColor already holds the new value.
void FloorNeonLamp::SetColor(TargetColor c) {
    targetColor = c;
    const std::string& material = MaterialFor(c);
    if (material.empty()) return;
    GameObject* strip = gameObject().GetChild(0);
    auto* mesh = strip ? strip->GetComponent<MeshRenderer>() : nullptr;
    if (!mesh) return;
    // Only slot 0 carries the strip's colour; further materials on the mesh stay as they are.
    if (mesh->materials.empty())
        mesh->materials.push_back(material);
    else
        mesh->materials[0] = material;
    mesh->RestoreSharedMaterials();
}

// Uses the fixed intensity and leaves the `intensity` field alone, so leaving this mode brings the
// configured value back. With the defaults the light shows 2 here and 4 in the other modes.
void EnergyBankLight::SetStandartLight() {
    renderMode = RenderMode::Auto;
    if (Light* l = light.get()) l->intensity = kStandardIntensity;
}

void EnergyBankLight::SetOptimizeLight() {
    renderMode = RenderMode::ForceVertex;
    if (Light* l = light.get()) l->intensity = intensity;
}

// ForcePixel counts as "not Auto", so toggling from it gives Auto, and the next toggle gives
// ForceVertex. The toggle itself never leads to ForcePixel.
void EnergyBankLight::ChangeLightType() {
    if (renderMode == RenderMode::Auto)
        SetOptimizeLight();
    else
        SetStandartLight();
}

// Pushes a changed `intensity` to the light. Auto ignores it because its brightness is the
// constant.
void EnergyBankLight::ChangeLightIntensity() {
    if (renderMode == RenderMode::Auto) return;
    if (Light* l = light.get()) l->intensity = intensity;
}

void EnergyBankLight::ApplyMode(RenderMode mode) {
    if (mode == RenderMode::Auto) {
        SetStandartLight();
        return;
    }
    // Set directly instead of through SetOptimizeLight, which would turn ForcePixel into
    // ForceVertex.
    renderMode = mode;
    if (Light* l = light.get()) l->intensity = intensity;
}

void FlickeringLights::Start() {
    if (Light* l = flashingLight.get()) l->SetEnabled(false);
}

void FlickeringLights::Update() {
    // Drawn anew every frame, so the flicker's pace follows the frame rate. At the default speed
    // of 0.95, a draw of 0.40 lights the lamp and 0.97 darkens it.
    randomNumber = Random::value();
    if (Light* l = flashingLight.get()) l->SetEnabled(randomNumber <= speed);
}

void FlickeringLightsDimer::Start() {
    if (auto* l = GetComponent<Light>()) {
        originalColor = l->color;
        originalIntensity = l->intensity;
    }
}

float FlickeringLightsDimer::Evaluate(float time) const {
    float x = (time + phase) * frequency;
    // Keeps only the position within the cycle, from 0 up to 1, for negative times too. With phase
    // 0 and frequency 0.5, time 2.5 gives 1.25 and so x = 0.25: sinus is then 1, triangle 0,
    // sawtooth 0.25 and inverted_saw 0.75.
    x -= std::floor(x);
    float w = 1;
    switch (waveFunction) {
        case WaveFunction::sinus:
            w = std::sin(2 * std::numbers::pi_v<float> * x);
            break;
        case WaveFunction::triangle:
            w = x < 0.5f ? 4 * x - 1 : 3 - 4 * x;
            break;
        case WaveFunction::square:
            w = x < 0.5f ? 1.f : -1.f;
            break;
        case WaveFunction::sawtooth:
            w = x;
            break;
        case WaveFunction::inverted_saw:
            w = 1 - x;
            break;
        case WaveFunction::noise:
            // Noise ignores x, so two calls with the same time can differ.
            w = 1 - 2 * Random::value();
            break;
    }
    // Both saws run between 0 and 1, the other waves between -1 and 1. For those, amplitude 0.5
    // with offset 0.5 keeps the factor within 0 to 1.
    return w * amplitude + offset;
}

void FlickeringLightsDimer::Update() {
    auto* l = GetComponent<Light>();
    if (!l) return;
    const float k = Evaluate(Time::time());
    // Scaled from the intensity remembered in Start; multiplying the current one would compound
    // frame after frame.
    if (affectsIntensity) l->intensity = originalIntensity * k;
    switch (colorChannel) {
        case ColorChannel::all:
            l->color =
                Color(originalColor.r * k, originalColor.g * k, originalColor.b * k, originalColor.a * k);
            break;
        case ColorChannel::red:
            l->color.r = originalColor.r * k;
            break;
        case ColorChannel::green:
            l->color.g = originalColor.g * k;
            break;
        case ColorChannel::blue:
            l->color.b = originalColor.b * k;
            break;
    }
}

void LampHum::Start() {
    if (!source) source = GetComponent<AudioSource>();
    // A light that starts at zero intensity gets a base of 1, because Update divides by this
    // value.
    if (Light* l = light.get()) baseIntensity_ = l->intensity > 0 ? l->intensity : 1;
    Update();
}

void LampHum::Update() {
    AudioSource* s = source.get();
    if (!s) return;
    float k = 1;
    if (light) {
        Light* l = light.get();
        // A disabled or inactive light silences the hum. Otherwise loudness follows brightness up
        // to 1.5 times: with base 2 and volume 0.5, intensity 1 gives 0.25, and intensity 3 or
        // more gives 0.75.
        k = l && l->isActiveAndEnabled() ? std::clamp(l->intensity / baseIntensity_, 0.f, 1.5f) : 0.f;
    }
    s->volume = volume * k;
}

ASH_REGISTER(LampHum, Component) {
    t.Field("light", &LampHum::light);
    t.Field("source", &LampHum::source);
    t.Field("volume", &LampHum::volume);
}

ASH_REGISTER(Lamp, Component) {
    t.Field("color", &Lamp::color);
    t.Method("SetColor", &Lamp::SetColor);
    // Level files: after the portal (6). The colour is kept opaque.
    t.Use(level::Record(
        7,
        [](const Lamp& l, level::Attributes& a) {
            a.SetTriple("color", Vec3(l.color.r, l.color.g, l.color.b));
        },
        [](Lamp& l, const level::Attributes& a, std::string& err) {
            Vec3 rgb;
            // A failed read returns before the setter, so the lamp keeps its colour.
            if (!a.ReadTriple("color", rgb, err)) return false;
            l.SetColor(Color(rgb.x, rgb.y, rgb.z, 1));
            return true;
        }));
}

ASH_REGISTER(FloorNeonLamp, Component) {
    using F = FloorNeonLamp;
    t.Field("targetColor", &F::targetColor);
    t.Field("whiteMaterial", &F::whiteMaterial);
    t.Field("greenMaterial", &F::greenMaterial);
    t.Field("redMaterial", &F::redMaterial);
    t.Field("cyanMaterial", &F::cyanMaterial);
    t.Field("yellowMaterial", &F::yellowMaterial);
    t.Method("SetColor", &F::SetColor);
    // Level files: after the mechanism (10).
    t.Use(level::Record(
        11, [](const F& f, level::Attributes& a) { a.SetInt("color", static_cast<int>(f.targetColor)); },
        [](F& f, const level::Attributes& a, std::string& err) {
            int c = 0;
            if (!a.ReadInt("color", c, err)) return false;
            f.SetColor(static_cast<F::TargetColor>(c));
            return true;
        }));
}

ASH_REGISTER(EnergyBankLight, Component) {
    using E = EnergyBankLight;
    t.Field("light", &E::light);
    t.Field("intensity", &E::intensity);
    t.Field("renderMode", &E::renderMode);
    t.Method("SetStandartLight", &E::SetStandartLight);
    t.Method("SetOptimizeLight", &E::SetOptimizeLight);
    t.Method("ChangeLightType", &E::ChangeLightType);
    t.Method("ChangeLightIntensity", &E::ChangeLightIntensity);
    // Level files: after the turrets (13).
    t.Use(level::Record(
        14,
        [](const E& e, level::Attributes& a) {
            a.SetInt("workType", static_cast<int>(e.renderMode));
            a.SetReal("intensity", e.intensity);
        },
        [](E& e, const level::Attributes& a, std::string& err) {
            // Without a workType the record is accepted and nothing changes, even if an intensity
            // is present.
            if (!a.Has("workType")) return true;
            int mode = 0;
            if (!a.ReadInt("workType", mode, err)) return false;
            // Checked before the cast below, so only the three named modes reach ApplyMode.
            if (mode < 0 || mode > 2) {
                err = "attribute \"workType\" is not 0, 1 or 2: '" + a.Text("workType") + "'";
                return false;
            }
            // Read into a local, so a bad number leaves the component untouched. Mode 0 skips the
            // attribute and keeps the current value.
            float intensity = e.intensity;
            if (mode != 0 && !a.ReadReal("intensity", intensity, err)) return false;
            // Must precede ApplyMode, which copies this field to the light in modes 1 and 2.
            e.intensity = intensity;
            e.ApplyMode(static_cast<E::RenderMode>(mode));
            return true;
        }));
}

ASH_REGISTER(FlickeringLights, Component) {
    t.Field("flashingLight", &FlickeringLights::flashingLight);
    t.Field("randomNumber", &FlickeringLights::randomNumber, kRuntime);
    t.Field("speed", &FlickeringLights::speed);
}

ASH_REGISTER(FlickeringLightsDimer, Component) {
    using D = FlickeringLightsDimer;
    t.Field("colorChannel", &D::colorChannel);
    t.Field("waveFunction", &D::waveFunction);
    t.Field("offset", &D::offset);
    t.Field("amplitude", &D::amplitude);
    t.Field("phase", &D::phase);
    t.Field("frequency", &D::frequency);
    t.Field("affectsIntensity", &D::affectsIntensity);
    t.Field("originalColor", &D::originalColor, kRuntime);
    t.Field("originalIntensity", &D::originalIntensity, kRuntime);
}

}  // namespace ash
