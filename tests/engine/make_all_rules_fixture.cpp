// Writes the task document that scores every rule of the evaluation: a generated school
// of five classes with early, regular and evening periods, every rule part enabled, and
// requirements of every kind laid on it:
//   venues shared by several items, with a capacity of 1 and blocked periods;
//   a subject with a limit of classes at one time;
//   a group of mutually exclusive teachers with marked periods;
//   a pair of subjects that may not stand in adjacent periods;
//   exclusive subject pairs in a class, one by half-day (口) and one by day (日);
//   custom class, teacher and run distributions;
//   progress groups (a teacher's subject taught in step in several classes);
//   per-item block, day upper and day lower limits;
//   two campuses, subjects apart in adjacent periods, a teacher's pre-arrangement and the
//   teacher, class and subject requirements the evaluation's tests lay on a school.
// No piece is placed. usage: make_all_rules_fixture OUT.json. The same program always
// writes the same file.
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/rule_gate.h"
#include "common/rule_setting_part.h"
#include "common/zo_fault.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/tmx.h"
#include "engine/grids/prearr_grid.h"
#include "engine/core_startup.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/rule_settings.h"
#include "model/teacher.h"
#include "tests/engine/hito_random.h"
#include "tools/school_gen/school_gen.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace make_all_rules_fixture {

TRuleGate Gate(EType level, char16_t mode, float want) {
  TRuleGate g = TRuleGate::Create(level, QChar(mode));
  g.NWant = want;
  return g;
}

ordered_json AllRulesSchool() {
  TInstCurrentGuard current(GInst);
  auto inst = std::make_unique<TInst>();
  inst->FCSNEnabled = true;
  TGenSpec spec;
  spec.Classes = 5;
  spec.Teachers = 8;
  spec.Days = 5;
  spec.M = 1, spec.A = 4, spec.P = 3, spec.N = 1;
  spec.Seed = 20;
  GenerateSchool(spec);
  TGenRandom rnd(20);
  const int D = spec.Days, H = spec.M + spec.A + spec.P + spec.N;
  TInst &t = *inst;

  // Venues: two rooms shared by a third of the items, one place each, blocked here and there.
  const std::vector<TRes *> rooms = {TRes::MNT_New(u"多媒体室"_s), TRes::MNT_New(u"机房"_s)};
  for (size_t i = 0; i < t.FElems.size(); ++i)
    if (i % 3 == 0) t.FElems[i]->MNT_场地Add(rooms[i % 2], 1);
  for (TRes *r : t.FReses) {
    for (int k = 0; k < 4; ++k) {
      const int d = rnd.Below(D), h = rnd.Below(H);
      if (!r->RG不排表().CheckDH(d, h)) r->MNT_不排DHSet(d, h, k % 2 ? EType::R : EType::Y);
    }
  }
  // The requirements the evaluation's tests lay on a school: teacher gates, class and
  // subject blocks, pre-arrangements, barred run starts, a subject limit of one class at a
  // time, a first exclusive teacher group, capacities.
  AddRandomRequirements(t, rnd);
  // Progress groups for every main subject: one the classes have equally often as
  // regular lessons (the arrangement refuses others as main subjects).
  for (TCourse *c : t.FCourses) {
    TCoursub *cs = c->FCoursubs.front();
    const bool even = !cs->FElems.empty() && std::all_of(cs->FElems.begin(), cs->FElems.end(), [&](const TElem *e) {
      return e->F课节数[QType::正].Total > 0 && e->F课节数[QType::正].Total == cs->FElems.front()->F课节数[QType::正].Total;
    });
    if (even != cs->FLPE) c->MNT_LPEChange(cs, even);
  }
  // A second group of exclusive teachers at a dozen marked periods.
  TTmx *tmx = TTmx::MNT_New({t.FTeachers[3], t.FTeachers[4], t.FTeachers[5]});
  for (int k = 0; k < 12; ++k) {
    const int d = rnd.Below(D), h = rnd.Below(H);
    if (tmx->RG互斥日节表().GetDH(d, h) == EType::G) tmx->MNT_DHSet(d, h, k % 3 ? EType::Y : EType::R);
  }
  // Two subjects that may not follow each other.
  t.FCourses[1]->MNT_前节排斥科目Add(t.FCourses[0]);
  // Exclusive subject pairs by half-day and by day in the first two classes.
  for (int b = 0; b < 2 && b < static_cast<int>(t.FBans.size()); ++b) {
    TBan *ban = t.FBans[static_cast<size_t>(b)];
    if (ban->FElems.size() < 5) continue;
    TCmx *cmx = nullptr;
    ban->MNT_CourseCmxAdd(ban->FElems[1]->FCourse, ban->FElems[2]->FCourse, 2, EType::R, cmx);
    ban->MNT_CourseCmxAdd(ban->FElems[3]->FCourse, ban->FElems[4]->FCourse, 3, EType::Y, cmx);
  }
  // Subjects that may not stand next to each other in a class.
  if (TBan *ban = t.FBans[2]; ban->FElems.size() >= 4) {
    TCmx *cmx = nullptr;
    ban->MNT_CourseCmxAdd(ban->FElems[1]->FCourse, ban->FElems[3]->FCourse, 1, EType::R, cmx);
  }
  // Two campuses: teachers of classes on both keep to one campus a half-day (first half
  // of the teachers) or a day (the others).
  TXiao *east = TXiao::GetItem(u"东校区"_s, true), *west = TXiao::GetItem(u"西校区"_s, true);
  for (size_t b = 0; b < t.FBans.size(); ++b) t.FBans[b]->MNT_校区Change(b < 3 ? east : west);
  for (size_t i = 0; i < t.FTeachers.size(); ++i)
    t.FTeachers[i]->FRG一天半天不多校 = Gate(EType::R, i < t.FTeachers.size() / 2 ? u'口' : u'日', 0);
  // A teacher's pre-arranged lesson.
  {
    TTeacher *te = t.FTeachers[0];
    const TElem *e = nullptr;
    for (TElem *x : t.FElems)
      if (std::find(x->FTeachers.begin(), x->FTeachers.end(), te) != x->FTeachers.end()) e = x;
    if (e) te->FRG个设预排表->WDHSet(0, 1, spec.M + 1, {}, e->FCourse);
  }
  // Custom distributions: a class's lessons in the first periods, a teacher's in the
  // afternoons, a class's double periods in the mornings.
  TBist *bist = TBist::MNT_Custom_New();
  bist->MNT_Custom_BanAdd(t.FBans[0]);
  bist->MNT_Custom_BanAdd(t.FBans[1]);
  for (int d = 0; d < D; ++d) bist->MNT_Custom_DHChange(TDH::Create(d, spec.M));
  bist->MNT_Custom_RGChange(Gate(EType::Y, u'≤', 2));
  TTist *tist = TTist::MNT_Custom_New();
  tist->MNT_Custom_TeacherAdd(t.FTeachers[0]);
  tist->MNT_Custom_TeacherAdd(t.FTeachers[3]);
  for (int d = 0; d < D; ++d)
    for (int h = spec.M + spec.A; h < spec.M + spec.A + spec.P; ++h) tist->MNT_Custom_DHChange(TDH::Create(d, h));
  tist->MNT_Custom_RGChange(Gate(EType::R, u'≥', 3));
  TBistl *bistl = TBistl::MNT_New(2);
  bistl->MNT_BanAdd(t.FBans[2]);
  for (int d = 0; d < D; ++d)
    for (int h = spec.M; h < spec.M + spec.A; ++h) bistl->MNT_DHChange(TDH::Create(d, h));
  bistl->MNT_RGChange(Gate(EType::Y, u'≥', 1));
  // Per-item gates on blocks and on the lessons of a day.
  for (size_t i = 0; i < t.FElems.size(); ++i) {
    TElem *e = t.FElems[i];
    if (i % 2 == 0) e->FRG一天半天不多堂 = Gate(EType::R, i % 4 == 0 ? u'口' : u'日', 0);
    if (i % 3 == 1) e->FRG一天安排节数上限 = Gate(EType::R, u' ', 1);
    if (i % 3 == 2) e->FRG一天安排节数下限 = Gate(EType::Y, u' ', 2);
  }
  // Every rule part on.
  CreateDefaultRUSettings(t);
  for (auto &[rule, parts] : t.FRUSettings)
    for (TRuleSettingPart &p : parts) p.Enabled = true;
  ordered_json jo = inst->SaveToJosn(false);
  inst.reset();
  return jo;
}

}  // namespace make_all_rules_fixture

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fputs("usage: make_all_rules_fixture OUT.json\n", stderr);
    return 1;
  }
  ZoCoreInitialize();
  try {
    const ordered_json jo = make_all_rules_fixture::AllRulesSchool();
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the file");
    const std::string text = jo.dump(2) + '\n';
    f.write(text.data(), static_cast<qint64>(text.size()));
    return 0;
  } catch (const EZoFault &e) {
    std::fprintf(stderr, "make_all_rules_fixture: %s\n", qPrintable(e.message()));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "make_all_rules_fixture: %s\n", e.what());
  }
  return 1;
}
