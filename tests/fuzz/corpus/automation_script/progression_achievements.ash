# Achievement progress through the running game: a burst of events, one delayed save to both
# files, and the window opened from a button, closed with its own button.
scene AchievementsDemo
expect /Achievements Achievements.GetCompleteCount == 0

call /Achievements Achievements.AddAchievementProgress "FirstBlood" 3
call /Achievements Achievements.AddAchievementProgress "Butcher" 3
wait 1
call /Achievements Achievements.AddAchievementProgress "Butcher" 3
wait 2.5
file /data/a.assets missing
wait 1
file /data/a.assets exists
file /data/ar.assets exists
log-contains "[Ashvale] Achievements Progress Was Saved"
expect /Achievements Achievements.GetCompleteCount == 1

click /UI/ButtonAchievements
expect-active /UI/AchievementsWindow/Window true
expect-text /UI/AchievementsWindow/Window/Panel/Header/Count == "1 / 16"
expect-active /UI/AchievementsWindow/Window/Panel/List/Viewport/Content/FirstBlood/Icon/Progress false
expect-text /UI/AchievementsWindow/Window/Panel/List/Viewport/Content/Butcher/Icon/Progress == "4%"
expect /UI/AchievementsWindow/Window/Panel/List/Viewport/Content/Butcher/Icon/Fill Image.fillAmount ~= 0.04

click /UI/AchievementsWindow/Window/Panel/Header/ButtonClose
expect-active /UI/AchievementsWindow/Window false
