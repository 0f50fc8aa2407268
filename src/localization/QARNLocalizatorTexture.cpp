/*
 * Finds what to dress at start, then puts the picture for the current language on it and does so
 * again on each language change. An image on the same object wins, and the renderer is used only
 * without one. The handler connected in Start captures this component, so the connection must be
 * dropped before the component goes away.
 */
#include "localization/QARNLocalizatorTexture.h"

#include "localization/QARNLocalizator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void QARNLocalizatorTexture::Start() {
    // A reference that carries a path is left alone even when it does not resolve at this point.
    if (!targetMaterial && !targetMaterial.hasPath()) targetMaterial = GetComponent<MeshRenderer>();
    languageChanged_ =
        QARNLocalizator::LanguageChanged().Connect([this](QARNLanguage) { SetActualTexture(); });
    if (autoUpdateTexture) SetActualTexture();
}

const std::string& QARNLocalizatorTexture::Chosen() const {
    QARNLocalizator* l = QARNLocalizator::Locate();
    // Without a localizator the English picture is chosen.
    return l && l->currLanguage == QARNLanguage::Russian ? rusTexture : engTexture;
}

void QARNLocalizatorTexture::SetActualTexture() {
    const std::string& picture = Chosen();
    if (auto* image = GetComponent<Image>()) {
        image->sprite = Sprite{picture};
        return;
    }
    MeshRenderer* r = targetMaterial.get();
    if (!r) {
        Log::Warn("[QARNLocalizatorTexture] {} has neither an image nor a renderer to dress",
                  gameObject().Path());
        return;
    }
    // The material is written and touched only when the picture differs, so repeated calls for one
    // language cost no update.
    if (Material* m = r->InstancedMaterial(0); m && m->texture != picture) {
        m->texture = picture;
        m->Touch();
    }
}

ASH_REGISTER(QARNLocalizatorTexture, Component) {
    t.Field("rusTexture", &QARNLocalizatorTexture::rusTexture);
    t.Field("engTexture", &QARNLocalizatorTexture::engTexture);
    t.Field("targetMaterial", &QARNLocalizatorTexture::targetMaterial);
    t.Field("autoUpdateTexture", &QARNLocalizatorTexture::autoUpdateTexture);
    t.Method("SetActualTexture", &QARNLocalizatorTexture::SetActualTexture);
}

}  // namespace ash
