#pragma once
// The short buzz that confirms a choice. It goes through the game's vibration component ("vibra")
// (which checks the player's setting) when one is running; without one there is nothing to buzz.
namespace ash::flow {

void VibrateShortly();

}  // namespace ash::flow
