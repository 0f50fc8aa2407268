#pragma once
// The credits screen. When the downloaded graphics are present (an object "GraphicBundle" whose
// children "DeveloperPortrait1" and "DeveloperPortrait2" carry pictures), its two portraits show them;
// otherwise they keep the pictures they were given.
#include "platform/core/Component.h"

namespace ash {

class Image;

class DevelopersCanvas : public Component {
  public:
    Ref<Image> portrait1, portrait2;

    void Awake() override;
    void Hide();
};

}  // namespace ash
