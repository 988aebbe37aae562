/*
 * Keeps one replaceable reader for the whole program and forwards each count request to it.
 */
#include "common/calendar_arrays.h"

namespace {
TCalCountReader GCalCountReader = nullptr;
}

void SetCalCountReader(TCalCountReader reader) noexcept { GCalCountReader = reader; }

int ReadCalCount(TCalCount c) {
  if (!GCalCountReader) ZoRaise(QStringLiteral("CreateArray"));
  return GCalCountReader(c);
}
