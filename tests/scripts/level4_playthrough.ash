# The fourth level played with the sticks and the fire button only: the shotgun in the pump hall, the
# storeroom and the cellar its secret button opens, up to the control room for the red card and the
# chest, down through the furnace corridor past its saws, grates and napalm turret, the card door at its
# monitor, the checkpoint and the machine gun behind it, the column hall and the exit's notice.
seed 1
# Aim as a player who turned camera smoothing off in the settings.
pref int CameraSmooth 0
new-provider
call /Provider Provider.SetNewGameValues standart
scene Level4
step 30
expect /_ENGINE_ LevelEngine.maxEnemy == 12
expect /_ENGINE_ LevelEngine.maxSecret == 1
expect /Player Player.shotgun == false
# The intake room's pick-ups, then the shotgun and its shells at the pump hall's door.
walk-to 12 0 8
walk-to 16 0 16
walk-to 24 0 12
walk-to 28 0 12
expect /Player Player.shotgun == true
walk-to 28 0 16
fight 40
expect /_ENGINE_ LevelEngine.killEnemy == 3
# The storeroom on the side: its biter, then the button by the north wall opens the cellar.
walk-to 24 0 24
walk-to 16 0 24
fight 30
expect /_ENGINE_ LevelEngine.killEnemy == 4
walk-to 4 0 28
walk-to 12 0 34
walk-to 14 0 36
expect /_INTERACT/SecretButton SecretButton.clicked == false
use /_INTERACT/SecretButton
expect /_INTERACT/SecretButton SecretButton.clicked == true
expect-active /_LEVEL/Environment/SecretWall false
# The cellar's floor joins the navigation mesh over the next frames.
wait 1
walk-to 8 0 40
expect /_ENGINE_ LevelEngine.currSecret == 0
walk-to 8 0 48
expect /_ENGINE_ LevelEngine.currSecret == 1
expect /_ENGINE_ LevelEngine.currZ == 1
# Up the stairs in the pump hall to the control room.
walk-to 8 0 34
walk-to 16 0 24
walk-to 28 0 24
walk-to 52 0 14
walk-to 52 5 28
fight 30
walk-to 44 5 36
fight 20
expect /_ENGINE_ LevelEngine.killEnemy == 7
expect /_ENGINE_ LevelEngine.redCard == false
walk-to 40 5 44
expect /_ENGINE_ LevelEngine.redCard == true
walk-to 58 5 44
use /_INTERACT/ItemChest
walk-to 60 5 28
walk-to 52 5 28
walk-to 52 0 14
# The furnace corridor: its spitter from the south end, then up the middle between the traps.
walk-to 32 0 26
walk-to 32 0 34
fight 30
expect /_ENGINE_ LevelEngine.killEnemy == 8
walk-to 32 0 40
walk-to 32 0 48
walk-to 32 0 54
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == false
walk-to 34.5 0 56.3
use /_INTERACT/MonitorCard
wait 3
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
# Behind the door the checkpoint saves, and the machine gun waits among the supplies.
walk-to 32 0 64
expect /_TECHNICAL/CheckpointTrigger CheckpointTrigger._used == true
walk-to 28 0 64
walk-to 28 0 68
walk-to 28 0 72
walk-to 36 0 72
walk-to 36 0 68
walk-to 36 0 64
expect /Player Player.automat == true
# The column hall: its wardens from the doorway, then the crusher by the south columns.
walk-to 40 0 68
fight 60
# A breather by the west wall's health, then the crusher's side of the hall.
walk-to 44 0 56
fight 40
walk-to 60 0 62
fight 30
expect /_ENGINE_ LevelEngine.killEnemy == 12
walk-to 72 0 64
walk-to 80 0 64
expect /_TECHNICAL/EndLevelTrigger Trigger._entered == true
# The exit's notice finishes the level: the win panel's tallies, then the hub.
expect-active /UI/WinNotification true
click /UI/WinNotification
expect-active /UI/WinPanel true
expect-text /UI/WinPanel/INFO/time/count contains "0:0"
expect-text /UI/WinPanel/INFO/dificult/count == "Medium"
expect-text /UI/WinPanel/INFO/enemy/count == "12/12"
expect-active /UI/WinPanel/INFO/enemy/bonus true
expect-text /UI/WinPanel/INFO/secrets/count == "1/1"
expect-active /UI/WinPanel/INFO/secrets/bonus true
expect-text /UI/WinPanel/INFO/ZCoins/count == "1/1"
expect-text /UI/WinPanel/INFO/accuracy/count contains "%"
click /UI/WinPanel/ButtonContinue
wait-until scene Hub 15
expect /Provider Provider.automat == true
