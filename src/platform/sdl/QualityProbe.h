#pragma once
// The first start's choice of shadow and effect levels: a few frames of the real scene renderer on a
// small room drawn out of sight (into a texture the player never sees), timed at each shadow level
// against an empty frame of the same size, then kept as preferences so later starts skip it.
#include "platform/render/QualityLevels.h"

namespace ash::sdl {

class SdlBackend;

struct QualityMeasurement {
    double emptyMs = 0;
    double frameMs[QualityLevels::kHighest + 1] = {};  // by shadow level; 0: not measured
    double totalMs = 0;
};

// The levels for these timings: the highest shadow level whose room frame fits the budget.
QualityLevels ChooseQuality(const QualityMeasurement& m);
// Times the probe room at the back end's window size: at most 0.6 s of timed frames after the first,
// whose shader builds and texture loads the game would otherwise pay in its first frame.
QualityMeasurement MeasureQuality(SdlBackend& backend);
// Measures and stores the levels unless a previous start already chose them; returns the stored ones.
QualityLevels ChooseQualityAtFirstStart(SdlBackend& backend);

}  // namespace ash::sdl
