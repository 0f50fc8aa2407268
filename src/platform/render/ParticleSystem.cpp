/*
 * Emits particles from the object, moves them and works out their colour and size by age. Update
 * drives Simulate with the frame time; Simulate ages and removes particles before emitting new
 * ones, and all emission, whether by rate, burst or direct call, ends in EmitOne. Random values
 * come from a private generator that Awake seeds, so the order and number of draws decide what an
 * effect looks like. With `destroyWhenDone`, Update also removes the object after a one-shot has
 * ended.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/audio/Audio.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

ASH_REGISTER(ParticleSystem, Component) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("burst", &ParticleSystem::burst);
    t.Field("lifetime", &ParticleSystem::lifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("speedVariation", &ParticleSystem::speedVariation);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("sizeVariation", &ParticleSystem::sizeVariation);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("spread", &ParticleSystem::spread);
    t.Field("gravity", &ParticleSystem::gravity);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("additive", &ParticleSystem::additive);
    t.Field("stretch", &ParticleSystem::stretch);
    t.Field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
    t.Field("seed", &ParticleSystem::seed);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
    t.Method("isPlaying", &ParticleSystem::isPlaying);
    t.Method("isEmitting", &ParticleSystem::isEmitting);
    t.Method("particleCount", &ParticleSystem::particleCount);
}

void ParticleSystem::Awake() {
    rng_ = static_cast<uint32_t>(seed) * 2654435761u + 0x9E3779B9u;
    // Xorshift can never leave zero, so a seed that happens to give it is replaced. The seeding
    // has to come before Play, whose burst already draws random numbers.
    if (rng_ == 0) rng_ = 1;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling Play while emitting neither restarts the cycle nor fires a second burst. After Stop
    // it begins a new cycle beside the particles still alive.
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextRandom() {
    // xorshift32: its own sequence, so effects do not disturb the game's random numbers.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Uses the upper 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>(rng_ >> 8) / 16777216.f;
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed, and uses up neither random numbers nor
    // a serial.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& tr = transform();
    // `spread` is the full opening angle: 25 allows directions up to 12.5 degrees from forward,
    // and 360 covers the whole sphere.
    float half = spread * 0.5f * math::kDeg2Rad;
    // Uniform over the spherical cap of the cone.
    float cosT = 1 - NextRandom() * (1 - std::cos(half));
    // Rounding can push the term slightly below zero, and the root would then be NaN.
    float sinT = std::sqrt(std::max(0.f, 1 - cosT * cosT));
    float phi = NextRandom() * 6.2831853f;
    Vec3 local(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Particle p;
    p.position = tr.position();
    float speed = startSpeed, size = startSize;
    // A speed of 2 with a variation of 0.25 ranges from 1.5 to 2.5. Without variation no number is
    // drawn, so switching it on shifts the sequence for everything after it.
    if (speedVariation > 0) speed *= 1 + speedVariation * (NextRandom() * 2 - 1);
    if (sizeVariation > 0) size *= 1 + sizeVariation * (NextRandom() * 2 - 1);
    p.velocity = tr.rotation() * local * speed;
    // Keeps the division by lifetime in ColorAt and SizeAt away from zero.
    p.lifetime = std::max(lifetime, 1e-3f);
    p.size = std::max(size, 0.f);
    p.serial = emitted_++;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    bool wasPlaying = isPlaying();
    Simulate(Time::deltaTime());
    // Looks for the change from playing to not playing within this step, so a system that has not
    // been started yet is not taken for a finished one.
    if (destroyWhenDone && !looping && wasPlaying && !isPlaying()) finished_ = true;
    if (!finished_) return;
    // Removing the object would cut its sound short: an impact outlasts its sparks.
    for (const AudioSource* a : gameObject().GetComponents<AudioSource>())
        if (a->isPlaying() && !a->loop) return;
    Destroy(gameObjectPtr());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 g(0, -9.81f * gravity, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated first and the new value moves the particle: with gravity 1 and dt
        // 0.1, a resting particle reaches -0.981 m/s and falls 0.0981 m.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting makes room under `maxParticles` for this step's new
    // particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    float remaining = dt;
    // Splits the step at cycle ends so no burst is missed. With duration 1, cycle time 0.9 and dt
    // 0.3, the first pass takes 0.1 and fires the next burst, and the second takes the remaining
    // 0.2.
    while (remaining > 0) {
        float step = remaining;
        bool cycleEnds = cycleTime_ + step >= duration;
        if (cycleEnds) step = std::max(0.f, duration - cycleTime_);
        // Carries the fraction of a particle over to later steps: 10 per second at 60 frames adds
        // about 0.167 a frame, so one appears roughly every sixth frame.
        emitDebt_ += emissionRate * step;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        Emit(n);
        cycleTime_ += step;
        remaining -= step;
        if (!cycleEnds) break;
        // A duration of zero or less would make no progress and loop forever, so it ends emission
        // even when looping.
        if (!looping || duration <= 0) {
            emitting_ = false;
            break;
        }
        cycleTime_ = 0;
        Emit(burst);
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    Color c = startColor;
    if (colorOverLifetime.empty()) return c;
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    Color g = colorOverLifetime.front();
    if (colorOverLifetime.size() > 1) {
        float f = t * (colorOverLifetime.size() - 1);
        // Capped so that the end of life still has a right-hand neighbour. With three colours, t =
        // 0.75 gives f = 1.5, halfway between the second and third; t = 1 gives i = 1 and u = 1,
        // exactly the last.
        size_t i = std::min(static_cast<size_t>(f), colorOverLifetime.size() - 2);
        float u = f - i;
        const Color &a = colorOverLifetime[i], &b = colorOverLifetime[i + 1];
        g = Color(a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u);
    }
    return Color(c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    // Negative marks "no change", because 0 is a real target: a size of 0.2 shrinking to 0 is 0.15
    // after a quarter of its life. The target is not varied, so all particles end at the same
    // size.
    if (endSize < 0) return p.size;
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return p.size + (endSize - p.size) * t;
}

}  // namespace ash
