# The three PSI powers of the demonstration level as a player meets them: found by the north door,
# chosen in the HUD's inventory and cast with the HUD's PSI button (and the pad's) on the north hall's
# enemies, on a new game's kit: the pistol and 5 points of energy.
seed 11
pref text InterfaceStyle Ashvale
new-provider
call /Provider Provider.SetNewGameValues easy
spawn Achievements
scene DemonstrationLevel
step 30
expect-active /UI/Controller_AshvaleStyle/PsiButton false
expect-text /UI/PlayerStatus/EnergyBar/Value == "5"
# The pick-ups along the north wall: each one is owned, in the record too, and becomes the chosen power.
walk-to -6 0 6
expect /Player PSI.energyShot == true
expect /Player PSI.activePsi == "EnergyShot"
expect-active /UI/Controller_AshvaleStyle/PsiButton true
walk-to -2 0 6
expect /Player PSI.breakMind == true
walk-to 2 0 6
expect /Player PSI.hellfire == true
expect /Player PSI.activePsi == "HellFire"
expect /Provider Provider.energyShot == true
expect /Provider Provider.breakMind == true
expect /Provider Provider.hellFire == true
expect /Player Player.mp == 50
# A sturdy player: the point is the powers, not the player's death.
set /Player Player.maxHp 2000
set /Player Player.hp 2000
# From the corridor's end the spitter stands straight ahead.
walk-to 0 0 18 12
# Energy shot on it, chosen in the inventory and cast with the button: 10 energy at once, the blast
# 0.4 s later, and the spitter's party wakes.
click /UI/ButtonInventory
expect-active /UI/WeaponInventory/PsiContent/ButtonEnergyShot true
expect-active /UI/WeaponInventory/PsiContent/ButtonBreakMind true
expect-active /UI/WeaponInventory/PsiContent/ButtonHellFire true
click /UI/WeaponInventory/PsiContent/ButtonEnergyShot
expect /Player PSI.activePsi == "EnergyShot"
face /_ENEMY/Spitter
step 3
click /UI/Controller_AshvaleStyle/PsiButton
expect /Player Player.mp == 40
expect-text /UI/PlayerStatus/EnergyBar/Value == "4"
expect /_ENEMY/Spitter Enemy.hp == 55
wait 0.5
expect /_ENEMY/Spitter Enemy.hp == 20
expect /_ENEMY/Spitter Enemy.agression == true
# Confusion on the first biter as it comes: it stands still under its aura and attacks nobody until
# the aura is gone.
click /UI/ButtonInventory
click /UI/WeaponInventory/PsiContent/ButtonBreakMind
face /_ENEMY/#0
step 3
click /UI/Controller_AshvaleStyle/PsiButton
expect /_ENEMY/#0 Enemy.breakMind == true
expect-active /_ENEMY/#0/Fx_PsiBreakMind true
expect /Player Player.mp == 30
# Once more on the same enemy: nothing, and nothing paid.
click /UI/Controller_AshvaleStyle/PsiButton
expect /Player Player.mp == 30
wait 1
expect /_ENEMY/#0 Enemy.breakMind == true
wait-until /_ENEMY/#0 Enemy.breakMind == false 4
# Hell fire with the pad's PSI button (Q on a keyboard): no aim needed, every enemy within reach of
# the player burns, twice over until the biters at the player's side are dead, and the kills are the
# level's.
click /UI/ButtonInventory
click /UI/WeaponInventory/PsiContent/ButtonHellFire
expect /_ENGINE_ LevelEngine.killEnemy == 0
key press JoystickButton2
expect /Player Player.mp == 20
expect-text /UI/PlayerStatus/EnergyBar/Value == "2"
expect /_ENEMY/#0 Enemy.hp == 20
expect /_ENEMY/#1 Enemy.hp == 20
expect /_ENEMY/Spitter Enemy.hp == 20
key press JoystickButton2
expect /Player Player.mp == 10
expect /_ENEMY/#0 Enemy._death == true
expect /_ENEMY/#1 Enemy._death == true
expect /_ENGINE_ LevelEngine.killEnemy >= 2
# What the powers left standing, the pistol finishes.
fight 40
expect /_ENEMY/Spitter Enemy._death == true
expect /_ENGINE_ LevelEngine.killEnemy >= 4
expect /Player Player._death == false
