/*
 * Keeps the two drawing levels in the preferences, clamping both on reading and on storing, so an
 * out-of-range value neither reaches the renderer nor gets saved.
 */
#include "platform/render/QualityLevels.h"

#include "platform/core/Prefs.h"

#include <algorithm>

namespace ash {

QualityLevels QualityLevels::FromPrefs() {
    QualityLevels q;
    q.shadows = std::clamp(Prefs::GetInt(kShadowKey, kHighest), 0, kHighest);
    q.effects = std::clamp(Prefs::GetInt(kEffectKey, kHighest), 0, kHighest);
    return q;
}

// A single stored key still counts as not chosen.
bool QualityLevels::Chosen() {
    return Prefs::HasKey(kShadowKey) && Prefs::HasKey(kEffectKey);
}

void QualityLevels::Store() const {
    Prefs::SetInt(kShadowKey, std::clamp(shadows, 0, kHighest));
    Prefs::SetInt(kEffectKey, std::clamp(effects, 0, kHighest));
}

}  // namespace ash
