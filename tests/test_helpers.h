#pragma once
// Helpers that every test program shares.
#include <QString>
#include <memory>

#include "common/zo_fault.h"

// The message of the EZoFault that f raises; empty when it raises none.
template <class F>
QString FaultOf(F &&f) {
  try {
    f();
  } catch (const EZoFault &e) {
    return e.message();
  }
  return QString();
}

// A rule object of class R with its declarations asked, as the rule manager makes it.
template <class R>
std::unique_ptr<R> Made() {
  auto r = std::make_unique<R>();
  r->Create();
  return r;
}

