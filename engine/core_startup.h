#pragma once
// The program core's one start-up. Every program that works on tasks (the window program,
// the command-line tool, the benchmarks, the tests) runs it once before its first task;
// nothing else makes what it makes: the rule manager with its 43 rule objects and the
// task document's section readers and writers. Later calls do nothing.
void ZoCoreInitialize();
// Whether ZoCoreInitialize has run (and ZoCoreFinalize has not).
bool ZoCoreInitialized();
// Frees what ZoCoreInitialize made; for a program's end.
void ZoCoreFinalize();
