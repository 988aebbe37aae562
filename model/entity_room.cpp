/*
 * Measures the open task's entity lists against the per-section maximum before an edit makes them
 * longer. CheckEntityRoom does the sum and words the refusal for a caller that can show it;
 * RequireEntityRoom runs the same check but drops the text and raises a fault under the caller's
 * routine name.
 */
#include "model/entity_room.h"

#include "common/error2.h"
#include "common/zo_fault.h"
#include "model/entity.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

qsizetype EntityCount(TDocSection Kind) {
  const TInst &t = EntityTask(u"EntityCount"_s);
  switch (Kind) {
    case TDocSection::Xiaos: return qsizetype(t.FXiaos.size());
    case TDocSection::Grades: return qsizetype(t.FGrades.size());
    case TDocSection::Courses: return qsizetype(t.FCourses.size());
    case TDocSection::Teachers: return qsizetype(t.FTeachers.size());
    case TDocSection::TeacherGroups: return qsizetype(t.FTeacherGroups.size());
    case TDocSection::Bans: return qsizetype(t.FBans.size());
    case TDocSection::BanGroups: return qsizetype(t.FBanGroups.size());
    case TDocSection::Reses: return qsizetype(t.FReses.size());
    case TDocSection::Elems: return qsizetype(t.FElems.size());
    default: return 0;
  }
}

bool CheckEntityRoom(TDocSection Kind, qsizetype Added, TError2 &err) {
  const int most = DocSectionMaxItems(Kind);
  const qsizetype now = EntityCount(Kind);
  // A negative maximum means no limit. The bound itself is allowed: with a maximum of 100 and 98
  // present, 2 more pass and 3 are refused.
  if (most < 0 || now + Added <= most) return true;
  err.SetKeynote(u"一个任务最多能保存 %1 个%2，现已有 %3 个，不能再增加 %4 个，请先删除不用的%2！"_s.arg(most)
                     .arg(DocSectionItemNoun(Kind))
                     .arg(now)
                     .arg(Added));
  return false;
}

void RequireEntityRoom(TDocSection Kind, qsizetype Added, const QString &routine) {
  if (TError2 err; !CheckEntityRoom(Kind, Added, err)) ZoRaise(routine);
}
