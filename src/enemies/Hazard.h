#pragma once
// What turrets and traps share: they act only in a playable level, restart their clips rather than
// queue them, and keep a sane rhythm whatever delay a level file gives them.
#include <string>

namespace ash {

class Animation;

// Level files may carry a delay of 0 or less, which would restart a trap every frame.
inline constexpr float kMinTrapInterval = 0.5f;

// Whether the running scene is a playable level (it has the level engine "_ENGINE_"); the editor's
// scene has none, and hazards placed there stay still.
bool InPlayableLevel();
// Plays `clip` from its start, also when it is already playing: never queued behind itself.
void RestartClip(Animation* animation, const std::string& clip);

}  // namespace ash
