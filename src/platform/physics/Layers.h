#pragma once
// The physics layers (0-31, the `layer` of a GameObject) and the layer masks the game's rays use.
// Layer numbers are data: scenes and templates store them, so never renumber one.
#include <cstdint>
#include <initializer_list>

namespace ash {

namespace Layers {
// Engine layers.
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;  // left out of the default query mask
constexpr int Water = 4;
constexpr int UI = 5;

// Level content.
constexpr int Trigger = 10;           // trigger and hazard volumes: shots and floor probes pass through
constexpr int EnemyDetector = 11;     // enemies' sight boxes
constexpr int EditorFloor = 12;       // the editor's working plane ("DUMMY_FLOOR")
constexpr int EditorPreview = 13;     // the editor's brush preview: no editor ray ever hits it
constexpr int Wall = 14;              // walls and solid level blocks
constexpr int Floor = 15;             // floor tiles: placeable-on, not selectable by a click
constexpr int Player = 16;            // the player's body: sight rays and editor selection pass it
constexpr int Roof = 17;              // ceilings: solid like walls, left out of the map view
constexpr int Pickup = 18;            // items lying in the level
constexpr int PlayerProjectile = 19;  // the player's projectiles
constexpr int Enemy = 20;             // enemy bodies: shots hit them, sight rays pass them
constexpr int OptimizationZone = 21;  // the wake-up zone around the player
constexpr int EnemyProjectile = 22;   // enemy bullets
constexpr int EditorGizmo = 23;       // the editor's gizmo marker
constexpr int Minimap = 24;           // minimap copies of level objects
constexpr int Interactive = 25;       // monitors, chests, buttons: tapped, not shot
constexpr int MinimapFog = 26;        // the minimap's fog plane

constexpr int kCount = 32;

constexpr int Mask(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}
constexpr int Mask(std::initializer_list<int> layers) {
    unsigned m = 0;
    for (int l : layers) m |= 1u << static_cast<unsigned>(l);
    return static_cast<int>(m);
}
constexpr int AllBut(std::initializer_list<int> layers) {
    return ~Mask(layers);
}

constexpr int kAll = ~0;
constexpr int kDefaultRaycast = AllBut({IgnoreRaycast});

// Rays of the game, by what they must pass through.
constexpr int kShot = AllBut({Trigger, EnemyDetector, Pickup, PlayerProjectile, OptimizationZone,
                              EnemyProjectile, Interactive});  // firearm shots and the aiming ray
constexpr int kMelee = AllBut({Trigger, EnemyDetector, Pickup, PlayerProjectile, OptimizationZone,
                               EnemyProjectile});  // the pistol's melee strike
constexpr int kPlayerProjectile =
    AllBut({Trigger, EnemyDetector, Player, Pickup, PlayerProjectile, OptimizationZone,
            EnemyProjectile});  // what the player's shots can meet
constexpr int kSight = AllBut({EnemyDetector, Player, Pickup, Enemy, OptimizationZone});  // enemy sight boxes
constexpr int kFloorProbe = AllBut({Trigger, Pickup});  // where a floor hazard lands

// Editor rays.
constexpr int kEditorLevelBrush = Mask({EditorFloor});
constexpr int kEditorObjectBrushSurfaces = Mask({EditorFloor, Wall, Floor, Roof});
constexpr int kEditorObjectBrush = AllBut({EditorPreview});
constexpr int kEditorSelect = AllBut({EditorFloor, EditorPreview, Floor, Player, EditorGizmo});
constexpr int kEditorDelete = AllBut({EditorFloor, EditorPreview});
}  // namespace Layers

}  // namespace ash
