#pragma once
// The "Patts" section of the task document: one item per pattern worth keeping, with its
// lesson kind, its shape ("def") and its pieces with their locks and start day-periods
// ("Parkets"). The TPatt members that write and read an item are declared in patt.h.

// Registers the "Patts" section and the piece-locking hooks of the locking info.
void RegisterDocSectionPatts();
