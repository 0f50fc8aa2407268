# From the end of a level through the win panel into the hub: its checkpoint save, an upgrade bought
# at the terminal, and the way to the next level.
seed 3
new-provider
call /Provider Provider.SetNewGameValues standart
set /Provider Provider.ZPoint 4
scene DemonstrationLevel
set /_ENGINE_ LevelEngine.levelTime 3725.9
set /_ENGINE_ LevelEngine.aimShot 10
set /_ENGINE_ LevelEngine.missShot 5
# A cleared level: every enemy killed and the secret found.
expect /_ENGINE_ LevelEngine.maxEnemy == 7
set /_ENGINE_ LevelEngine.killEnemy 7
expect /_ENGINE_ LevelEngine.maxSecret == 1
set /_ENGINE_ LevelEngine.currSecret 1
# The level's end notice asks for the panel.
call /UI UI.LevelComplete
expect-active /UI/WinPanel true
expect-text /UI/WinPanel/INFO/time/count == "1:02:05"
expect-text /UI/WinPanel/INFO/accuracy/count == "50%"
expect-text /UI/WinPanel/INFO/dificult/count == "Medium"
expect-active /UI/WinPanel/INFO/accuracy/bonus false
click /UI/WinPanel/ButtonContinue
expect-active /UI/WinPanel false
# A second Continue (a double tap reaching the control) commits nothing more.
call /UI UI.WinPanelClickContinue
expect /Provider Provider.nextLevel == 2
# All enemies, all secrets and no damage: 15 + 25 + 10.
expect /Provider Provider.credit == 50
wait-until scene Hub 10
expect /Provider Provider.gameType == Hub
expect /Provider Provider.nextLevel == 2
expect-active /HUB/Menu/LevelsIcons/Level1/Complete true
expect-active /HUB/Menu/LevelsIcons/Level2/Complete false
expect /HUB/Menu/LevelsIcons/Level2/Image PingPongColor.enabled == true
# The checkpoint is written a moment after arrival.
wait 0.4
file /data/AssetC.assets exists
expect-slot 0 containSave == true
expect-active /HUB/Menu/CheckpointNotification true
# Walk up to the upgrade terminal on the west wall and buy a health step.
set /Player Transform.position 5.5|1.1|9
step 2
axis Horizontal -1
# Real frames: the window stops game time as soon as it opens.
step 90
axis Horizontal clear
expect-active /UI/UpgradeWindow/Window true
expect-text /UI/UpgradeWindow/Window/Status/Health/ButtonUpgrade/Price == "1"
click /UI/UpgradeWindow/Window/Status/Health/ButtonUpgrade
expect /Provider Provider.maxHp == 120
expect /Provider Provider.ZPoint == 3
expect-text /UI/UpgradeWindow/Window/Status/Health/Descr == "Maximum Health: 120"
click /UI/UpgradeWindow/Window/ButtonClose
expect-active /UI/UpgradeWindow/Window false
# Past the last level the board says there is nowhere further to go.
set /Provider Provider.nextLevel 13
click /HUB/HubScreen/ButtonNextLevel
expect-active /HUB/Menu/NOT_LEVEL true
set /Provider Provider.nextLevel 2
set-active /HUB/Menu/NOT_LEVEL false
# The credit bonus (50), then out through the south door to the next level.
click /HUB/Menu/BonusContainer/ButtonBONUS_Credit
expect /Provider Provider.credit == 100
set /Provider Provider.resurrectBonusLimit 1
set /Player Transform.position 8|1.1|3.5
step 2
axis Vertical -1
wait 1.5
axis Vertical clear
# The next level starts with fresh per-level allowances.
wait-until scene Level2 15
expect /Provider Provider.resurrectBonusLimit > 1
