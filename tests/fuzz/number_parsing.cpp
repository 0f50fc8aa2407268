// Every reader of numbers from text: the engine's, the save records', the level files', and the checked
// JSON readers with the C++ types fields use. A whole number that reads writes back the same.
#include "FuzzSupport.h"

#include "editor/LevelFile.h"
#include "platform/core/JsonRead.h"
#include "platform/core/NumberFormat.h"
#include "state/SaveRecord.h"

#include <nlohmann/json.hpp>

namespace {

template <class T>
void ReadJsonAs(const nlohmann::json& j) {
    T v{};
    std::string err;
    ash::jsonread::Read(j, v, err);
}

template <class... T>
void ReadJsonAsEach(const nlohmann::json& j) {
    (ReadJsonAs<T>(j), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ash;
    const std::string_view text = fuzz::Text(data, size);
    float f;
    double d;
    int i;
    long long ll;
    NumberFormat::ParseFloat(text, f);
    NumberFormat::ParseDouble(text, d);
    if (NumberFormat::ParseInt(text, i)) {
        int back;
        if (!NumberFormat::ParseInt(std::to_string(i), back) || back != i) __builtin_trap();
    }
    if (NumberFormat::ParseInt64(text, ll)) NumberFormat::Invariant(static_cast<double>(ll));
    if (NumberFormat::ParseDouble(text, d)) {
        NumberFormat::Format(d);
        int narrowed;
        NumberFormat::Narrow(d, narrowed);
        float nf;
        NumberFormat::Narrow(d, nf);
    }
    int32_t i32;
    bool b;
    Vec3 v;
    save::ParseInt(text, i32);
    save::ParseFloat(text, f);
    save::ParseBool(text, b);
    save::ParseVector(text, v);
    save::ParseWholeNumber(text, f);
    level::ParseBool(text, b);
    level::ParseInt(text, i);
    level::ParseReal(text, f);
    level::ParseTriple(text, v);
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded())
        ReadJsonAsEach<bool, std::string, float, double, int8_t, uint8_t, int16_t, uint16_t, int32_t,
                       uint32_t, int64_t, uint64_t>(j);
    return 0;
}
