# The runner drives the real engine: preferences, frames, files and the log.
seed 42
pref int Vibration 1
pref float GameBrightness 0.75
pref text Language "English"
expect-pref Vibration == 1
expect-pref GameBrightness ~= 0.75
step 10
wait 0.5
file /data/prefs.xml exists
file /data/nothing-here.save missing
scene Startup
expect "/Main Camera" Transform.position == 0|1.6|-5
