/*
 * Checks how a locale string becomes a SystemLanguage, which environment variable supplies that
 * string, and what the engine-wide query answers. The first two tests feed tables of inputs to the
 * parsing functions without an engine. The last one chains those functions over the real
 * environment to work out the host's language, then compares it with GetSystemLanguage() before,
 * during and after a substitute device is installed in Services.
 */
#include "platform/device/SystemLanguage.h"
#include "platform/device/Services.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ash {
namespace {

// Letter case, the separator (`_` or `-`) and a codeset or `@` suffix make no difference. Chinese
// also needs its region or script: plain `zh` is Simplified, while `TW` or `Hant` makes it
// Traditional. A well-formed locale such as `pl_PL` can still give Unknown.
TEST(SystemLanguage, LocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"be_BY", SystemLanguage::Belarusian},
        {"ru", SystemLanguage::Russian},
        {"de_DE@euro", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"in_ID", SystemLanguage::Indonesian},
        {"zh_CN.GB2312", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh_Hans_SG", SystemLanguage::ChineseSimplified},
        {"IT_it", SystemLanguage::Italian},
        {"pl_PL.UTF-8", SystemLanguage::Unknown},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device::LanguageFromLocale(c.locale), c.expected)
            << c.locale << " gave " << device::SystemLanguageName(device::LanguageFromLocale(c.locale));
}

TEST(SystemLanguage, MessagesLocaleTakesFirstNonEmptyVariable) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    const Case cases[] = {
        {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ru_RU"}}, "fr_FR"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ru_RU"}}, "de_DE"},
        {{{"LANG", "ru_RU"}}, "ru_RU"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Follows the getenv contract: null for a variable that is not set, an empty string for
        // one set to nothing. The second row relies on the difference, since an empty LC_ALL has
        // to be passed over too.
        auto reader = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(device::MessagesLocale(reader), c.expected);
    }
}

using SystemLanguageServiceTest = test::EngineTest;

TEST_F(SystemLanguageServiceTest, TheEnginesDeviceAnswersAndGoesWithIt) {
    std::string locale = device::MessagesLocale([](const char* n) { return std::getenv(n); });
    SystemLanguage host = device::LanguageFromLocale(locale);
    // The substitute must differ from the host's language, or the check after Install would pass
    // even if the installed device were ignored.
    SystemLanguage other = host == SystemLanguage::Korean ? SystemLanguage::Turkish : SystemLanguage::Korean;
    EXPECT_EQ(device::GetSystemLanguage(), host) << "by default the locale variables";
    Services::Get().Install<FixedDeviceInfo>(8, other);
    EXPECT_EQ(device::GetSystemLanguage(), other);
    engine.reset();
    EXPECT_EQ(device::GetSystemLanguage(), host) << "the installed device went with its engine";
}

}  // namespace
}  // namespace ash
