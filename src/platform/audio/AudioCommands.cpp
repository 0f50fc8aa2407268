// Automation commands that read the record of played sounds.
#include "platform/audio/Audio.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Commands.h"

namespace ash {

// sounds: lists what played since the start (or the last sounds-clear).
ASH_COMMAND("sounds", sounds, "sounds: lists the sounds played since the start (or the last sounds-clear)",
            ctx) {
    auto* sys = AudioSystem::Current();
    if (!sys) return ctx.Fail("no audio system");
    for (auto& r : sys->log())
        ctx.Print("sound " + r.clip + " from " + r.source + " pitch " + NumberFormat::Invariant(r.pitch) +
                  " volume " + NumberFormat::Invariant(r.volume) + (r.oneShot ? " one-shot" : "") +
                  (r.loop ? " loop" : "") + (r.spatialBlend > 0 ? " placed" : " flat"));
    return true;
}

ASH_COMMAND("sounds-clear", sounds_clear, "sounds-clear: forgets the sounds played so far", ctx) {
    if (auto* sys = AudioSystem::Current()) sys->ClearLog();
    return ctx.args.empty() || ctx.Fail("usage: sounds-clear");
}

// expect-sound CLIP|* OP COUNT [SOURCE]: how many times a clip (any clip: *) played, from a source.
ASH_COMMAND(
    "expect-sound", expect_sound,
    "expect-sound CLIP|* OP COUNT [SOURCE]: checks how many times a clip (* any clip) played, from a source",
    ctx) {
    auto& a = ctx.args;
    if (a.size() != 3 && a.size() != 4) return ctx.Fail("usage: expect-sound CLIP|* OP COUNT [SOURCE]");
    auto* sys = AudioSystem::Current();
    if (!sys) return ctx.Fail("no audio system");
    size_t n = sys->CountPlays(a[0] == "*" ? std::string_view() : std::string_view(a[0]),
                               a.size() == 4 ? std::string_view(a[3]) : std::string_view());
    return ctx.ExpectCompare(std::to_string(n), a[1], a[2], std::to_string(n) + " plays");
}

}  // namespace ash
