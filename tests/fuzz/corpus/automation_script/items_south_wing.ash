# The south wing of the demonstration level, played through: coins and supplies on the way in, a
# green-locked door that only blinks until the card is found, and the chest behind it.
seed 5
# A quick, unsmoothed look, so the look stick turns the player in a few frames.
pref float CameraSensetivity 200
pref int CameraSmooth 0
new-provider
call /Provider Provider.SetNewGameValues standart
set /Provider Provider.credit 0
scene DemonstrationLevel
step 30
expect /_ENGINE_ LevelEngine.maxCredit >= 3
expect /_ENGINE_ LevelEngine.maxZ >= 1
# On the standart difficulty a health pack of 25 heals 18.
expect /_ITEM/Health Item.count == 18
# Through the doorway at x = -2: the first coin lies in the way.
walk-to -2 0 -10.2
expect /_ENGINE_ LevelEngine.currCredit == 1
expect /Provider Provider.credit == 10
set /Player Player.hp 50
walk-to -4 0 -11.2
expect /Player Player.hp == 68
expect-active /_ITEM/Health false
walk-to -4 0 -15
expect /_ENGINE_ LevelEngine.currZ == 1
# The monitor without the card: a red blink, the door stays shut.
walk-to -3 0 -18.3
use /_INTERACT/MonitorCard/Model/Frame
step 5
expect /_INTERACT/MonitorCard/Model/Screen Animation.currentClip == "MonitorUI_RedBlink"
wait 1.5
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == false
# The card lies in the corner; with it the card goes in and the door slides open a second later.
walk-to -4.5 0 -18.4
expect /_ENGINE_ LevelEngine.greenCard == true
walk-to -3 0 -18.3
use /_INTERACT/MonitorCard/Model/Frame
step 5
expect-active /_INTERACT/MonitorCard/Model/CARDS/green true
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == false
wait 1.2
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
expect /_INTERACT/MonitorCard InteractMonitorNew.opened == true
expect-text /_INTERACT/MonitorCard/Model/Screen/OpenText contains "Green card used"
wait 1
# Through the door to the chest: it opens once, and its items come at the player's feet.
walk-to 0 0 -24.4
use /_INTERACT/ItemChest
expect /_INTERACT/ItemChest ItemChest.opened == true
call /_INTERACT/ItemChest ItemChest.SpawnItem 1
step 5
expect /_ENGINE_ LevelEngine.superCredit == true
expect /Provider Provider.credit == 260
# Saved and loaded: the taken item stays taken, the chest and the card door come back open.
call /Provider Provider.SaveGame 2
set /_INTERACT/ItemChest ItemChest.opened false
call /Provider Provider.LoadGame 2 false
wait-until /Provider Provider.loadProcess == false 20
expect /Provider Provider.loadProcess == false
expect /_ITEM/Health Item.count == 18
expect-active /_ITEM/Health false
expect-active /_ITEM/CardGreen false
expect /_INTERACT/ItemChest ItemChest.opened == true
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
expect /_INTERACT/MonitorCard InteractMonitorNew.opened == true
expect /_ENGINE_ LevelEngine.greenCard == true
