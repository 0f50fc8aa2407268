#pragma once
// What turrets and traps share: they act only in a playable level, restart their clips rather than
// queue them, and keep a sane rhythm whatever delay a level file gives them.
#include "flow/LevelEngine.h"  // InPlayableLevel: hazards placed in the editor's scene stay still

#include <string>

namespace ash {

class Animation;

// Level files may carry a delay of 0 or less, which would restart a trap every frame.
inline constexpr float kMinTrapInterval = 0.5f;

// Plays `clip` from its start, also when it is already playing: never queued behind itself.
void RestartClip(Animation* animation, const std::string& clip);

}  // namespace ash
