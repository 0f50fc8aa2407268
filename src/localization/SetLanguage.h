#pragma once
// A label and a material that follow the ten-language index of LanguageEngine (the older convention
// of literal texts per language). The label re-reads its text shortly after every language change
// and whenever it becomes visible.
#include "localization/LanguageEngine.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Signal.h"

#include <optional>
#include <string>

namespace ash {

class Text;
class MeshRenderer;

class SetLanguage : public Component {
  public:
    static constexpr float kDelay = 0.03f;

    std::string russian, english, german, french, korean, spanish, portuguese, turkish, arabic, japanese;
    Ref<Text> text;  // default: the label on this object
    Ref<LanguageEngine> language;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override { languageChanged_.Disconnect(); }
    // Re-reads the text a moment later.
    void OnLanguage();
    // Shows the text for the engine's language now.
    void Apply();
    // Russian as it is, English as it is, the others when not empty else English; none: no engine.
    std::optional<std::string> TextFor(LanguageEngine::Language l) const;

  private:
    Task Later();
    Connection languageChanged_;
};

class SetLanguageMaterial : public Component {
  public:
    std::string ruMat, engMat;  // material names under assets/materials
    Ref<LanguageEngine> language;

    void Awake() override;
    void Start() override { OnLanguage(); }
    // Russian and English get their material; every other language keeps the one it has.
    void OnLanguage();
};

}  // namespace ash
