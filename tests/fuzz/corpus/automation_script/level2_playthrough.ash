# The second level played with the sticks and the fire button: up to the office for the blue card
# and the secret, down again, through the side hall and its checkpoint, the card door at its monitor,
# the generator hall and into the exit.
seed 1
# Aim as a player who turned camera smoothing off in the settings.
pref int CameraSmooth 0
scene Level2
step 30
expect /_ENGINE_ LevelEngine.maxEnemy == 4
walk-to 8 0 15
walk-to 8 5 28
fight 20
walk-to 12 5 36
fight 20
walk-to 16 5 44
expect /_ENGINE_ LevelEngine.currSecret == 1
walk-to 8 5 44
expect /_ENGINE_ LevelEngine.blueCard == true
walk-to 8 5 28
walk-to 8 0 15
walk-to 20 0 20
walk-to 24 0 20
walk-to 28 0 24
walk-to 34 0 24
walk-to 40 0 8
walk-to 44 0 20
fight 30
expect /_ENGINE_ LevelEngine.killEnemy == 2
walk-to 46.5 0 26.3
use /_INTERACT/MonitorCard
wait 3
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
walk-to 44 0 36
fight 40
expect /_ENGINE_ LevelEngine.killEnemy == 4
walk-to 24 0 40
walk-to 12 0 40
expect-distance /Player 12|0|40 < 1
