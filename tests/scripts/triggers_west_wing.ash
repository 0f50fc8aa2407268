# The west wing of the demonstration level as a player plays it: the checkpoint, the secret behind the
# secret button, the portal, the gate the timer chain opens, and the level end.
seed 1
new-provider
call /Provider Provider.SetNewGameValues standart
scene DemonstrationLevel
expect /_ENGINE_ LevelEngine.maxSecret >= 1
expect /_ENGINE_ LevelEngine.currSecret == 0
# From the annex, sideways west through its doorway onto the checkpoint.
set /Player Transform.position -12|1|0
step 2
file /data/AssetC.assets missing
axis Horizontal -1
wait 1.4
axis Horizontal 0
step 5
expect /_TECHNICAL/CheckpointTrigger CheckpointTrigger._used == true
file /data/AssetC.assets exists
file /data/AssetCR.assets exists
# The secret button from arm's length; the hidden wall goes and the room behind it counts.
set /Player Transform.position -21|1|6.3
step 3
tap 640 198
expect /_INTERACT/SecretButton SecretButton.clicked == true
expect-active /_LEVEL/Environment/SecretWall false
set /Player Transform.position -26|1|9.5
step 5
expect /_ENGINE_ LevelEngine.currSecret == 1
expect /_TECHNICAL/SecretTrigger Trigger._entered == true
# The portal in the south-west corner sends the player to the pad by the north-east wall.
set /Player Transform.position -25|1|-6
step 2
axis Vertical -1
step 20
axis Vertical 0
expect-active /UI/PortalFX true
wait 1
expect-distance /Player -18.5|0|5.5 < 0.3
# The gate's chain runs in order: the trigger starts the timer, the timer switches the motor on, the
# motor sinks the gate. The portal turned the player to face south, so west is to the right now.
set /Player Transform.position -21|1|0
step 3
expect /_TECHNICAL/PassageGate/Timer Timer._work == false
expect-active /_TECHNICAL/PassageGate/Motor false
axis Horizontal 1
wait 0.8
axis Horizontal 0
step 3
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
# Through the open passage to the end of the level.
axis Horizontal 1
wait 1.6
axis Horizontal 0
step 3
expect /_TECHNICAL/EndLevelTrigger Trigger._entered == true
