// The main() of the test programs of the program core: the core's own start-up, as every
// program runs it, then the tests. Fixtures make no global of their own.
#include <gtest/gtest.h>

#include "engine/core_startup.h"

int main(int argc, char **argv) {
  ZoCoreInitialize();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
