# First start as a player makes it: the opening, a click on a language, the loading screen with its
# tip in that language, the main menu, a new game, the level. Then Escape asks to quit and Escape
# again keeps playing.
seed 1
scene Startup
wait 2.6
step 2
expect /Canvas LanguageScene.enabled == true
click /Canvas/Languages/German
expect-pref Language == "German"
expect-pref LanguageScene == 1
expect /Canvas/LoadingScreen LoadingTips._process == true
expect /Canvas/LoadingScreen LoadingTips.nextSceneName == "MainMenu"
expect /Canvas/LoadingScreen/TIPS/HELP/Text Text.text contains "Sie"
# The reading pause holds the menu back for about 3.3 seconds.
wait 2
expect /Canvas LanguageScene.enabled == true
wait 2
step 30
wait-until scene MainMenu 1
wait 3.5
click /Canvas/Main/ButtonNewGame
click /Canvas/Difficult/Box/ButtonMedium
click /Canvas/CameraMode/Box/ButtonFree
click /Canvas/InterfaceType/Box/ButtonAshvale
wait 4
step 30
expect /_ENGINE_ LevelEngine.enabled == true
# The HUD's run button answers a tap while the player moves.
set /Player FirstPersonController.RunAxis 0|1
wait 0.5
expect /Player FirstPersonController.m_IsWalking == true
click /UI/Controller_AshvaleStyle/RunButton
expect /Player FirstPersonController.m_IsWalking == false
set /Player FirstPersonController.RunAxis 0|0
key press Escape
expect /UI/QuitDialog QuitDialog.IsOpen == true
key press Escape
expect /UI/QuitDialog QuitDialog.IsOpen == false
# A second start goes straight to the menu, through the loading screen; a click skips the opening.
scene Startup
step 5
click /Canvas/StartButton mouse
expect /Canvas/LoadingScreen LoadingTips.nextSceneName == "MainMenu"
wait 4
step 30
expect /_LANGUAGE LanguageEngine.language == german
expect /QARN-Localizator QARNLocalizator.currLanguage == German
