# The first level played as a player would, with the sticks and the fire button only: clear the start
# hall, climb to the gallery, find the secret and the green card upstairs, come back down past the
# checkpoint, open the card door at its monitor, clear the last hall and walk into the exit.
seed 1
# Aim as a player who turned camera smoothing off in the settings.
pref int CameraSmooth 0
new-provider
call /Provider Provider.SetNewGameValues standart
scene Level1New
step 30
expect /_ENGINE_ LevelEngine.maxEnemy == 4
walk-to 4 0 12
walk-to 16 0 12
fight 30
walk-to 30 0 12
fight 30
walk-to 40 0 10
walk-to 40 5 24
fight 20
expect /_ENGINE_ LevelEngine.killEnemy == 2
walk-to 8 5 26
walk-to 12 5 36
expect /_ENGINE_ LevelEngine.currSecret == 1
walk-to 4 5 36
expect /_ENGINE_ LevelEngine.greenCard == true
walk-to 40 5 24
walk-to 40 0 10
walk-to 22.5 0 20.2
use /_INTERACT/MonitorCard
wait 3
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
walk-to 20 0 28
fight 40
expect /_ENGINE_ LevelEngine.killEnemy == 4
walk-to 16 0 32
walk-to 8 0 32
expect-distance /Player 8|0|32 < 1
# The exit's notice finishes the level: the win panel, then the hub.
expect-active /UI/WinNotification true
click /UI/WinNotification
expect-active /UI/WinPanel true
expect-text /UI/WinPanel/INFO/secrets/count contains "1"
click /UI/WinPanel/ButtonContinue
wait-until scene Hub 15
expect /Provider Provider.nextLevel == 2
