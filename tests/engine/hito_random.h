#pragma once
// Random requirements of every kind the evaluation tree scores, and random placements,
// for the trees' consistency tests on generated schools (fixed seeds).
class TInst;
class TGenRandom;

// Turns on, at random, requirements of every kind the tree scores, and the default rule
// settings.
void AddRandomRequirements(TInst &inst, TGenRandom &rnd);
// Puts every piece on at a random position that takes it, trying a few; the number put on.
int PlaceRandomly(TInst &inst, TGenRandom &rnd);
