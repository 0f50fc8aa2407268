#pragma once
// Plays one clip on an object: advances its time, fires its events exactly once per pass in time order
// (whatever the frame rate), and writes its tracks. Shared by Animation and Animator.
#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <vector>

namespace ash {

struct FieldInfo;

class ClipPlayer {
  public:
    // Starts `clip` from its beginning (events at time 0 fire on the first advance).
    void Start(const AnimationClip& clip);
    void Reset() { clip_ = nullptr; }
    bool active() const { return clip_ != nullptr; }
    const AnimationClip* clip() const { return clip_; }

    struct Result {
        bool finished = false;  // a clip that plays once reached its end
        float leftover = 0;     // clip seconds left after that end
        bool aborted = false;   // an event changed what the owner plays
    };
    // Moves on by `seconds` of clip time under `wrap`. `stillCurrent` is asked after each event.
    Result Advance(float seconds, WrapMode wrap, GameObject& root, const std::function<bool()>& stillCurrent);
    // Writes the tracks for the current time.
    void Sample(GameObject& root);

    float time() const { return time_; }  // within the current pass
    int pass() const { return pass_; }
    float normalizedTime() const;  // passes done + fraction of this one
    void SetTime(float t);

  private:
    struct Binding {
        enum class Kind {
            Unresolved,
            Failed,
            LocalPosition,
            LocalEuler,
            LocalScale,
            Active,
            Field,
            Material
        };
        Kind kind = Kind::Unresolved;
        Ref<GameObject> go;
        Ref<Component> comp;
        const FieldInfo* field = nullptr;
        std::string name;  // material property
        bool hasLast = false;
        std::array<float, 4> last{};
    };
    bool Fire(float from, float to, bool inclusiveFrom, GameObject& root,
              const std::function<bool()>& stillCurrent);
    void Resolve(Binding& b, const AnimationTrack& t, GameObject& root);
    void Apply(Binding& b, const AnimationTrack& t, const std::array<float, 4>& v);
    float sampleTime() const;

    const AnimationClip* clip_ = nullptr;
    float time_ = 0;
    int pass_ = 0;
    bool atStart_ = true;
    bool held_ = false;
    std::vector<Binding> bindings_;
};

// Calls an event's operation on its receivers; false (reported once per clip event) when none has it.
bool DispatchClipEvent(GameObject& root, const ClipEvent& e, const AnimationClip& clip);

}  // namespace ash
