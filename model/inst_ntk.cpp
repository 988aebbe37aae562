// A new task from the new-task wizard's model: settings, calendar, entities, plan items
// and their patterns with waiting pieces.
#include "common/rule_manager.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/rule_settings.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

namespace {

// Every row of each wizard class's lesson plan, per lesson kind and run length, becomes a
// pattern of the class's plan items with that many waiting pieces. The task's classes
// are in the wizard's order.
void CreatePattsNTK(TInst &t, const TNTKO &NTKO) {
  const QString routine = u"TInst.CreateNTK"_s;
  const int nw = t.FCalen->NUM_W();
  if (NTKO.Bans().Count() != static_cast<int>(t.FBans.size())) ZoRaise(routine);
  for (size_t i = 0; i < t.FBans.size(); ++i) {
    TBan *ban = t.FBans[i];
    const TNTKBan *nb = NTKO.Bans().Items(static_cast<int>(i));
    if (nb->Name != ban->Name()) ZoRaise(routine);
    for (QType q : AllQTypes)
      for (int l = 1; l <= 4; ++l)
        for (const TNTK课型计划Pair &row : nb->Get课型计划Array(q, l)) {
          if (row.first.size() != nw || row.second < 0) ZoRaise(routine);
          TWArray<TCourse *> courses;
          courses.resize(nw);
          for (int w = 0; w < nw; ++w) {
            const QString &name = row.first[w];
            if (name.isEmpty()) continue;
            courses[w] = t.FNames_Course.value(name, nullptr);
            if (!courses[w]) ZoRaise(routine);
          }
          TPatt *patt = TPatt::CreateNTK(ban, courses, l, q);
          for (int k = 0; k < row.second; ++k) patt->AddParketAnyOne();
        }
  }
}

}  // namespace

std::unique_ptr<TInst> TInst::CreateNTK(QChar _存储位置, const TNTKO &NTKO,
                                        bool userNewInstStoraged,
                                        const TSchoolKindAbouts &userSchoolKindAbouts) {
  // A task that could not be saved and opened again is never made.
  if (QString why; !NTKO.CheckWritable(why)) ZoRaise(u"TInst.CreateNTK: "_s + why);
  // Names one of the builders below would find taken are refused before any is made.
  if (TError2 err; !NTKO.CheckSharedNames(err)) ZoRaise(err.Text());
  return Build([&](TInst &t) {
    t.FInstAge = 1;
    t.F存储位置 = _存储位置;
    t.FStoraged = userNewInstStoraged;
    t.FCSNEnabled = true;
    t.FLiving = true;

    t.FSchoolKind = NTKO.SchoolKind;
    t.F班维权重 = NTKO.班维权重;
    t.F师维权重 = NTKO.师维权重;
    t.F资维权重 = NTKO.资维权重;

    const TSchoolKindAbout &about = userSchoolKindAbouts[t.FSchoolKind];
    t.FQECSetting[QType::补] = about.补QECSetting;
    t.FQECSetting[QType::早] = about.早QECSetting;
    t.FQECSetting[QType::晚] = about.晚QECSetting;
    t.F常规节连模式 = NTKO.常规节连模式;

    CreateDefaultRUSettings(t);

    new TCalen(NTKO.Timaking);  // registers itself as the task's calendar
    t.GetArray周期影响波单元();

    // Each builder finds by name what the earlier ones made.
    TXiao::CreateItemsNTK();
    TGrade::CreateItemsNTK();
    TCourse::CreateItemsNTK();
    TCourse::Loads统设不排表NTK();
    TTeacher::ConstructTellEleans(nullptr);
    TTeacher::CreateItemsNTK();
    TTeacher::Loads个设不排表NTK();
    TCoursub::CreateItemsNTK();
    TCoursub::Loads分设不排表NTK();
    TTeacherGroup::CreateItemsNTK();
    TTeacherGroup::Loads组设不排表NTK();
    TBan::CreateItemsNTK();
    TBan::Loads个设预排表NTK();
    TBan::Loads个设不排表NTK();
    TBanGroup::CreateItemsNTK();
    TBanGroup::Loads组设预排表NTK();
    TBanGroup::Loads组设不排表NTK();
    TRes::ConstructRellEleans(nullptr);
    TElem::CreateItemsNTK();

    CreatePattsNTK(t, NTKO);
  });
}
