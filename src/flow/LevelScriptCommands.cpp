// Automation commands for walking through levels:
//   expect-distance /Player 0|0|-5 > 9.5     (world distance from a point, horizontal: x and z only)
//   expect-height /Player >= 5.5             (world height of the object)
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Commands.h"

#include <cmath>

namespace ash {
namespace {

// The value is compared as text made by NumberFormat, and the same text is passed again as the
// last argument.
bool CompareNumber(CommandContext& ctx, float value, const std::string& op, const std::string& rhs) {
    std::string v = NumberFormat::Invariant(value);
    return ctx.ExpectCompare(v, op, rhs, v);
}

}  // namespace

ASH_COMMAND("expect-distance", expect_distance,
            "expect-distance PATH X|Y|Z OP DISTANCE: checks the horizontal distance (x and z) of an object "
            "from a point",
            ctx) {
    if (ctx.args.size() != 4) return ctx.Fail("usage: expect-distance PATH X|Y|Z OP DISTANCE");
    GameObject* go = ctx.Object(ctx.args[0]);
    if (!go) return false;
    Vec3 from;
    std::string err;
    if (!FieldTraits<Vec3>::FromString(ctx.args[1], from, err)) return ctx.Fail(err);
    Vec3 p = go->transform().position();
    // An object at (3, 7, 4) measured from 0|0|0 is 5 away: the height of 7 plays no part.
    return CompareNumber(ctx, std::hypot(p.x - from.x, p.z - from.z), ctx.args[2], ctx.args[3]);
}

ASH_COMMAND("expect-height", expect_height,
            "expect-height PATH OP HEIGHT: checks the world height of an object", ctx) {
    if (ctx.args.size() != 3) return ctx.Fail("usage: expect-height PATH OP HEIGHT");
    GameObject* go = ctx.Object(ctx.args[0]);
    if (!go) return false;
    // This is the height of the object's origin, not its feet. A player that PlacePlayer sets on a
    // floor at 0, with capsule height 2, centre 0 and skin 0.08, measures 1.08.
    return CompareNumber(ctx, go->transform().position().y, ctx.args[1], ctx.args[2]);
}

}  // namespace ash
