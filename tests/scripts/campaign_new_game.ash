# A new game from the main menu, played as a player would with the sticks and the fire button only:
# the first level from its loading screen to the win panel (the start hall, the store room, the gallery, the secret and
# the green card upstairs, the checkpoint, the card door at its monitor, the last hall and the exit),
# the hub with its checkpoint, and on through the hub's board into the second level.
seed 1
# A returning player: the language is chosen and camera smoothing is off in the settings.
pref text Language English
pref int CameraSmooth 0
scene MainMenu
wait 3.5
click /Canvas/Main/ButtonNewGame
click /Canvas/Difficult/Box/ButtonMedium
click /Canvas/CameraMode/Box/ButtonHorizontal
click /Canvas/InterfaceType/Box/ButtonAshvale
expect /Provider Provider.gameDifficult == standart
expect /Canvas/LoadingScreen LoadingTips._process == true
wait-until scene Level1New 20
wait-until /_ENGINE_ LevelEngine.enabled == true 5
step 30
expect /_ENGINE_ LevelEngine.GetLevelName == "Arrival"
expect /_ENGINE_ LevelEngine.levelNumber == 1
expect /_ENGINE_ LevelEngine.maxEnemy == 5
walk-to 4 0 12
walk-to 16 0 12
fight 30
walk-to 30 0 12
fight 30
# The store room off the hall: its boomer, and the credits it guards.
walk-to 44 0 16
walk-to 50 0 16
fight 30
walk-to 56 0 16
expect /_ENGINE_ LevelEngine.currCredit > 0
walk-to 40 0 10
walk-to 40 5 24
fight 20
expect /_ENGINE_ LevelEngine.killEnemy == 3
walk-to 8 5 26
walk-to 12 5 36
expect /_ENGINE_ LevelEngine.currSecret == 1
walk-to 4 5 36
expect /_ENGINE_ LevelEngine.greenCard == true
walk-to 40 5 24
walk-to 40 0 10
# Over the checkpoint marker, the first-aid kit and the armour beside it, then to the monitor at the card door.
walk-to 20 0 20
walk-to 24 0 20
walk-to 24 0 16
expect /Player Player.hp > 50
expect /Player Player.armor > 0
walk-to 22.5 0 20.2
# The checkpoint before the card door saved the game, under the level's title.
expect /_TECHNICAL/CheckpointTrigger CheckpointTrigger._used == true
expect-slot 0 levelTitle == "Arrival"
use /_INTERACT/MonitorCard
wait 3
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
walk-to 20 0 28
fight 40
expect /_ENGINE_ LevelEngine.killEnemy == 5
walk-to 16 0 32
walk-to 8 0 32
expect-distance /Player 8|0|32 < 1
# The exit's notice finishes the level: the win panel, then the hub.
expect-active /UI/WinNotification true
click /UI/WinNotification
expect-active /UI/WinPanel true
# Every enemy and the one secret; the clock and the accuracy are the player's own.
expect-text /UI/WinPanel/INFO/enemy/count == "5/5"
expect-active /UI/WinPanel/INFO/enemy/bonus true
expect-active /UI/WinPanel/INFO/secrets/bonus true
expect-text /UI/WinPanel/INFO/secrets/count == "1/1"
expect-text /UI/WinPanel/INFO/dificult/count == "Medium"
expect-text /UI/WinPanel/INFO/time/count contains ":"
expect-text /UI/WinPanel/INFO/accuracy/count contains "%"
click /UI/WinPanel/ButtonContinue
wait-until scene Hub 15
expect /Provider Provider.nextLevel == 2
expect-active /HUB/Menu/LevelsIcons/Level1/Complete true
# The hub's own checkpoint replaces the level's a moment after arrival.
wait 0.5
expect-slot 0 sceneName == "Hub"
expect-slot 0 levelTitle == "Base"
# The board names the levels in the player's language; the next one pulses.
expect-text /HUB/Menu/LevelsIcons/Level2/Text == "GENERATOR HALL"
expect /HUB/Menu/LevelsIcons/Level2/Image PingPongColor.enabled == true
click /HUB/HubScreen/ButtonNextLevel
wait-until scene Level2 20
wait-until /_ENGINE_ LevelEngine.enabled == true 5
step 10
expect /_ENGINE_ LevelEngine.levelNumber == 2
expect /_ENGINE_ LevelEngine.GetLevelName == "Generator Hall"
expect /Provider Provider.gameDifficult == standart
