# Inside a level the pause menu opens the same settings window as the main menu, and it closes again.
new-provider
call /Provider Provider.SetNewGameValues standart
scene Level1New
step 10
call /UI UI.ShowGameMenu
step 2
expect-active /UI/MenuWindow true
click /UI/MenuWindow/ButtonSettings
step 2
expect /UI/SettingsWindow GameSettings.IsOpen == true
click /UI/SettingsWindow/Window/Close
step 2
expect /UI/SettingsWindow GameSettings.IsOpen == false
