#pragma once
// Expects f to raise the internal fault whose message is the routine's name.
#include <QString>
#include <gtest/gtest.h>

#include "common/zo_fault.h"

template <class F>
void ExpectFault(F &&f, const QString &message) {
  try {
    f();
    ADD_FAILURE() << "no fault raised, expected " << message.toStdString();
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), message);
  }
}
