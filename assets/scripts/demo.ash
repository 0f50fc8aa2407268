# The headless demonstration (`make play` without a display): the player walks through the
# demonstration level and up its stairs, and says where it got to.
print "Loading the demonstration level..."
new-provider
# The look as the drags below were measured: sensitivity 2, unsmoothed.
pref float CameraSensetivity 200
pref int CameraSmooth 0
scene DemonstrationLevel
get /Player Transform.position
print "Walking out of the entrance hall and along the corridor..."
call /Player FirstPersonController.SetMobileInput
set /Player FirstPersonController.RunAxis 0|1
wait 5.2
set /Player FirstPersonController.RunAxis 0|0
step 5
get /Player Transform.position
print "Turning to the stairs and climbing them..."
set /Player MouseLook.LookAxis 45|0
step 1
set /Player FirstPersonController.RunAxis 0|1
wait 1.4
set /Player FirstPersonController.RunAxis 0|0
set /Player MouseLook.LookAxis -45|0
step 1
set /Player FirstPersonController.RunAxis 0|1
wait 2.8
set /Player FirstPersonController.RunAxis 0|0
step 30
get /Player Transform.position
expect-height /Player > 5.8
get /_ENGINE_ LevelEngine.levelTime
print "On the upper floor. Run `make play` on a machine with a display to walk it yourself."
