#pragma once
// Simple particles (sparks, smoke, blood, portal glow): emitted from the object along its forward
// axis within a cone, simulated in world space every frame, drawn as camera-facing squares. The
// simulation runs without a window too, so effects time the same everywhere.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    uint32_t serial = 0;  // order of emission, so a thinned effect keeps drawing the same particles
};

class ParticleSystem : public Component {
  public:
    float duration = 5;  // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second while playing
    int burst = 0;            // particles emitted at the start of each cycle
    float lifetime = 1;       // seconds each particle lives
    float startSpeed = 1;
    float speedVariation = 0;  // each particle's speed is startSpeed x (1 +- this), at random
    float startSize = 0.1f;
    float sizeVariation = 0;  // the same for its size
    float endSize = -1;       // size at the end of life; < 0: same as startSize
    Color startColor = Color::White();
    std::vector<Color> colorOverLifetime;  // evenly spaced gradient multiplied into startColor; empty: none
    float spread = 25;                     // cone angle in degrees around forward
    float gravity = 0;                     // multiple of 9.81 m/s² downwards
    int maxParticles = 500;
    bool additive = false;         // glow (added to what is behind) instead of blended
    float stretch = 0;             // drawn this many seconds of its travel long (sparks, bolts); 0: round
    bool destroyWhenDone = false;  // a one-shot removes its object once its last particle died
                                   // and its object's sounds have played out
    int seed = 0;                  // random sequence; the same seed emits the same particles

    void Awake() override;
    void OnEnable() override { RenderList<ParticleSystem>::Add(this); }
    void OnDisable() override { RenderList<ParticleSystem>::Remove(this); }
    ~ParticleSystem() override { RenderList<ParticleSystem>::Remove(this); }
    void Update() override;

    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    // Stops and removes every particle at once.
    void Clear();
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float cycleTime() const { return cycleTime_; }

    // Advances the simulation by `dt` seconds (Update does this with the frame's scaled time).
    void Simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

  private:
    friend class RenderList<ParticleSystem>;
    float NextRandom();
    void EmitOne();
    size_t renderListIndex_ = RenderList<ParticleSystem>::kNone;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 1;
    uint32_t emitted_ = 0;
    bool finished_ = false;  // done, waiting for its sounds before it goes
};

}  // namespace ash
