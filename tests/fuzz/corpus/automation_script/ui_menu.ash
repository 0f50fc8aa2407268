# The small menu scene: buttons with configured calls, a text they change, a slider, a panel that closes.
scene UiDemo
expect-text /UI/MenuWindow/Status == "Ready"
expect-text /UI/MenuWindow/Title == "<b>Ashvale</b>"
expect /UI/MenuWindow/Volume Slider.value == 35

click /UI/MenuWindow/ButtonStart
expect-text /UI/MenuWindow/Status == "Started"

# The slider spans x 440..840 at y 220 on the 1280x720 screen.
drag 500 220 900 220
expect /UI/MenuWindow/Volume Slider.value == 100
expect-text /UI/MenuWindow/VolumeValue == "100"
tap 440 220
expect /UI/MenuWindow/Volume Slider.value == 0
expect-text /UI/MenuWindow/VolumeValue == "0"

# Buttons that cannot be pressed, or sit in a group that takes no input, do nothing.
call /UI/MenuWindow/Status Text.SetText "Ready"
set /UI/MenuWindow/ButtonStart Button.interactable false
click /UI/MenuWindow/ButtonStart
expect-text /UI/MenuWindow/Status == "Ready"
set /UI/MenuWindow/ButtonStart Button.interactable true
set /UI/MenuWindow CanvasGroup.interactable false
click /UI/MenuWindow/ButtonStart
expect-text /UI/MenuWindow/Status == "Ready"
set /UI/MenuWindow CanvasGroup.interactable true
click /UI/MenuWindow/ButtonStart
expect-text /UI/MenuWindow/Status == "Started"

click /UI/MenuWindow/ButtonClose
expect-active /UI/MenuWindow false
expect-active /UI/ButtonOpen true
click /UI/ButtonOpen
expect-active /UI/MenuWindow true
expect-active /UI/ButtonOpen false
expect-sound * == 0
