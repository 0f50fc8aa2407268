/*
 * Prepares a known screen, device and language for the game-state tests on top of the engine
 * fixture, and offers helpers over a Provider and its files. SetUp runs the engine part first.
 * TearDown ends the engine first and then resets the settings that outlive it. The field helpers
 * go through the type's registered fields, so values pass as text.
 */
#include "state/StateTestSupport.h"
#include "platform/device/Services.h"

#include "platform/core/Files.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "state/Provider.h"

namespace ash {

namespace test {

std::string StateFixtures() {
    return ASH_STATE_FIXTURES;
}

void StateTest::SetUp() {
    EngineTest::SetUp();
    Screen::SetSize(1280, 720);
    Services::Get().Install<FixedDeviceInfo>(8, HostDeviceInfo().Language());
}

void StateTest::TearDown() {
    EngineTest::TearDown();
    // These settings belong to the process, not to the engine. Left changed, they would leak into
    // the next test.
    Screen::SetSize(1280, 720);
    SetLocalizedTexts(nullptr);
    NumberFormat::SetDecimalSeparator('.');
}

Provider* StateTest::MakeProvider() {
    GameObject* go = GameObject::Create("Provider");
    auto* p = go->AddComponent<Provider>();
    Step();
    return p;
}

std::string StateTest::ReadFile(const std::string& path) {
    // A missing file reads as empty text, so a comparison fails instead of the helper.
    return files::ReadAll(path).value_or("");
}

void StateTest::WriteFile(const std::string& path, const std::string& text) {
    std::string err;
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(files::WriteAtomic(path, text, &err)) << err;
}

std::map<std::string, std::string> StateTest::Snapshot(const Provider& p) {
    std::map<std::string, std::string> out;
    for (const FieldInfo* f : p.typeInfo()->AllFields()) out[f->name] = f->toString(p);
    return out;
}

void StateTest::SetField(Provider& p, const std::string& field, const std::string& value) {
    const FieldInfo* f = p.typeInfo()->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    std::string err;
    ASSERT_TRUE(f->fromString(p, value, err)) << field << ": " << err;
}

}  // namespace test
}  // namespace ash
