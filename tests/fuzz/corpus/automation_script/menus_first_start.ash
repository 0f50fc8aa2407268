# A new player's way into the game: the opening, the language, the main menu behind its black cover,
# then New game on hard with free look and the game's own controls; the first level starts through
# the menu's loading screen with a tip, and the game state holds the choices.
seed 3
scene Startup
wait 2.6
step 2
click /Canvas/Languages/English
expect-pref Language == "English"
wait 4
step 30
wait-until scene MainMenu 2
# The cover hides the menu for its opening; nothing saved, so there is nothing to continue.
expect-active /Canvas/BlackCover true
expect-active /Canvas/Main true
wait 3.2
expect /Canvas MainMenu.openingDone == true
expect-active /Canvas/Main/ButtonContinue false
expect-active /Music true
# The opening also read the achievements' progress (a first start has none yet).
log-contains "[Achievements] no progress file"
expect-text /Canvas/Main/ButtonNewGame/Text == "NEW GAME"
click /Canvas/Main/ButtonNewGame
expect-active /Canvas/Main false
expect-active /Canvas/Difficult true
expect-text /Canvas/Difficult/Box/ButtonHard/_complete == "NOT COMPLETED"
click /Canvas/Difficult/Box/ButtonHard
expect /Canvas MainMenu.diff == 2
expect-active /Canvas/CameraMode true
click /Canvas/CameraMode/Box/ButtonFree
expect-pref CameraMode == 1
expect-active /Canvas/InterfaceType true
click /Canvas/InterfaceType/Box/ButtonAshvale
expect-pref InterfaceStyle == "Ashvale"
expect-pref CHOOSE_DIFFICULT == 1
expect /Provider Provider.gameDifficult == hard
expect /Provider Provider.ThisIsNewGame == true
expect /Provider Provider.gameMode == "Campaign"
# The campaign's first level (or its stand-in while it is not built) through the loading screen.
log-contains "[MainMenu] a new game on hard starts"
expect /Canvas/LoadingScreen LoadingTips._process == true
expect /Canvas/LoadingScreen/TIPS/HELP/Text Text.text != ""
wait 2
expect /Canvas MainMenu.enabled == true
wait 2.5
step 30
wait-until /_ENGINE_ LevelEngine.enabled == true 2
# The record came along from the menu.
expect /Provider Provider.gameDifficult == hard
expect-active /UI/Controller_AshvaleStyle true
