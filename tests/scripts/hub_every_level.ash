# The hub's board sends a player on to each level the game has, through the loading screen, and each
# level names itself on arrival; past the last one built the board says there is nowhere further yet.
seed 1
pref text Language English
new-provider
call /Provider Provider.SetNewGameValues standart
set /Provider Provider.nextLevel 2
scene Hub
step 30
expect-text /HUB/Menu/LevelsIcons/Level3/Text == "MACHINE WORKS"
expect-text /HUB/Menu/LevelsIcons/Level4/Text == "PUMP STATION"
click /HUB/HubScreen/ButtonNextLevel
wait-until scene Level2 20
wait 1.5
expect-text /UI/NotificationPanel/Notification/Text == "Level 2 · Generator Hall"
set /Provider Provider.nextLevel 3
scene Hub
step 30
click /HUB/HubScreen/ButtonNextLevel
wait-until scene Level3 20
wait 1.5
expect-text /UI/NotificationPanel/Notification/Text == "Level 3 · Machine Works"
set /Provider Provider.nextLevel 4
scene Hub
step 30
click /HUB/HubScreen/ButtonNextLevel
wait-until scene Level4 20
wait 1.5
expect-text /UI/NotificationPanel/Notification/Text == "Level 4 · Pump Station"
expect /_ENGINE_ LevelEngine.levelNumber == 4
set /Provider Provider.nextLevel 5
scene Hub
step 30
expect-active /HUB/Menu/NOT_LEVEL false
click /HUB/HubScreen/ButtonNextLevel
step 10
expect-active /HUB/Menu/NOT_LEVEL true
expect-text /HUB/Menu/NOT_LEVEL/Back/Text == "NO LEVEL AHEAD"
# A tap on the notice puts it away.
click /HUB/Menu/NOT_LEVEL/Back
expect-active /HUB/Menu/NOT_LEVEL false
expect /Provider Provider.gameType == Hub
