# The player walks the demonstration level with the move and look sticks only: up the north corridor,
# back through the room into the west annex, then turns onto a wall piece.
scene DemonstrationLevel
step 30
walk-to 0 0 16
expect-distance /Player 0|0|16 < 1
walk-to -12 0 0
expect-distance /Player -12|0|0 < 1
face /_LEVEL/Environment/#0
