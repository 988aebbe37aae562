#pragma once
// The lock that keeps a second copy of the program from starting: an advisory lock on a
// file named after the program in the user's private runtime folder. The system lets it
// go when the holding process ends in any way (a crash or a kill included), so a stale
// lock never blocks a start. The lock file is opened close-on-exec: a program that
// replaces itself with a new image hands the lock back first.
#include <QString>

class TInstanceLock {
public:
  // Tries to take the lock called name (a file name; characters outside letters, digits,
  // '.', '-' and '_' are replaced) in folder, by default the user's runtime folder.
  // Held() tells whether it was taken; Error() says why not when it could not even be
  // tried (the folder cannot be made, the file not opened).
  explicit TInstanceLock(const QString &name, const QString &folder = {});
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock &) = delete;
  TInstanceLock &operator=(const TInstanceLock &) = delete;

  bool Held() const { return FFd >= 0; }
  const QString &Error() const { return FError; }
  const QString &FileName() const { return FFileName; }

private:
  int FFd = -1;
  QString FFileName;
  QString FError;
};
