# A touch session over the demonstration level: the floating stick walks, a drag on the view turns,
# the fire button fires, the menu pauses the game and Continue resumes it.
seed 1
pref int CameraSmooth 0
scene DemonstrationLevel
step 5
expect-distance /Player 0|0|-5 < 0.01
expect-active /UI/FloatingMoveJoystick/Base false

# The stick appears under the thumb and walks the player forward while it is held.
drag 200 200 200 330 60
expect-distance /Player 0|0|-5 > 1.5
expect-distance /Player 0|0|-5 < 5.5
expect /Player FirstPersonController.RunAxis == 0|0
expect-active /UI/FloatingMoveJoystick/Base false

# A drag on the right of the screen turns the view; lifting the finger stops the turn.
expect /Player Transform.eulerAngles ~= 0|0|0
drag 800 400 1000 400 10
expect /Player Transform.eulerAngles != 0|0|0
expect /Player MouseLook.LookAxis == 0|0
expect /UI/ViewTouchField ViewTouchPanel._drag == false

# The fire button fires the pistol.
expect /Player/_weapon/Handgun Handgun.currAmmo == 9
click /UI/Controller_AshvaleStyle/ShootButton
step 2
expect /Player/_weapon/Handgun Handgun.currAmmo < 9

# The pause button opens the menu and stops the game: the stick input moves nobody.
click /UI/ButtonMenu
expect-active /UI/MenuWindow true
expect /UI UI.menuOpen == true
set /Player Transform.position 0|1|-5
set /Player FirstPersonController.RunAxis 0|1
step 30
expect-distance /Player 0|1|-5 < 0.01
set /Player FirstPersonController.RunAxis 0|0
click /UI/MenuWindow/ButtonContinue
expect-active /UI/MenuWindow false
expect /UI UI.menuOpen == false
set /Player FirstPersonController.RunAxis 0|1
step 30
expect-distance /Player 0|1|-5 > 1
