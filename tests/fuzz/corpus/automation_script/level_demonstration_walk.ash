# The demonstration level: walk out of the entrance hall, along the corridor, and up the stairs.
seed 1
# The look as the drags below were measured: sensitivity 2, unsmoothed.
pref float CameraSensetivity 200
pref int CameraSmooth 0
scene DemonstrationLevel
# The walk is about moving: the enemies of the north wing stay out of it.
set-active /_ENEMY false
expect /_ENGINE_ LevelEngine.levelTime > 0
expect-distance /Player 0|0|-5 < 0.01
# Touch controls: the on-screen stick pushed forward, two seconds at walking speed.
call /Player FirstPersonController.SetMobileInput
set /Player FirstPersonController.RunAxis 0|1
wait 2
expect-distance /Player 0|0|-5 > 9.6
expect-distance /Player 0|0|-5 < 10.4
expect-height /Player < 1.1
# On through both doors to the stair hall, along its south wall, then up the stairs.
wait 3.2
set /Player FirstPersonController.RunAxis 0|0
step 5
expect-distance /Player 0|0|21 < 0.4
set /Player MouseLook.LookAxis 45|0
step 1
set /Player FirstPersonController.RunAxis 0|1
wait 1.4
set /Player FirstPersonController.RunAxis 0|0
set /Player MouseLook.LookAxis -45|0
step 1
expect-distance /Player 7|0|21 < 0.4
set /Player FirstPersonController.RunAxis 0|1
wait 2.8
set /Player FirstPersonController.RunAxis 0|0
step 30
expect-height /Player > 5.8
expect-height /Player < 6.1
expect-distance /Player 7|0|35 < 0.5
# Keyboard from here on: along the landing and into the upper gallery.
set /Player MouseLook.LookAxis -45|0
step 1
axis Vertical 1
wait 1.4
axis Vertical 0
set /Player MouseLook.LookAxis 45|0
step 1
expect /Player FirstPersonController.MobileController == false
expect-distance /Player 0|0|35 < 0.4
axis Vertical 1
wait 1.2
axis Vertical clear
step 5
expect-distance /Player 0|0|41 < 0.5
expect-height /Player > 5.8
expect-sound * > 20 /Player
