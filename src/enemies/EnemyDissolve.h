#pragma once
// The death of a body: some parts vanish at once, the rest takes the dissolving material and fades
// out over a second, then the model is hidden.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

#include <string>
#include <vector>

namespace ash {

class EnemyDissolve : public Component {
  public:
    std::string dissolveMat = "EnemyDissolve";
    std::vector<Ref<GameObject>> instantDisable;
    Ref<GameObject> modelObject;
    bool _work = false;

    void StartFX();
    void Update() override;

    // The amount now (0 whole, above 1 gone).
    float amount() const;
};

}  // namespace ash
