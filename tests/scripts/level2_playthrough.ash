# The second level played with the sticks and the fire button: up to the office for the blue card
# and the secret, down again, through the side hall, its pump room and its checkpoint, the card door at its monitor,
# the generator hall and into the exit, then the win panel and on to the hub.
seed 1
# Aim as a player who turned camera smoothing off in the settings.
pref int CameraSmooth 0
new-provider
call /Provider Provider.SetNewGameValues standart
# As the hub sends a player who finished the first level.
set /Provider Provider.nextLevel 2
pref text Language English
scene Level2
# The level names itself once the loading screen is gone.
wait 1.5
expect-text /UI/NotificationPanel/Notification/Text == "Level 2 · Generator Hall"
expect /_ENGINE_ LevelEngine.maxEnemy == 6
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
# The pump room off the side hall, after the first-aid kit: the shotgun and armour by its door, then
# its two biters, credits and a Z coin.
walk-to 40 0 8
walk-to 52 0 8
walk-to 60 0 8
expect /Player Player.shotgun == true
walk-to 60 0 4
fight 30
expect /_ENGINE_ LevelEngine.killEnemy == 4
walk-to 64 0 4
walk-to 76 0 4
expect /_ENGINE_ LevelEngine.currZ == 1
walk-to 52 0 8
walk-to 44 0 28
expect /_TECHNICAL/CheckpointTrigger CheckpointTrigger._used == true
expect-slot 0 levelTitle == "Generator Hall"
# The first-aid kit and the armour beside the checkpoint, before the generator hall.
walk-to 48 0 28
walk-to 40 0 28
expect /Player Player.armor > 0
walk-to 46.5 0 28.2
use /_INTERACT/MonitorCard
wait 3
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
walk-to 44 0 36
fight 40
expect /_ENGINE_ LevelEngine.killEnemy == 6
walk-to 24 0 40
walk-to 12 0 40
expect-distance /Player 12|0|40 < 1
# The exit's notice opens the win panel with the level's tallies.
expect-active /UI/WinNotification true
click /UI/WinNotification
expect-active /UI/WinPanel true
expect-text /UI/WinPanel/INFO/enemy/count == "6/6"
expect-text /UI/WinPanel/INFO/secrets/count == "1/1"
expect-active /UI/WinPanel/INFO/enemy/bonus true
expect-active /UI/WinPanel/INFO/secrets/bonus true
expect-text /UI/WinPanel/INFO/dificult/count == "Medium"
expect-text /UI/WinPanel/INFO/time/count contains ":"
expect-text /UI/WinPanel/INFO/accuracy/count contains "%"
click /UI/WinPanel/ButtonContinue
wait-until scene Hub 15
expect /Provider Provider.nextLevel == 3
