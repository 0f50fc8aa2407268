# The six firearms in the demonstration level: each fired at the entrance hall's wall and into the
# open, reloaded, with clip, bag and the level's hit and miss counters checked on the way.
seed 3
scene DemonstrationLevel
step 2
expect /Player Player.activeWeapon == /Player/_weapon/Handgun
# The HUD's switch buttons cycle the owned firearms.
expect-active /UI/ButtonWeaponNext true
click /UI/ButtonWeaponNext
expect /Player Player.activeWeapon == /Player/_weapon/Shotgun
click /UI/ButtonWeaponPrevious
click /UI/ButtonWeaponPrevious
expect /Player Player.activeWeapon == /Player/_weapon/Quasar
call /Player Player.ChangeWeapon Handgun
# The red shotgun too: all six are the player's.
set /Player Player.redShotgun true
# Face the back wall of the entrance hall, three units behind the start.
call /Player Player.Rotate
wait 0.3
expect /Player Player._rotateProcess == false

# Pistol: one ray shot into the wall is a miss.
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
expect /Player/_weapon/Handgun Handgun.currAmmo == 8
expect /Player/_weapon/Handgun Handgun.totalMiss == 1
expect /_ENGINE_ LevelEngine.missShot == 1
expect /_ENGINE_ LevelEngine.aimShot == 0
expect-text /UI/Controller_AshvaleStyle/ShootButton/CurrAmmo == "8"
# Its reload takes one cartridge from the bag when the reload clip ends.
call /UI UI.ReloadButton
expect /Player/_weapon/Handgun Handgun._reloading == true
expect-active /UI/Controller_AshvaleStyle/ReloadSlider true
wait 2.5
expect /Player/_weapon/Handgun Handgun._reloading == false
expect /Player/_weapon/Handgun Handgun.currAmmo == 9
expect /Player/_weapon/Handgun Handgun.bagAmmo == 59
expect-active /UI/Controller_AshvaleStyle/ReloadSlider false
expect-text /UI/Controller_AshvaleStyle/ShootButton/BagAmmo == "59"

# Shotgun, then the red one on the same shared clip.
call /Player Player.ChangeWeapon Shotgun
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
expect /Player/_weapon/Shotgun Handgun.currAmmo == 5
call /Player Player.ChangeWeapon RedShotgun
expect /Player Player.activeWeapon == /Player/_weapon/RedShotgun
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
expect /Player/_weapon/RedShotgun Handgun.currAmmo == 4
expect /Player/_weapon/Shotgun Handgun.currAmmo == 4
expect /Player/_weapon/Shotgun Handgun.totalShoot == 2
expect /Player/_weapon/Shotgun Handgun.totalMiss == 2
expect /_ENGINE_ LevelEngine.missShot == 3
call /UI UI.ReloadButton
wait 3.5
expect /Player/_weapon/Shotgun Handgun.currAmmo == 6
expect /Player/_weapon/RedShotgun Handgun.bagAmmo == 28
expect /Player/_weapon/Shotgun Handgun.bagAmmo == 28

# Automat: held for a burst.
call /Player Player.ChangeWeapon Automat
call /UI UI.ShootButtonDown
wait 0.5
call /UI UI.ShootButtonUp
expect /Player/_weapon/Automat Handgun.currAmmo == 27
expect /_ENGINE_ LevelEngine.missShot == 6
call /UI UI.ReloadButton
wait 2
expect /Player/_weapon/Automat Handgun.currAmmo == 30
expect /Player/_weapon/Automat Handgun.bagAmmo == 117

# Plasmer and quasar fire projectiles: they count on the firearm, not in the level's tallies.
call /Player Player.ChangeWeapon Plasmer
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
wait 0.5
expect /Player/_weapon/Plasmer Handgun.currAmmo == 19
expect /Player/_weapon/Plasmer Handgun.totalMiss == 1
call /Player Player.ChangeWeapon Quasar
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
wait 0.5
expect /Player/_weapon/Quasar Handgun.currAmmo == 2
expect /Player/_weapon/Quasar Handgun.totalMiss == 1
expect /_ENGINE_ LevelEngine.missShot == 6
call /UI UI.ReloadButton
wait 3
expect /Player/_weapon/Quasar Handgun.currAmmo == 3
expect /Player/_weapon/Quasar Handgun.bagAmmo == 11

# Into the open, high above the level: no shot meets anything.
set /Player Transform.position 0|40|-5
step 1
call /Player Player.ChangeWeapon Handgun
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
call /Player Player.ChangeWeapon Automat
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
call /Player Player.ChangeWeapon Plasmer
call /UI UI.ShootButtonDown
step 2
call /UI UI.ShootButtonUp
expect /Player/_weapon/Handgun Handgun.totalShoot == 2
expect /Player/_weapon/Automat Handgun.currAmmo == 29
expect /_ENGINE_ LevelEngine.missShot == 6
expect /_ENGINE_ LevelEngine.aimShot == 0
# The bolt flies until its lifetime ends and counts nothing.
wait 5
expect /Player/_weapon/Plasmer Handgun.totalMiss == 1
expect /Player/_weapon/Plasmer Handgun.totalHit == 0
expect /Player/_weapon/Plasmer Handgun.totalShoot == 2
expect-sound Plasmer_Shot == 2 /Player/_weapon/Plasmer
# A tap on the HUD's fire button fires as the held key does.
call /Player Player.ChangeWeapon Handgun
step 2
click /UI/Controller_AshvaleStyle/ShootButton
expect /Player/_weapon/Handgun Handgun.totalShoot == 3
expect /Player/_weapon/Handgun Handgun._shooting == false
