/*
 * Builds a tiny school in the current task and gives tests the means to fill it, open its scene
 * and reach its evaluation tree. The constructor of THitoSchool lays down the calendar first, then
 * the nil cells and the knowledge book, and last the subjects, teachers and classes. AddElem
 * creates a plan item with waiting pieces, and PutAt later takes one of those pieces and places
 * it. THitoTask joins a task with such a school; its tree can be asked for only after Open.
 */
#include "tests/engine/hito_fixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/timaking.h"
#include "common/uc_books.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tools/school_gen/school_gen.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace hito_fixture {

std::unique_ptr<TUcBook> Book() {
  const ordered_json chr = {{"Uc", "general"}, {"Importance", "1"}, {"Subdivide", false},
                            {"LPE", false},    {"文", "1"},         {"理", "1"},
                            {"体", ""},        {"趣", ""},          {"GH1", false},
                            {"GH2", false},    {"HLC", nullptr}};
  // The second record is a copy of the first with only Uc changed, so a field added to the first
  // reaches both.
  ordered_json unknown = chr;
  unknown["Uc"] = "unknown";
  ordered_json discs = ordered_json::array();
  for (const char *n : {"语文", "数学", "英语"}) {
    const QString name = QString::fromUtf8(n);
    discs.push_back({{"SensitiveStr", n}, {"Func", "Equal"}, {"SimplestName", name.left(1).toStdString()},
                     {"Uc", "general"}});
  }
  return TUcBook::CreateFromJosn({{"Name", "小学校"}, {"CHARs", {chr, unknown}}, {"DISCs", discs}});
}

void BuildCalendar(const THitoCalendar &cal) {
  const char16_t *names[] = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期日"};
  std::vector<QString> ids, titles;
  for (int d = 0; d < cal.Days; ++d) {
    ids.push_back(QString::number(d + 1));
    // The name table has seven entries, so the test on d keeps the index inside it; an eighth day
    // is titled 第8天.
    titles.push_back(d < 7 ? QString::fromUtf16(names[d]) : u"第%1天"_s.arg(d + 1));
  }
  // Any week count other than 2 gives a one-week calendar.
  TTimaking t = TTimaking::Create(cal.Weeks == 2 ? 2 : 1, cal.Days, ids, titles);
  t.Decide一天节数MAPN(cal.M, cal.A, cal.P, cal.N);
  // Each text holds one '0' per day, so five days give 00000.
  t.DecideDAP正补表By补课日次(QString(cal.Days, u'0'), QString(cal.Days, u'0'));
  t.Decide大间({});
  TArrayEx<TDH> rest;
  for (TDH dh : cal.Rest) rest.Append(dh);
  t.DecideDH作息表By公休时间(rest);
  t.Decide好节次({});
  t.Decide最好节次({});
  new TCalen(t);
}

}  // namespace hito_fixture

THitoSchool::THitoSchool(const THitoCalendar &cal) {
  hito_fixture::BuildCalendar(cal);
  school_gen::BuildNilCells();
  FBook = hito_fixture::Book();
  语文 = TCourse::MNT_New(u"语文"_s, *FBook);
  数学 = TCourse::MNT_New(u"数学"_s, *FBook);
  英语 = TCourse::MNT_New(u"英语"_s, *FBook);
  张 = TTeacher::MNT_New(u"张老师"_s);
  李 = TTeacher::MNT_New(u"李老师"_s);
  班1 = TBan::MNT_New(u"1班"_s);
  班2 = TBan::MNT_New(u"2班"_s);
}

THitoSchool::~THitoSchool() = default;

TElem *THitoSchool::AddElem(TCourse *Course, std::vector<TBan *> Bans, std::vector<TTeacher *> Teachers, int count,
                            int doubles, QType q, std::vector<std::pair<TRes *, int>> Needs) {
  const int nw = CurrentCalen(u"THitoSchool.AddElem"_s).NUM_W();
  // A two-week calendar gets the same number in both weeks: 4 lessons become {4, 4}, and {4} when
  // there is one week.
  auto weekly = [nw](int n) { return nw == 2 ? TWTASInt::Create(2, {n, n}) : TWTASInt::Create(1, {n}); };
  TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
  s.Course = Course;
  s.Coursub = Course->FCoursubs.front();
  s.Bans = std::move(Bans);
  s.Teachers = std::move(Teachers);
  for (const auto &n : Needs) s.ResNeedsAdd(n.first, n.second);
  s.课节数[q] = weekly(count);
  // The second index is the run length, so this asks for runs of two; with no doubles the entry is
  // left alone.
  if (doubles > 0) s.课多节连数[q][2] = weekly(doubles);
  // The default is computed from the seed itself, so it comes after the subject, classes, teachers
  // and counts are filled in.
  s.RG一天半天不多堂 = s.CalcRG一天半天不多堂Default();
  TElem *e = new TElem(s);
  school_gen::AddPiecesForCounts(e);
  return e;
}

// Failures are recorded without stopping the test and give nullptr, so a caller that uses the
// result must expect null. The fit is checked before PutOn, which leaves a piece that does not fit
// waiting.
TParket *PutAt(TElem *Elem, int lll, int d, int h, QType q) {
  TPatt *patt = Elem->GetPattSimpleWell(q, lll);
  if (!patt || patt->FWaitingParkets.empty()) {
    ADD_FAILURE() << "no waiting piece of run length " << lll;
    return nullptr;
  }
  TParket *p = patt->FWaitingParkets.back();
  TError2 err;
  TDHour *dh = TDHour::GetItem(d, h);
  if (!p->CheckPutOn(dh, err)) {
    ADD_FAILURE() << "the piece does not fit at D" << d << "H" << h << ": " << err.Text().toStdString();
    return nullptr;
  }
  p->PutOn(dh);
  return p;
}

// FTask is declared before FSchool, so the task exists when the school is built into it and
// outlives the school on destruction. Swapping the two members would break both.
THitoTask::THitoTask(const THitoCalendar &cal) : FSchool(std::make_unique<THitoSchool>(cal)) {}

THitoTask::~THitoTask() = default;

THITO &THitoTask::Open() {
  Inst().战阵开场();
  return Tree();
}

// Throws when the scene has not been opened, or was closed again, instead of dereferencing a null
// tree.
THITO &THitoTask::Tree() {
  if (!Inst().FHITObj) throw std::runtime_error("the scene is not open");
  return *Inst().FHITObj;
}

THITBan &THitoTask::Ban(const TBan *Ban) {
  THITBan *b = Tree().HITBans.Get(Ban);
  if (!b) throw std::runtime_error("no class station");
  return *b;
}
