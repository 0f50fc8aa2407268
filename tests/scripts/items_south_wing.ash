# The south wing of the demonstration level: coins and supplies on the way in, a green-locked door
# that only blinks until the card is found, and the chest behind it.
seed 5
new-provider
call /Provider Provider.SetNewGameValues standart
set /Provider Provider.credit 0
scene DemonstrationLevel
step 2
# On the standart difficulty a health pack of 25 heals 18.
expect /_ITEM/Health Item.count == 18
expect /_ENGINE_ LevelEngine.maxCredit >= 3
expect /_ENGINE_ LevelEngine.maxZ >= 1
# Turn round and walk south through the doorway at x = -2.
call /Player Player.Rotate
wait 0.3
call /Player FirstPersonController.SetMobileInput
set /Player FirstPersonController.RunAxis 1|0
wait 0.4
set /Player FirstPersonController.RunAxis 0|1
wait 1.3
set /Player FirstPersonController.RunAxis 0|0
step 5
expect-distance /Player -2|0|-11.5 < 0.8
expect /_ENGINE_ LevelEngine.currCredit == 1
expect /Provider Provider.credit == 10
# The supplies along the west wall; a full bag or vital would leave its item behind.
set /Player Player.hp 50
set /Player Transform.position -4|1|-11
step 5
expect /Player Player.hp == 68
expect-active /_ITEM/Health false
set /Player Transform.position -4|1|-15
step 5
expect /_ENGINE_ LevelEngine.currZ == 1
# The monitor without the card: a red blink, the door stays shut.
set /Player Transform.position -3|1|-18.4
step 5
call /_INTERACT/MonitorCard/Model/Frame MonitorButton.Click
step 5
expect /_INTERACT/MonitorCard/Model/Screen Animation.currentClip == "MonitorUI_RedBlink"
wait 1.5
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == false
# The card lies in the corner; with it the card goes in and the door slides open.
set /Player Transform.position -4.5|1|-18.4
step 5
expect /_ENGINE_ LevelEngine.greenCard == true
set /Player Transform.position -3|1|-18.4
step 5
call /_INTERACT/MonitorCard/Model/Frame MonitorButton.Click
step 5
expect-active /_INTERACT/MonitorCard/Model/CARDS/green true
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == false
wait 1.2
expect /_INTERACT/SlidingDoor OpenCloseDoor.opened == true
expect /_INTERACT/MonitorCard InteractMonitorNew.opened == true
wait 1
# Through the door to the chest; it opens once and its items come at the player's feet.
set /Player FirstPersonController.RunAxis 0|0
set /Player Transform.position 0|1|-18.5
step 5
set /Player FirstPersonController.RunAxis 0|1
wait 1.1
set /Player FirstPersonController.RunAxis 0|0
step 5
expect-distance /Player 0|0|-24 < 1.2
call /_INTERACT/ItemChest ItemChest.TryOpen
expect /_INTERACT/ItemChest ItemChest.opened == true
call /_INTERACT/ItemChest ItemChest.SpawnItem 1
step 5
expect /_ENGINE_ LevelEngine.superCredit == true
expect /Provider Provider.credit == 260
