# The third level played from a new game with the sticks and the fire button only: the shotgun in the
# start room, the stair hall, the office upstairs with the automat, the red card and the secret nook
# behind its false wall, the portal back down to the card door, the store room's chest, past the floor
# trap, the saw and the turret, the gate the timer chain sinks, the checkpoint, the crusher's arena and
# the exit.
seed 1
# Aim as a player who turned camera smoothing off in the settings.
pref int CameraSmooth 0
new-provider
call /Provider Provider.SetNewGameValues standart
# Arrived from the hub: the third level is the one the record is on.
set /Provider Provider.nextLevel 3
scene Level3
step 30
expect /_ENGINE_ LevelEngine.maxEnemy == 10
expect /_ENGINE_ LevelEngine.maxSecret == 1
expect /Player Player.shotgun == false
# The armour and the shotgun lie in the start room.
walk-to 4 0 20
walk-to 12 0 20
expect /Player Player.shotgun == true
expect /Player Player.activeWeapon == /Player/_weapon/Shotgun
walk-to 16 0 16
walk-to 22 0 16
fight 30
walk-to 28 0 22
fight 30
walk-to 36 0 12
walk-to 36 5 28
fight 30
expect /_ENGINE_ LevelEngine.killEnemy == 4
# The office: the automat, its ammunition, the card and the nook.
walk-to 40 5 36
expect /Player Player.activeWeapon == /Player/_weapon/Automat
walk-to 24 5 32
walk-to 24 5 44
expect /_ENGINE_ LevelEngine.redCard == true
expect /_ENGINE_ LevelEngine.currSecret == 0
# The button on the north wall takes down the nook's false wall.
expect-active /_LEVEL/Environment/SecretWall true
walk-to 36 5 44.4
use /_INTERACT/SecretButton
expect /_INTERACT/SecretButton SecretButton.clicked == true
expect-active /_LEVEL/Environment/SecretWall false
wait 1
walk-to 48 5 44
expect /_ENGINE_ LevelEngine.currSecret == 1
# The portal on the office's north wall sets the player down in the stair hall before the card door.
walk-to 28 5 42
face /_TECHNICAL/Portal
axis Vertical 1
step 40
axis Vertical 0
wait 1.5
expect-distance /Player 30|0|35 < 0.5
expect-height /Player < 2
walk-to 34.5 0 36.2
use /_INTERACT/MonitorCard
wait 3
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
# The store room off the machine corridor: its keeper and its chest.
walk-to 32 0 44
walk-to 28 0 50
walk-to 28 0 54
fight 20
expect /_ENGINE_ LevelEngine.killEnemy == 5
walk-to 28 0 58.6
use /_INTERACT/ItemChest
expect /_INTERACT/ItemChest ItemChest.opened == true
# The chest offers its two things; the automat's ammunition is taken at once.
expect-active /UI/ItemSelector true
expect /Player/_weapon/Automat Handgun.bagAmmo <= 170
click /UI/ItemSelector/Item1
step 5
expect-active /UI/ItemSelector false
expect /Player/_weapon/Automat Handgun.bagAmmo > 170
# Along the corridor: round the floor trap, past the saw's side, through the turret's sight.
walk-to 28 0 50
walk-to 40 0 44
walk-to 52 0 48
expect-sound Turret_Shot > 0 /_INTERACT/BlasterTurel
walk-to 58 0 46
fight 20
expect /_ENGINE_ LevelEngine.killEnemy == 6
walk-to 64 0 44
walk-to 68 0 44
walk-to 68 0 48
# The gate's chain: the trigger before it starts the timer, the timer the motor, the motor sinks it.
expect /_TECHNICAL/PassageGate/Timer Timer._work == false
expect-active /_TECHNICAL/PassageGate/Gate/Slab true
walk-to 60 0 44
expect /_TECHNICAL/PassageGate/Timer Timer._work == true
wait 1.1
expect-active /_TECHNICAL/PassageGate/Motor true
wait 3.6
expect-active /_TECHNICAL/PassageGate/Gate/Slab false
wait 1
# The checkpoint before the arena.
file /data/AssetC.assets missing
walk-to 60 0 36
walk-to 60 0 32
expect /_TECHNICAL/CheckpointTrigger CheckpointTrigger._used == true
file /data/AssetC.assets exists
# The arena from its doorway, then round its pillars for whoever kept out of sight.
fight 60
walk-to 60 0 22
fight 30
walk-to 70 0 16
fight 30
expect /_ENGINE_ LevelEngine.killEnemy == 10
walk-to 60 0 12
walk-to 60 0 4
expect /_TECHNICAL/EndLevelTrigger Trigger._entered == true
# The exit's notice asks for the win panel and its tallies.
expect-active /UI/WinNotification true
click /UI/WinNotification
expect-active /UI/WinPanel true
expect-text /UI/WinPanel/INFO/enemy/count == "10/10"
expect-text /UI/WinPanel/INFO/secrets/count == "1/1"
expect-text /UI/WinPanel/INFO/dificult/count == "Medium"
expect-text /UI/WinPanel/INFO/time/count contains "0:0"
expect-text /UI/WinPanel/INFO/time/count != "0:00:00"
expect-text /UI/WinPanel/INFO/accuracy/count contains "%"
expect-active /UI/WinPanel/INFO/enemy/bonus true
expect-active /UI/WinPanel/INFO/secrets/bonus true
click /UI/WinPanel/ButtonContinue
wait-until scene Hub 15
expect /Provider Provider.nextLevel == 4
expect /Provider Provider.automat == true
