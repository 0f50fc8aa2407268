#pragma once
// Named clips played on an object (doors, monitors, panels, traps, cut-scene props).
// Play starts a clip (a clip already playing goes on from where it is), PlayQueued starts one after
// whatever plays now. A clip played once stops at its end, keeping its last pose.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Component.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace ash {

class Animation : public Component {
  public:
    std::vector<AnimationClip> clips;
    std::string clip;               // the default clip's name; empty: the first
    bool playAutomatically = true;  // play the default clip whenever the component becomes active
    bool useUnscaledTime = false;   // keep playing while the game is paused (menus)
    float speed = 1;

    bool Play();
    bool Play(const std::string& name);
    // Plays `name` when the current clip ends (at once when nothing plays).
    bool PlayQueued(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    // Back to the start of the current clip.
    void Rewind();
    bool isPlaying() const { return player_.active(); }
    bool IsPlaying(const std::string& name) const;
    // The clip playing now (empty when none) and its time.
    std::string currentClip() const;
    float time() const { return player_.time(); }
    void SetTime(float t) { player_.SetTime(t); }

    const AnimationClip* GetClip(const std::string& name) const;
    const AnimationClip* defaultClip() const;
    // A clip's length in seconds, or -1 when there is no such clip.
    float ClipLength(const std::string& name) const;
    void AddClip(AnimationClip c);
    // Playback speed of one clip (a multiplier of `speed`).
    void SetClipSpeed(const std::string& name, float s);
    float ClipSpeed(const std::string& name) const;

    void OnEnable() override;
    void OnDisable() override;
    // Called by the animation system once a frame.
    void Advance(float dt);

  private:
    int IndexOf(const std::string& name) const;
    bool StartClip(int index);
    void Report(const std::string& name);

    ClipPlayer player_;
    int current_ = -1;
    std::deque<int> queue_;
    std::vector<std::pair<std::string, float>> clipSpeeds_;
    std::set<std::string> reported_;
    uint64_t generation_ = 0;
};

}  // namespace ash
