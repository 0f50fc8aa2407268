# The east wing of the demonstration level: the turrets and traps as placed there, and the PSI powers.
seed 3
scene DemonstrationLevel
expect /_INTERACT/BlasterTurel BlasterTurel.workType == Target
expect /_INTERACT/NapalmTurel NapalmTurel.workType == Around
expect /_INTERACT/NapalmTurel NapalmTurel.flameType == Big
expect /_INTERACT/LaserCannon LaserCannon.direction == ToLeft
expect /_INTERACT/SmallSawTrap SmallSawTrap.Timer == 4
expect-active /_INTERACT/NapalmTurel/Head/BigFlame true
expect-active /_INTERACT/NapalmTurel/Head/SmallFlame false
# Enough health to walk through every hazard of the wing and live.
set /Player Player.maxHp 1000
set /Player Player.hp 1000
# Walked in through the door: out of the blaster's range there, nothing is fired at the player.
walk-to 9 0 -2
expect-distance /Player 9|0|-2 < 1
wait 1
expect /Player Player.hp == 1000
# In its sight the head turns and the bullets come (the floor trap held back meanwhile).
call /_INTERACT/Trap1 Trap1.Refresh
walk-to 14 0 1
wait 1
expect /Player Player.hp < 1000
expect-sound Turret_Shot > 2 /_INTERACT/BlasterTurel
# Switched off as a level would, through the base type: quiet from then on.
call /_INTERACT/BlasterTurel Turel.DisableTurel
expect /_INTERACT/BlasterTurel BlasterTurel.working == false
expect-sound Turret_Off == 1
sounds-clear
wait 1
expect-sound Turret_Shot == 0
call /_INTERACT/NapalmTurel Turel.DisableTurel
expect-active /_INTERACT/NapalmTurel/Head/BigFlame false
# Back at the door, out of reach of the traps timed below.
walk-to 9 0 -2
expect /Player Player._death == false
# The laser sweeps 5 s after its timer starts, its beam out during the sweep.
call /_INTERACT/LaserCannon LaserCannon.Refresh
wait 4.9
expect-active /_INTERACT/LaserCannon/Head/Laser false
wait 0.8
expect-active /_INTERACT/LaserCannon/Head/Laser true
# The saw's run switches its running sound on.
call /_INTERACT/SmallSawTrap SmallSawTrap.Refresh
sounds-clear
wait 3.9
expect-sound Saw_Run == 0
wait 0.3
expect-sound Saw_Run == 1 /_INTERACT/SmallSawTrap/ActiveSound
# The floor trap's flames come every 5 s, burn whoever stands on it once, and go out by themselves.
call /_INTERACT/Trap1 Trap1.Refresh
walk-to 12 0 -2
set /Player Player.hp 500
wait-until /_INTERACT/Trap1 Trap1._timer < 0.1 5
expect-active /_INTERACT/Trap1/Flames false
wait 0.3
expect-active /_INTERACT/Trap1/Flames true
expect /Player Player.hp == 420
wait 1.6
expect-active /_INTERACT/Trap1/Flames false
expect /Player Player.hp == 420
walk-to 9 0 -2
# An acid pool stops hurting after 3 s.
spawn hazards/AcidPool /_TECHNICAL 14|0|-6
expect /_TECHNICAL/AcidPool BoxCollider.enabled == true
wait 3.1
expect /_TECHNICAL/AcidPool BoxCollider.enabled == false
# The boss column rests half a second, then sinks to its target.
call /_INTERACT/BossColumn BossColumns.StartDisableColumn
wait 0.4
expect-height /_INTERACT/BossColumn > -0.001
wait 3
expect-height /_INTERACT/BossColumn < -5.1
expect /_INTERACT/BossColumn BossColumns._process == false
expect /Player Player._death == false
# Hell fire, as the PSI button casts it: energy spent, sound, burst and flash.
set /Player Player.mp 50
call /Player PSI.ChangePSI HellFire
sounds-clear
call /Player PSI.UsePSI
expect /Player Player.mp == 40
expect-sound Psi_HellFire == 1
step 1
expect-active /Fx_PsiHellFire true
expect-active /Fx_PsiCast true
# With 9 energy nothing happens.
set /Player Player.mp 9
call /Player PSI.UsePSI
expect /Player Player.mp == 9
