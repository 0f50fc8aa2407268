#pragma once
// Small helpers the hub, the win panel and the level windows share for the texts and parts they fill
// by path, and the interface language their own texts follow.
#include "localization/LanguageEngine.h"

#include <string>

namespace ash {

class GameObject;

// The text at `path` under `root` (or `root` itself for an empty path); false when there is none.
bool SetTextAt(GameObject* root, const std::string& path, const std::string& value);
std::string TextAt(GameObject* root, const std::string& path);
// A static label from the language table; an empty text (no table, no record) keeps the layout's own.
void SetLabelAt(GameObject* root, const std::string& path, const std::string& text);
// Shows or hides the object at `path`; false when there is none.
bool SetShownAt(GameObject* root, const std::string& path, bool shown);
// Switches off every indicator (child) of `container` and lights the first `lit` (their child 0).
void LightIndicators(GameObject* container, int lit);
// The scene's language, or the stored choice where the scene has no language component.
LanguageEngine::Language CurrentLanguage();

}  // namespace ash
