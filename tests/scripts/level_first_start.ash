# First start: the opening leads to the language scene; the choice is kept and the game goes on.
seed 1
scene Startup
wait 2.6
step 2
expect /Canvas LanguageScene.enabled == true
call /Canvas LanguageScene.ChoseLanguage "German"
step 30
expect-pref Language == "German"
expect-pref LanguageScene == 1
expect /_ENGINE_ LevelEngine.enabled == true
# A second start goes straight on.
scene Startup
wait 2.6
step 30
expect /_ENGINE_ LanguageEngine.language == german
expect-distance /Player 0|0|-5 < 0.01
