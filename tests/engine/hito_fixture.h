#pragma once
// A tiny school for the evaluation tree's tests, built through the model's edit
// operations into the current task: a calendar of one or two weeks with named days and
// optional rest periods, the subjects 语文 数学 英语 (natures 文 and 理 only), the
// teachers 张老师 and 李老师 and the classes 1班 and 2班. Plan items and their pieces
// are added per test, and pieces are put on by hand where a case wants them.
#include <QString>
#include <memory>
#include <vector>

#include "common/day_cell.h"
#include "common/enums.h"
#include "tests/fixtures/school_fixture.h"

class TBan;
class TCourse;
class TElem;
class TParket;
class TRes;
class TTeacher;
class TUcBook;
class THITO;
class THITBan;

struct THitoCalendar {
  int Weeks = 1;
  int Days = 5;
  int M = 0, A = 2, P = 2, N = 0;  // periods of the early, morning, afternoon and evening stages
  std::vector<TDH> Rest;           // rest day-periods
};

class THitoSchool {
public:
  // Builds into the current task, which has no calendar yet.
  explicit THitoSchool(const THitoCalendar &cal = {});
  ~THitoSchool();
  THitoSchool(const THitoSchool &) = delete;
  THitoSchool &operator=(const THitoSchool &) = delete;

  TCourse *语文 = nullptr;
  TCourse *数学 = nullptr;
  TCourse *英语 = nullptr;
  TTeacher *张 = nullptr;
  TTeacher *李 = nullptr;
  TBan *班1 = nullptr;
  TBan *班2 = nullptr;

  // A plan item of kind q with count lessons a week (in every week), doubles of them in
  // runs of two, its pieces made and waiting.
  TElem *AddElem(TCourse *Course, std::vector<TBan *> Bans, std::vector<TTeacher *> Teachers, int count,
                 int doubles = 0, QType q = QType::正, std::vector<std::pair<TRes *, int>> Needs = {});

  // The knowledge book the subjects were made from.
  const TUcBook &Book() const { return *FBook; }

private:
  std::unique_ptr<TUcBook> FBook;
};

// Puts a waiting piece of the item's pattern of kind q and run length lll on at day d,
// period h (of week 0 and, for a both-weeks pattern, every week). Fails the test when
// there is no such piece or it does not fit.
TParket *PutAt(TElem *Elem, int lll, int d, int h, QType q = QType::正);

// A new current task holding the tiny school; Open opens its scheduling scene.
class THitoTask {
public:
  explicit THitoTask(const THitoCalendar &cal = {});
  ~THitoTask();
  THitoSchool &S() { return *FSchool; }
  TInst &Inst() { return FTask.Inst(); }
  // Opens the scene and returns its evaluation tree.
  THITO &Open();
  THITO &Tree();
  THITBan &Ban(const TBan *Ban);

private:
  TFixtureTask FTask;
  std::unique_ptr<THitoSchool> FSchool;
};
