# A new game saved into slot 1, then read back from the slot list and loaded.
seed 1
new-provider
call /Provider Provider.SetNewGameValues standart
expect /Provider Provider.ThisIsNewGame == true
expect /Provider Provider.gameDifficult == standart
expect /Provider Provider.nextLevel == 1
set /Provider Provider.armor 12.5
set /Provider Provider.credit 40
expect /Provider Provider.GetLastWriteSlotForContinue == -1
call /Provider Provider.SaveGame 1
file /data/Asset.assets exists
file /data/AssetR.assets exists
file /data/AssetC.assets missing
expect /Provider Provider.GetLastWriteSlotForContinue == 1
expect /Provider Provider.GameHaveSaveFiles == true
call /Provider Provider.GetSlotData 1 false
expect-slot 1 containSave == true
expect-slot 1 hp == 100
expect-slot 1 mp == 5
expect-slot 1 armor == 12.5
expect-slot 1 levelTitle == none
expect-slot 0 containSave == false
set /Provider Provider.credit 0
call /Provider Provider.LoadGame 1 false
expect /Provider Provider.credit == 40
expect /Provider Provider.loadProcess == false
