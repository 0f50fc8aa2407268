#pragma once
// A level with the game state, the player and its six firearms, and the HUD carrying the real
// upgrade and supplies windows from their templates.
#include "localization/QARNLocalizator.h"
#include "platform/content/Content.h"
#include "platform/core/Prefs.h"
#include "player/PSI.h"
#include "player/PlayerFixture.h"
#include "progression/SuppliesWindow.h"
#include "progression/UpgradeWindow.h"
#include "progression/WindowText.h"

#include <string>

namespace ash::test {

class LevelWindowsTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The allowance label comes from the language table.
        GameObject::Create(QARNLocalizator::kObjectName)
            ->AddComponent<QARNLocalizator>()
            ->bd.SetFile("localization/texts.json");
        MakePlayer();
        psi = player->gameObject().AddComponent<PSI>();
        // The HUD's own bonus button, which a health supply hides.
        bonusHealth = GameObject::Create("BonusHealthButton", &ui->gameObject());
        GameObject* up = Content::Instantiate("ui/UpgradeWindow", &ui->gameObject());
        GameObject* sup = Content::Instantiate("ui/SuppliesWindow", &ui->gameObject());
        ASSERT_NE(up, nullptr);
        ASSERT_NE(sup, nullptr);
        upgrade = up->GetComponent<UpgradeWindow>();
        supplies = sup->GetComponent<SuppliesWindow>();
        Step(2);  // the player takes the game state into itself
    }

    GameObject* At(const std::string& path) const { return GameObject::Find("/UI/" + path); }
    std::string TextOf(const std::string& path) const { return TextAt(At(path), ""); }
    bool Shown(const std::string& path) const {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    void SetPrice(const std::string& button, const std::string& text) {
        SetTextAt(At(button), "Price", text);
    }

    PSI* psi = nullptr;
    GameObject* bonusHealth = nullptr;
    UpgradeWindow* upgrade = nullptr;
    SuppliesWindow* supplies = nullptr;
};

}  // namespace ash::test
