# The HUD's panels as laid out in the template: a notice, the resurrection countdown, the question
# before leaving for the main menu, and the death panel without any save.
seed 1
pref text Language English
new-provider
scene DemonstrationLevel
step 2
call /UI UI.ShowNotification "Найден тайник" "Found a cache" "" "" "" ""
expect-text /UI/NotificationPanel/#0/Text == "Found a cache"
expect-active /UI/NotificationPanel/#0 true
# Gone after its display time: the panel is empty again.
step 240
call /UI UI.ShowNotification "Второй" "Second" "" "" "" ""
expect-text /UI/NotificationPanel/#0/Text == "Second"

# A deadly blow offers the resurrection; the count runs while the game stands still.
set /Player Player.hp 0
call /UI UI.ShowResurrectPanel
expect-active /UI/ResurrectPanel true
expect-text /UI/ResurrectPanel/MAIN/ButtonResurrect/_count contains "2/2"
click /UI/ResurrectPanel/MAIN/ButtonResurrect
expect-text /UI/ResurrectPanel/TIMER/_time == "3"
step 70
expect-text /UI/ResurrectPanel/TIMER/_time == "2"
step 130
expect-active /UI/ResurrectPanel false
expect /Player Player.hp == 50

# Leaving for the main menu asks first; No keeps the game.
click /UI/ButtonMenu
click /UI/MenuWindow/ButtonInMenu
expect-active /UI/MenuWindow/ConfirmPanel true
expect-text /UI/MenuWindow/ConfirmPanel/Text == "Do you really want to go to the menu?"
click /UI/MenuWindow/ConfirmPanel/ButtonNo
expect-active /UI/MenuWindow/ConfirmPanel false
click /UI/MenuWindow/ButtonContinue
expect-active /UI/MenuWindow false

# Death without any save: the last-save choice is marked and cannot be pressed.
call /Player Player.Death
expect-active /UI/DeathPanel true
expect /UI/DeathPanel/ButtonLoadGameFromLastSave Button.interactable == false
expect-active /UI/DeathPanel/ButtonLoadGameFromLastSave/Warning true

# The map: the level's map camera takes over, the HUD fades out, the map's own controls stay.
set-active /UI/DeathPanel false
call /UI UI.StartMapTransition
expect-active /UI/MapUI true
expect /_MAP_CAMERA/Body Camera.enabled == true
expect /Player/Camera/Camera Camera.enabled == false
expect /UI CanvasGroup.alpha == 0
# Nothing found yet, out of however many the level hides.
expect-text /UI/MapUI/SecretCount/Count contains "0/"
click /UI/MapUI/ButtonClose
expect-active /UI/MapUI false
expect /Player/Camera/Camera Camera.enabled == true
expect /UI CanvasGroup.alpha == 1

# A hit flashes the screen red; the flash hides itself after its clip.
call /UI UI.ShowHitFX
expect-active /UI/HitFX true
step 40
expect-active /UI/HitFX false

# The menu's achievements button opens the achievements window and closes the menu.
click /UI/ButtonMenu
click /UI/MenuWindow/ButtonAchievements
expect-active /UI/MenuWindow false
expect-active /UI/AchievementsWindow/Window true
