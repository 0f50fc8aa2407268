# Walking out of the entrance hall: tiled floor first, then the metal grating of the corridor; the
# steps follow. Without a window nothing measures the machine or stores drawing levels.
seed 1
pref int CameraSmooth 0
scene DemonstrationLevel
call /Player FirstPersonController.SetMobileInput
set /Player FirstPersonController.RunAxis 0|1
sounds-clear
wait 2
expect-sound * >= 3 /Player
expect-sound Step_1 == 0
expect-sound Step_2 == 0
expect-sound Step_3 == 0
expect-sound Step_4 == 0
expect-sound Step_Grating_1 == 0
expect-sound Step_Grating_2 == 0
expect-sound Step_Grating_3 == 0
expect-sound Step_Grating_4 == 0
# Onto the grating.
wait 0.8
sounds-clear
wait 1.6
expect-sound * >= 3 /Player
expect-sound Step_Tiles_1 == 0
expect-sound Step_Tiles_2 == 0
expect-sound Step_Tiles_3 == 0
expect-sound Step_Tiles_4 == 0
expect-sound Step_1 == 0
expect-sound Step_2 == 0
expect-sound Step_3 == 0
expect-sound Step_4 == 0
set /Player FirstPersonController.RunAxis 0|0
expect-pref ShadowQuality == ""
expect-pref EffectQuality == ""
