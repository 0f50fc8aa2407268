# The north hall as a player meets it: walking in through the corridor wakes the spitter, whose
# party (the two biters) closes in with it; the pistol, turned on one after another, kills everything
# in sight. The crusher in the corner joins only when the player comes to it; the upper floor's
# enemies never see the player.
seed 11
scene DemonstrationLevel
# A sturdy player: the point is the enemies' behaviour, not the player's death.
set /Player Player.maxHp 2000
set /Player Player.hp 2000
wait 0.5
expect /_ENGINE_ LevelEngine.maxEnemy == 7
expect /_ENEMY/#0 Enemy.animatorOn == false
walk-to 0 0 19 12
wait-until /_ENEMY/#2 Enemy.agression == true 3
expect /_ENEMY/#0 Enemy.agression == true
expect /_ENEMY/#1 Enemy.agression == true
expect /_ENEMY/#3 Enemy.agression == false
wait-until /Player Player.hp < 2000 6
fight 40
expect /_ENEMY/#0 Enemy._death == true
expect /_ENEMY/#1 Enemy._death == true
expect /_ENEMY/#2 Enemy._death == true
expect /_ENGINE_ LevelEngine.killEnemy == 4
expect /Player/_weapon/Handgun Handgun.totalKill == 4
# The boomer went up in its blast; the others dissolved.
expect /_ENEMY/#4 Enemy._death == true
expect-active /_ENEMY/#4 false
expect-active /_ENEMY/#2/model false
# The crusher, come upon in its corner.
walk-to -3 0 23 12
fight 30
expect /_ENEMY/#3 Enemy._death == true
expect /_ENGINE_ LevelEngine.killEnemy == 5
expect /Player/_weapon/Handgun Handgun.totalKill == 5
expect /_ENEMY/#5 Enemy.agression == false
expect /_ENEMY/#6 Enemy.agression == false
expect /Player Player._death == false
