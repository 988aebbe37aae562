#pragma once
// The task a zotool command works on: read from a file, made current for the command's
// scope and freed, current, at its end.
#include <QString>
#include <memory>

class TInst;

class TCurrentTask {
public:
  explicit TCurrentTask(std::unique_ptr<TInst> inst);
  ~TCurrentTask();
  TCurrentTask(const TCurrentTask &) = delete;
  TCurrentTask &operator=(const TCurrentTask &) = delete;
  TInst &Inst() { return *FInst; }

private:
  TInst *FPrev;
  std::unique_ptr<TInst> FInst;
};

// Reads the task document of the file and builds the task (with the rules and document
// sections registered); nil and a message naming the file when it cannot.
std::unique_ptr<TInst> LoadTaskFile(const QString &file, QString &error);
