// Automation commands for the game state.
#include "platform/core/Commands.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

ASH_COMMAND("new-provider", new_provider, "new-provider: creates the game-state record as the main menu does",
            ctx) {
    if (!ctx.args.empty()) return ctx.Fail("usage: new-provider");
    Provider::CreateFresh();
    ctx.Step(1);  // its start-up runs in the next frame
    return true;
}

ASH_COMMAND("expect-slot", expect_slot,
            "expect-slot SLOT FIELD OP VALUE: checks a field of a save slot's summary", ctx) {
    if (ctx.args.size() != 4) return ctx.Fail("usage: expect-slot SLOT FIELD OP VALUE");
    int slot;
    // The range check must come before the cast to size_t further down, where the number indexes
    // the slot array; valid slots run from 0 to kSlotCount - 1.
    if (!NumberFormat::ParseInt(ctx.args[0], slot) || slot < 0 || slot >= Provider::kSlotCount)
        return ctx.Fail("no slot '" + ctx.args[0] + "'");
    Provider* p = Provider::Instance();
    if (!p) return ctx.Fail("no Provider");
    nlohmann::json summary =
        FieldTraits<LoadSlotData>::ToJson(p->GetLoadSlotsData()[static_cast<size_t>(slot)]);
    // Checked before the lookup because operator[] on a non-const json object adds a null under an
    // unknown key, so a misspelt FIELD would be compared as the text "null".
    if (!summary.contains(ctx.args[1])) return ctx.Fail("a slot summary has no field '" + ctx.args[1] + "'");
    const nlohmann::json& v = summary[ctx.args[1]];
    // Strings are taken bare, since dump() would wrap them in quotes and no plain VALUE would
    // match. Other non-float values use their JSON text, such as true or 3.
    std::string value = v.is_string()         ? v.get<std::string>()
                        : v.is_number_float() ? NumberFormat::Invariant(v.get<float>())
                                              : v.dump();
    return ctx.ExpectCompare(value, ctx.args[2], ctx.args[3]);
}

}  // namespace ash
