#pragma once
// Lamps and light effects that the level editor colours and levels animate.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace ash {

class AudioSource;
class Light;

// A lamp model with its light: child "LIGHT" carries the light, child "LightModel" the glowing shade.
class Lamp : public Component {
  public:
    Color color = Color::White();

    void Start() override { SetColor(color); }
    void SetColor(Color c);
};

// A floor strip in one of five colours, each its own material.
class FloorNeonLamp : public Component {
  public:
    enum class TargetColor : int32_t { White = 0, Green = 1, Red = 2, Cyan = 3, Yellow = 4 };

    TargetColor targetColor = TargetColor::White;
    std::string whiteMaterial, greenMaterial, redMaterial, cyanMaterial, yellowMaterial;

    void Start() override { SetColor(targetColor); }
    void SetColor(TargetColor c);
    // The material name for `c`; "" for a value outside the five.
    const std::string& MaterialFor(TargetColor c) const;
};

// The light of an energy bank, in the standard look or a cheaper one for weak devices.
class EnergyBankLight : public Component {
  public:
    // How the light is to be rendered, as level files keep it.
    enum class RenderMode : int32_t { Auto = 0, ForcePixel = 1, ForceVertex = 2 };
    static constexpr float kStandardIntensity = 2;

    Ref<Light> light;
    float intensity = 4;
    RenderMode renderMode = RenderMode::Auto;

    void SetStandartLight();
    void SetOptimizeLight();
    void ChangeLightType();
    void ChangeLightIntensity();
    // Level files: the mode read, with the intensity for the modes that take one.
    void ApplyMode(RenderMode mode);
};

// Randomly on and off: on in a frame exactly when the fresh random number is at most `speed`.
class FlickeringLights : public Component {
  public:
    Ref<Light> flashingLight;
    float randomNumber = 0;
    float speed = 0.95f;

    void Start() override;
    void Update() override;
};

// A light whose brightness or one colour channel follows a wave.
class FlickeringLightsDimer : public Component {
  public:
    enum class ColorChannel : int32_t { all = 0, red = 1, blue = 2, green = 3 };
    enum class WaveFunction : int32_t {
        sinus = 0,
        triangle = 1,
        square = 2,
        sawtooth = 3,
        inverted_saw = 4,
        noise = 5
    };

    ColorChannel colorChannel = ColorChannel::all;
    WaveFunction waveFunction = WaveFunction::sinus;
    float offset = 0;
    float amplitude = 1;
    float phase = 0;
    float frequency = 0.5f;
    bool affectsIntensity = true;
    Color originalColor = Color::White();
    float originalIntensity = 1;

    void Start() override;
    void Update() override;
    // w x amplitude + offset at `time`.
    float Evaluate(float time) const;
};

// The hum or buzz of a lamp's tube: a looping sound at the lamp whose loudness follows the light's
// brightness, so a flickering tube crackles in step and a dark one is quiet. Without a light the tube
// hums steadily (neon strips carry no light of their own).
class LampHum : public Component {
  public:
    Ref<Light> light;
    Ref<AudioSource> source;  // the object's own source when unset
    float volume = 0.5f;

    void Start() override;
    void Update() override;

  private:
    float baseIntensity_ = 1;
};

ASH_ENUM_NAMES(FloorNeonLamp::TargetColor, {0, "White"}, {1, "Green"}, {2, "Red"}, {3, "Cyan"},
               {4, "Yellow"});
ASH_ENUM_NAMES(EnergyBankLight::RenderMode, {0, "Auto"}, {1, "ForcePixel"}, {2, "ForceVertex"});
ASH_ENUM_NAMES(FlickeringLightsDimer::ColorChannel, {0, "all"}, {1, "red"}, {2, "blue"}, {3, "green"});
ASH_ENUM_NAMES(FlickeringLightsDimer::WaveFunction, {0, "sinus"}, {1, "triangle"}, {2, "square"},
               {3, "sawtooth"}, {4, "inverted_saw"}, {5, "noise"});

}  // namespace ash
