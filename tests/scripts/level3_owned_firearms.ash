# The third level reached from the hub with the shotgun and the automat already owned: the pick-ups
# in the start room keep what the player carries, the shotgun's ammunition beside it still counts, and
# the stair hall's fight is won with them.
seed 2
pref int CameraSmooth 0
new-provider
call /Provider Provider.SetNewGameValues standart
set /Provider Provider.nextLevel 3
set /Provider Provider.shotgun true
set /Provider Provider.automat true
set /Provider Provider.activeWeapon Automat
set /Provider Provider.automatBagAmmo 40
set /Provider Provider.automatCurrAmmo 30
set /Provider Provider.shotgunBagAmmo 6
set /Provider Provider.shotgunCurrAmmo 6
scene Level3
step 30
expect /Player Player.activeWeapon == /Player/_weapon/Automat
expect /Player/_weapon/Shotgun Handgun.bagAmmo == 6
walk-to 4 0 20
walk-to 12 0 20
expect /Player Player.shotgun == true
expect /Player Player.automat == true
expect /Player Player.activeWeapon == /Player/_weapon/Shotgun
# Eight shells, two fifths more on this difficulty.
expect /Player/_weapon/Shotgun Handgun.bagAmmo == 17
expect /Player/_weapon/Automat Handgun.bagAmmo == 40
walk-to 16 0 16
walk-to 22 0 16
fight 30
walk-to 28 0 22
fight 30
expect /_ENGINE_ LevelEngine.killEnemy >= 2
expect /Player Player._death == false
