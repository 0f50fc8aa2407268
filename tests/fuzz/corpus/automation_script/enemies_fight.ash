# A fight in the demonstration level's north hall: the player walks into a biter's sight, the biter
# engages, chases and bites; the pistol kills it; the kill is counted on the level and the pistol,
# and the body dissolves.
seed 7
scene DemonstrationLevel
step 2
expect /_ENGINE_ LevelEngine.maxEnemy == 7
# One biter alone, standing in the hall's middle and looking down the corridor.
set-active /_ENEMY/#0 false
set-active /_ENEMY/#2 false
set-active /_ENEMY/#3 false
set-active /_ENEMY/#4 false
set-active /_ENEMY/#5 false
set-active /_ENEMY/#6 false
set /_ENEMY/#1 Transform.position 0|0|30
set /_ENEMY/#1 Transform.eulerAngles 0|180|0
call /_ENEMY/#1 Enemy.CalculateDistanceDetect
expect /_ENEMY/#1/Detector Transform.localScale ~= 1|0.2|12
expect /_ENEMY/#1 Enemy.agression == false

# Walking north up the corridor brings the player into its sight box.
walk-to 0 0 19 12
wait-until /_ENEMY/#1 Enemy.agression == true 2
expect-sound Enemy_Biter_Engage >= 1
expect-active /_ENEMY/#1/Detector false
# It runs at the player and bites.
wait-until /_ENEMY/#1 Enemy.busy == true 6
wait-until /Player Player.hp < 100 3
expect /_ENEMY/#1 Enemy._death == false

# Turned on it, the pistol kills it.
fight 10
expect /_ENEMY/#1 Enemy._death == true
expect /_ENGINE_ LevelEngine.killEnemy == 1
expect /Player/_weapon/Handgun Handgun.totalKill == 1
expect-sound Enemy_Death == 1
expect /_ENEMY/#1 BoxCollider.enabled == false
# The body dissolves within about a second, leaving nothing to shoot.
wait 1.5
expect-active /_ENEMY/#1/model false
expect /Player Player._death == false
