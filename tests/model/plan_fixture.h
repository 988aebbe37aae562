#pragma once
// Small helpers of the plan item, lesson count and scene table tests: a fault's message,
// a new subject with its subdivision and teacher group, a plan item of counts.
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

using namespace Qt::StringLiterals;

#include "common/zo_fault.h"
#include "engine/placement/patt.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "tests/test_helpers.h"

// A subject with one subdivision (main subject when lpe) and its teacher group.
inline TCourse *NewSubject(const QString &name, bool lpe = false) {
  TCourse::TSeedInfo cs;
  cs.name = name;
  auto *c = new TCourse(cs);
  TTeacherGroup::CreateOfGKCourse(QString(), c);
  TCoursub::TSeedInfo sub;
  sub.Course = c;
  sub.Importance.Set中();
  sub.LPE = lpe;
  new TCoursub(sub);
  return c;
}

// A plan item of regular lessons per week (one value for every week) with runs of 2.
inline TElem *NewItem(TCourse *course, std::vector<TBan *> bans, std::vector<TTeacher *> teachers,
                      std::vector<int> regular, int doubles = 0) {
  TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
  const int nw = s.课节数[QType::正].Seprs.size();
  s.Course = course;
  s.Coursub = course->FCoursubs.front();
  s.Bans = std::move(bans);
  s.Teachers = std::move(teachers);
  s.课节数[QType::正] = TWTASInt::Create(nw, regular);
  s.课多节连数[QType::正][2] = TWTASInt::Create(nw, {doubles});
  return new TElem(s);
}

// Frees the item after its pieces and patterns, the way the plan edits delete one.
inline void DeleteItem(TElem *e) {
  for (QType q : AllQTypes)
    for (TPatt *p : std::vector<TPatt *>(e->FPatts[q])) {
      TError2 err;
      while (!p->FParkets.empty())
        if (!p->RemoveParketAnyOne(err)) ZoRaise(u"DeleteItem"_s);
      TPatt::Free(p);
    }
  delete e;
}

// The current task's document read into a new task, as saving and opening it does; that
// task's document is returned. Raises what the reader refuses; the task stays current.
inline nlohmann::ordered_json Reopened() {
  const nlohmann::ordered_json doc = GInst->SaveToJosn(false);
  TInstCurrentGuard keep(GInst);
  std::unique_ptr<TInst> back = TInst::CreateFromJosn(doc);
  nlohmann::ordered_json r = back->SaveToJosn(false);
  GInst = back.get();  // freed while current, as its items expect
  back.reset();
  return r;
}
