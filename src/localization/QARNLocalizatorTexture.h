#pragma once
// A picture that depends on the interface language: the Russian one while Russian is current, the
// English one otherwise. It dresses an interface image on its object, or else the main texture of its
// renderer's first material.
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

#include <string>

namespace ash {

class MeshRenderer;

class QARNLocalizatorTexture : public Component {
  public:
    std::string rusTexture, engTexture;  // pictures under assets/textures
    Ref<MeshRenderer> targetMaterial;    // default: the renderer on this object
    bool autoUpdateTexture = true;

    void Start() override;
    void OnDestroy() override { languageChanged_.Disconnect(); }
    void SetActualTexture();
    // The picture for the current language.
    const std::string& Chosen() const;

  private:
    Connection languageChanged_;
};

}  // namespace ash
