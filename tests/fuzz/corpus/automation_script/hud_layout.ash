# The layout editor: with the classic controls the player drags the main fire button to a new place,
# saves, and finds it there again after the level is loaded anew.
seed 1
pref text InterfaceStyle Classic
scene DemonstrationLevel
step 2
expect /UI/Controller_ClassicStyle/ShootButton RectTransform.anchoredPosition == -240|330
click /UI/ButtonMenu
click /UI/MenuWindow/ButtonEditInterface
expect-active /UI/EDIT_INTERFACE_WINDOW true
expect-active /UI/MenuWindow false
expect /UI/EDIT_INTERFACE_WINDOW/ShootButton RectTransform.anchoredPosition == -240|330
# The copy's centre is at 1040,390 on the 1280x720 screen.
drag 1040 390 900 300 10
expect /UI/EDIT_INTERFACE_WINDOW/ShootButton RectTransform.anchoredPosition == -380|300
expect /UI/Controller_ClassicStyle/ShootButton RectTransform.anchoredPosition == -240|330
click /UI/EDIT_INTERFACE_WINDOW/ButtonConfirm
expect-active /UI/EDIT_INTERFACE_WINDOW false
expect /UI/Controller_ClassicStyle/ShootButton RectTransform.anchoredPosition == -380|300
expect-pref InterfaceCustomPosition contains "positions"

# The next load of the level shows the saved layout.
scene DemonstrationLevel
step 2
expect /UI/Controller_ClassicStyle/ShootButton RectTransform.anchoredPosition == -380|300

# Reset and save: the defaults come back and are what is remembered.
click /UI/ButtonMenu
click /UI/MenuWindow/ButtonEditInterface
click /UI/EDIT_INTERFACE_WINDOW/ButtonReset
click /UI/EDIT_INTERFACE_WINDOW/ButtonConfirm
expect /UI/Controller_ClassicStyle/ShootButton RectTransform.anchoredPosition == -240|330

# A broken remembered layout is dropped with a log line; the level keeps its own layout.
pref text InterfaceCustomPosition {"positions":[{"x":"oops","y":1}]}
scene DemonstrationLevel
step 2
log-contains "saved HUD layout is unusable"
expect /UI/Controller_ClassicStyle/ShootButton RectTransform.anchoredPosition == -240|330

# The product-style controls cannot be rearranged: the menu says so and stays open.
pref text InterfaceStyle Ashvale
scene DemonstrationLevel
step 2
click /UI/ButtonMenu
click /UI/MenuWindow/ButtonEditInterface
expect-active /UI/MenuWindow/WarningWindow true
expect-active /UI/EDIT_INTERFACE_WINDOW false
