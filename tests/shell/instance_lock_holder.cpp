// instance_lock_holder NAME FOLDER: takes the single-instance lock as a running program
// would, prints "held" and keeps it until standard input closes or the process is killed.
#include <QString>
#include <cstdio>

#include "platform/single_instance.h"

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  TInstanceLock lock(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  if (!lock.Held()) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
