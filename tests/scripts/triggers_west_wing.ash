# The west wing of the demonstration level as a player plays it, with the sticks only: the checkpoint,
# the secret behind the secret button, the portal, the gate the timer chain opens, and the level end.
# The player comes in from the main menu's demonstration entry, with the record it fills.
seed 1
scene MainMenu
wait 3.2
step 2
click /Canvas/Main/ButtonDemonstration
expect-active /Canvas/Difficult true
expect-text /Canvas/Difficult/Box/ButtonMedium/_complete == ""
click /Canvas/Difficult/Box/ButtonMedium
click /Canvas/CameraMode/Box/ButtonFree
click /Canvas/InterfaceType/Box/ButtonClassic
expect /Provider Provider.gameDifficult == standart
expect /Provider Provider.gameMode == "SelectedLevel"
expect /Provider Provider.ThisIsNewGame == true
log-contains "[MainMenu] the demonstration level starts on medium"
expect /Canvas/LoadingScreen LoadingTips._process == true
wait-until scene DemonstrationLevel 12
step 30
wait-until /_ENGINE_ LevelEngine.enabled == true 2
expect /Provider Provider.gameType == InGame
expect-active /UI/Controller_ClassicStyle true
expect /_ENGINE_ LevelEngine.maxSecret >= 1
expect /_ENGINE_ LevelEngine.currSecret == 0
# Through the annex and its west doorway onto the checkpoint, which saves into the checkpoint slot.
walk-to -12 0 0
file /data/AssetC.assets missing
walk-to -19 0 0
expect /_TECHNICAL/CheckpointTrigger CheckpointTrigger._used == true
expect-active /UI/CheckpointNotification true
file /data/AssetC.assets exists
file /data/AssetCR.assets exists
expect-slot 0 containSave == true
expect-slot 0 sceneName == DemonstrationLevel
expect /Provider Provider.GetLastWriteSlotForContinue == 0
# The secret button from arm's length: the hidden wall goes and the room behind it counts.
walk-to -21 0 6
use /_INTERACT/SecretButton
expect /_INTERACT/SecretButton SecretButton.clicked == true
expect-active /_LEVEL/Environment/SecretWall false
# The floor behind the wall joins the navigation mesh over the next frames.
wait 1
walk-to -26 0 10
expect /_ENGINE_ LevelEngine.currSecret == 1
expect /_TECHNICAL/SecretTrigger Trigger._entered == true
# The portal in the south-west corner sends the player to the pad by the north-east wall. The way
# there keeps clear of the gate's trigger in front of the west doorway.
walk-to -22 0 4
walk-to -22 0 -4
expect-active /_TECHNICAL/PassageGate/Motor false
walk-to -25 0 -5.5
face /_TECHNICAL/Portal
axis Vertical 1
step 15
axis Vertical 0
expect-active /UI/PortalFX true
wait 1
expect-distance /Player -18.5|0|5.5 < 0.3
# The gate's chain runs in order: the trigger starts the timer, the timer switches the motor on, the
# motor sinks the gate.
walk-to -22 0 0
expect /_TECHNICAL/PassageGate/Timer Timer._work == false
expect-active /_TECHNICAL/PassageGate/Motor false
walk-to -25 0 0
expect /_TECHNICAL/PassageGate/Timer Timer._work == true
expect-active /_TECHNICAL/PassageGate/Motor false
expect /_TECHNICAL/PassageGate/Gate SinkAndDisable._start == false
wait 1.1
expect /_TECHNICAL/PassageGate/Timer Timer._work == false
expect-active /_TECHNICAL/PassageGate/Motor true
expect /_TECHNICAL/PassageGate/Gate SinkAndDisable._start == true
expect-active /_TECHNICAL/PassageGate/Gate/Slab true
wait 3.6
expect-active /_TECHNICAL/PassageGate/Gate/Slab false
expect /_TECHNICAL/PassageGate/Neon FloorNeonLamp.targetColor == Green
wait 1
# Through the open passage to the end of the level.
walk-to -33 0 0
expect /_TECHNICAL/EndLevelTrigger Trigger._entered == true
expect-active /UI/WinNotification true
# The checkpoint's save loads back: the level again, the player where the checkpoint saved (on entering
# its volume), the checkpoint used,
# the secret not yet found, and the run still outside the campaign.
call /Provider Provider.LoadGame 0 false
wait-until /Provider Provider.loadProcess == false 20
step 30
expect /Provider Provider.gameMode == "SelectedLevel"
expect /Provider Provider.gameDifficult == standart
expect /_TECHNICAL/CheckpointTrigger CheckpointTrigger._used == true
expect /_TECHNICAL/SecretTrigger Trigger._entered == false
expect-active /_LEVEL/Environment/SecretWall true
expect-distance /Player -19|0|0 < 2.5
