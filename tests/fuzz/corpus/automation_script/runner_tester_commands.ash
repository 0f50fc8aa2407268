# What testers write: call results, vector components, negative checks, waiting with a limit, objects
# switched, made from templates and told apart by position, and data files changed between steps.
seed 1
new-provider
call /Provider Provider.SetNewGameValues standart
call /Provider Provider.SaveGame 1
expect /Provider Provider.CheckSaveFileIsNotBroken 1 == true
expect /Provider Provider.CheckSaveFileIsNotBroken 2 == false
# A slot file cut short between steps is broken.
write-file /data/Asset.assets "not a save"
write-file /data/AssetR.assets "not a save either"
expect /Provider Provider.CheckSaveFileIsNotBroken 1 == false
delete-file /data/AssetR.assets
file /data/AssetR.assets missing
expect-pref Language !contains Klingon

scene DemonstrationLevel
wait-until scene DemonstrationLevel 1
wait-until /_ENGINE_ LevelEngine.levelTime > 0.5 10
expect /Player Transform.position.y < 2
expect /Player Transform.position.z ~= -5
# Two objects of the same name: the second is addressed by its index.
spawn StartPosition 3|0|4
spawn StartPosition 7|0|9
expect /StartPosition[1] Transform.position.x ~= 7
expect /StartPosition[0] Transform.position.z ~= 4
set-active /StartPosition[1] false
expect-active /StartPosition[1] false
expect-active /StartPosition[0] true
set-active /Player false
expect-active /Player false
