#pragma once
// The save document of a slot: building it from the game state and the running level, checking a
// file whole, and applying it in the two load phases. Provider's slot operations sit on top.
#include "state/Provider.h"

#include <string>
#include <string_view>

namespace ash::save {

// The whole document as the slot files hold it.
std::string BuildSaveText(Provider& provider);

// Checks everything that can be checked without the saved scene: well-formed XML, every required
// attribute of "Provider" and "Level" (and, for a level save, the level counters and "MiniMap").
bool ValidateSaveText(std::string_view text, std::string& error);

enum class LoadPhase { SceneAndState, LevelObjects };

struct LoadOutcome {
    bool applied = false;
    std::string sceneToLoad;  // phase 1: the saved scene, when the document names one
    std::string error;        // why nothing was applied
};

// Applies one phase from a document; nothing changes unless the whole document reads.
LoadOutcome ApplySaveText(Provider& provider, std::string_view text, LoadPhase phase);

// Text lines as the "broken" rule counts them.
size_t CountLines(std::string_view text);

// Depth-first over the running scene and the surviving objects, inactive ones included.
GameObject* FindObjectNamed(std::string_view name);

}  // namespace ash::save
