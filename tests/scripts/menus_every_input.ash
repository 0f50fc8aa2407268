# The main menu answers the keyboard, a gamepad and touch as it answers the mouse, and every window
# closes with Escape (or the pad's B). In a level the HUD carries the same save, load and settings windows.
seed 5
scene MainMenu
wait 3.3
# Keyboard: Tab shows the focus on the first button (nothing to continue), Return presses it.
key press Tab
key press Return
expect-active /Canvas/Difficult true
key press Escape
expect-active /Canvas/Difficult false
expect-active /Canvas/Main true
# Gamepad: A shows the focus, A again presses, the D-pad (the arrow keys) moves it, B goes back.
key press JoystickButton0
key press JoystickButton0
expect-active /Canvas/Difficult true
key press RightArrow
key press JoystickButton0
expect /Canvas MainMenu.diff == 1
expect-active /Canvas/CameraMode true
key press JoystickButton1
expect-active /Canvas/Difficult true
key press JoystickButton1
expect-active /Canvas/Main true
# The pad in a window over the menu: one press of A is one step (show the focus, then press).
call /Canvas MainMenu.ButtonSettings
step 1
key press JoystickButton0
expect-active /Canvas/SettingsWindow/LanguageSelect false
key press JoystickButton0
expect-active /Canvas/SettingsWindow/LanguageSelect true
key press JoystickButton1
expect-active /Canvas/SettingsWindow/LanguageSelect false
key press JoystickButton1
expect-active /Canvas/SettingsWindow false
# Touch: a finger on Settings opens the window; Escape closes it again.
tap 310 256
expect-active /Canvas/SettingsWindow true
expect-text /Canvas/SettingsWindow/Window/ButtonVibration/Text == "Vibration: <b>Off</b>"
tap 380 512
expect-pref Vibration == 1
call /Canvas/SettingsWindow GameSettings.ShowSelectLanguageWindow
key press Escape
expect-active /Canvas/SettingsWindow/LanguageSelect false
expect-active /Canvas/SettingsWindow true
key press Escape
expect-active /Canvas/SettingsWindow false
# Inside a level: save into slot 1 from the HUD's window, then load it back through the load window.
scene DemonstrationLevel
step 5
call /UI/SaveGameWindow SaveGameWindow.ShowWindow
click /UI/SaveGameWindow/Box/Slot1
file /data/Asset.assets exists
expect-active /UI/SaveGameWindow false
call /UI/SaveGameWindow SaveGameWindow.ShowWindow
click /UI/SaveGameWindow/Box/Slot1
expect-active /UI/SaveGameWindow/Confirm true
key press Escape
expect-active /UI/SaveGameWindow/Confirm false
key press Escape
expect-active /UI/SaveGameWindow false
call /UI/LoadGameWindow LoadGameWindow.ShowWindow
expect /UI/LoadGameWindow/Box/Slot1 Button.interactable == true
expect /UI/LoadGameWindow/Box/Slot2 Button.interactable == false
click /UI/LoadGameWindow/Box/Slot1
expect-active /UI/LoadGameWindow/Confirm true
click /UI/LoadGameWindow/Confirm/Box/Yes
expect /Provider Provider.loadSlot == 1
