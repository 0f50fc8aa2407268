/*
 * Builds what the localization tests work on: records made by hand, a language engine, and a
 * localizator filled with such records.
 */
#pragma once
#include "localization/LanguageEngine.h"
#include "platform/device/Services.h"
#include "localization/QARNLocalizator.h"
#include "platform/core/GameObject.h"
#include "platform/device/SystemLanguage.h"
#include "support/TestEngine.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ash::test {

class LocalizationTest : public EngineTest {
  protected:
    static QARNLocalizatorBDitem Record(int id, std::string key,
                                        std::initializer_list<std::pair<QARNLanguage, std::string>> texts) {
        QARNLocalizatorBDitem r;
        r.id = id;
        r.key = std::move(key);
        // Languages that are not listed keep an empty text, which is what the fallback tests rely
        // on.
        for (auto& [l, t] : texts) r.Text(l) = t;
        return r;
    }

    // The engine has already chosen and saved its language when this returns, so preferences and
    // the device must be set before the call.
    LanguageEngine* AddLanguageEngine() {
        return GameObject::Create("_ENGINE_")->AddComponent<LanguageEngine>();
    }

    // Not started yet: configure it, then Step().
    QARNLocalizator* AddLocalizator(std::vector<QARNLocalizatorBDitem> records = {}) {
        // The object's name matters, because Locate() finds a localizator by it when none is
        // registered.
        auto* l = GameObject::Create(QARNLocalizator::kObjectName)->AddComponent<QARNLocalizator>();
        l->bd = QARNLocalizatorBD::FromRecords(std::move(records));
        return l;
    }
};

}  // namespace ash::test
