/*
 * Builds a small school in the current task and puts its lessons on the timetable. BuildSchool
 * comes first and returns the lists that the tests index into; AddElem then adds plan items, and
 * pieces come from AddElem itself or from AddPiece. PlaceAt and PlaceAll put those pieces on
 * positions, and both ask the model's CheckPutOn and the local TeachersFreeAt before they change
 * anything. Everything works on GInst, so a task has to be current before the first call.
 */
#include "tests/output/stats_fixture.h"

#include <nlohmann/json.hpp>

#include "common/uc_books.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tools/school_gen/school_gen.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace stats_fixture {

namespace {

std::unique_ptr<TUcBook> StatsBook() {
  const ordered_json chr = {{"Uc", "general"}, {"Importance", "1"}, {"Subdivide", false},
                            {"LPE", false},    {"文", "1"},         {"理", "1"},
                            {"体", ""},        {"趣", ""},          {"GH1", false},
                            {"GH2", false},    {"HLC", nullptr}};
  ordered_json unknown = chr;
  unknown["Uc"] = "unknown";
  ordered_json discs = ordered_json::array();
  for (const char *n : {"语文", "数学", "英语", "音乐"}) {
    const QString name = QString::fromUtf8(n);
    // A subject is matched by its whole name and shortened to its first character, so 数学 becomes
    // 数.
    discs.push_back({{"SensitiveStr", n}, {"Func", "Equal"}, {"SimplestName", name.left(1).toStdString()},
                     {"Uc", "general"}});
  }
  return TUcBook::CreateFromJosn({{"Name", "统计学校"}, {"CHARs", {chr, unknown}}, {"DISCs", discs}});
}

bool TeachersFreeAt(const TParket *p, const TPosite *posite) {
  const int d = posite->FPostime->Day->Index;
  const int h0 = posite->FPostime->Hour->Index;
  for (const auto &link : p->FEleanets)
    for (const TTeacher *t : link->FElem->FTeachers) {
      // The position gives the first period and each lesson adds its own offset: a lesson with
      // offset 1 in a piece starting at period 3 is looked up at period 4, in the lesson's own
      // week.
      const TTeacherWDHour *cell = t->FArrayWDHours[EleanW(link->FElean)][d][h0 + EleanH(link->FElean)];
      // A missing cell counts as busy, so no lesson is put where the teacher has no cell.
      if (!cell || cell->Query空有()) return false;
    }
  return true;
}

}  // namespace

TSchool BuildSchool(int Weeks, const std::vector<QString> &TeacherNames) {
  GInst->FCSNEnabled = true;
  // Five days of 1 + 4 + 3 + 2 = 10 periods: 0 is the early one, 1 to 4 morning, 5 to 7 afternoon,
  // 8 and 9 evening.
  school_gen::BuildCalendar(Weeks, 5, 1, 4, 3, 2);
  school_gen::BuildNilCells();
  TSchool s;
  std::unique_ptr<TUcBook> book = StatsBook();
  for (const char16_t *n : {u"语文", u"数学", u"英语", u"音乐"})
    s.Courses.push_back(TCourse::MNT_New(QString::fromUtf16(n), *book));
  s.Grades = {new TGrade(u"高一"_s), new TGrade(u"高二"_s)};
  const int grades[3] = {0, 1, 0};
  for (int b = 0; b < 3; ++b) {
    TBan *ban = TBan::MNT_New(QString::fromUtf16(b == 0 ? u"高一1班" : b == 1 ? u"高二1班" : u"高一2班"));
    ban->MNT_年级Change(s.Grades[static_cast<size_t>(grades[b])]);
    s.Bans.push_back(ban);
  }
  for (const QString &n : TeacherNames) s.Teachers.push_back(TTeacher::MNT_New(n));
  return s;
}

TElem *TSchool::AddElem(TCourse *Course, const std::vector<TBan *> &ElemBans, const std::vector<TTeacher *> &ElemTeachers,
                        const std::vector<TLessons> &Lessons, bool Pieces) {
  TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty();
  seed.Course = Course;
  seed.Coursub = Course->FCoursubs.front();
  seed.Bans = ElemBans;
  seed.Teachers = ElemTeachers;
  // The length of PerWeek is taken as the number of weeks. A second entry with the same Q replaces
  // the first.
  for (const TLessons &l : Lessons) seed.课节数[l.Q] = TWTASInt::Create(static_cast<int>(l.PerWeek.size()), l.PerWeek);
  // Calculated from the seed itself, so it stays after the fields above are filled.
  seed.RG一天半天不多堂 = seed.CalcRG一天半天不多堂Default();
  auto *e = new TElem(seed);
  if (Pieces) school_gen::AddPiecesForCounts(e);
  return e;
}

TParket *TSchool::AddPiece(TBan *Ban, TCourse *Week0, TCourse *Week1) {
  // The list has two entries whatever the calendar, so this is for schools built with two weeks.
  TWArray<TCourse *> courses;
  courses.resize(2);
  courses[0] = Week0;
  courses[1] = Week1;
  return TPatt::CreateNTK(Ban, courses, 1, QType::正)->AddParketAnyOne();
}

bool PlaceAt(TParket *Piece, int d, int h) {
  for (TPosite *posite : Piece->FPatt->FPigure->GetPosites()) {
    if (posite->FPostime->Day->Index != d || posite->FPostime->Hour->Index != h) continue;
    TError2 err;
    // Both checks come before PutOn, so a refused piece stays as it was. No other position is
    // tried.
    if (!Piece->CheckPutOn(posite, err) || !TeachersFreeAt(Piece, posite)) return false;
    Piece->PutOn(posite);
    return true;
  }
  return false;
}

// Goes through the pieces once and never moves one again, so an early piece can take the place a
// later one needs. The result counts only pieces placed by this call.
int PlaceAll() {
  int placed = 0;
  for (TParket *p : GInst->FParkets) {
    if (p->GetSettled() || !p->FPatt->FPigure) continue;
    for (TPosite *posite : p->FPatt->FPigure->GetPosites()) {
      TError2 err;
      if (!p->CheckPutOn(posite, err) || !TeachersFreeAt(p, posite)) continue;
      p->PutOn(posite);
      ++placed;
      break;
    }
  }
  return placed;
}

}  // namespace stats_fixture
