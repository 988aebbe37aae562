// Hour cells: what placing writes into them, their text queries on one-week and
// two-week calendars, the adjustment comparisons, and their registration.
#include <gtest/gtest.h>

#include <vector>

#include "common/cell_content.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/lstz_reports.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace {

using TPairs = std::vector<std::pair<QString, QString>>;

// Keeps the order and any blank entries, so a cell that returns one empty entry stays different
// from a cell that returns none. A null QString equals an empty one, so {QString(), QString()}
// matches either.
TPairs Pairs(const std::vector<TMainSub<QString>> &v) {
  TPairs r;
  for (const auto &e : v) r.emplace_back(e.Main, e.Sub);
  return r;
}

// Returns the first piece of the item's simple pattern that is not yet placed, or nullptr once all
// are placed. The pattern is used unchecked, so the fixture must have one for run length lll.
// Until the returned piece is placed, a second call yields the same piece.
TParket *Piece(const TSmallSchool &s, int ban, const QString &course, int lll = 1) {
  TElem *e = s.Elem(ban, course);
  TPatt *p = e->GetPattSimpleWell(QType::正, lll);
  for (TParket *x : p->FParkets)
    if (!x->GetSettled()) return x;
  return nullptr;
}

// Day and hour are zero-based. The calendar is looked up on each call, so a TFixtureTask and its
// school must already exist.
TDHour *DH(int d, int h) { return CurrentCalen(u"t"_s).ArrayDHours()[d][h]; }

T表详ViewCellContent Layout(const QString &text) {
  T表详ViewCellContent c;
  c.readfromString(text);
  return c;
}

}  // namespace

// Places one lesson and reads it from both sides: the class cell pairs the subject with the
// teacher, the teacher cell pairs it with the class. Day 4, hour 6 is never filled and serves as
// the free cell.
TEST(PlacementCells, OneWeekQueriesGiveOneEntry) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  Piece(s, 0, u"语文"_s)->PutOn(DH(0, 0));
  const TBanDHour *cell = s.Bans[0]->FArrayDHours[0][0];
  EXPECT_EQ(Pairs(cell->GetPicText_()), (TPairs{{u"语文"_s, u"张老师"_s}}));
  // With this layout the brackets are part of the main text, so subject and teacher share Main and
  // Sub stays blank.
  EXPECT_EQ(Pairs(cell->GetPicText_(Layout(u"科(师)"_s))), (TPairs{{u"语文(张老师)"_s, QString()}}));
  EXPECT_EQ(Pairs(cell->GetPicTextSimplest()), (TPairs{{u"语"_s, QString()}}));
  EXPECT_EQ(Pairs(cell->GetVMTextsAAMS()), (TPairs{{u"语文"_s, u"张老师"_s}}));
  QStringList texts;
  EXPECT_TRUE(cell->GetVMTexts城关_简(texts));
  EXPECT_EQ(texts, QStringList{u"语"_s});
  EXPECT_EQ(cell->CalcPicCourses(), std::vector<TCourse *>{s.Course(u"语文"_s)});
  EXPECT_EQ(cell->Get相关Teachers(), std::vector<TTeacher *>{s.Teachers[0]});
  const TTeacherDHour *tc = s.Teachers[0]->FArrayDHours[0][0];
  EXPECT_EQ(Pairs(tc->GetPicText()), (TPairs{{u"语文"_s, u"高一1班"_s}}));
  EXPECT_EQ(Pairs(tc->GetPicTextSimplest()), (TPairs{{u"语"_s, QString()}}));
  EXPECT_EQ(tc->Get相关Bans(), std::vector<TBan *>{s.Bans[0]});
  EXPECT_EQ(tc->GetEleanets().size(), 1u);
  ASSERT_NE(tc->GetTelletLast(), nullptr);
  EXPECT_EQ(tc->GetTelletLast()->Teacher(), s.Teachers[0]);

  const TBanDHour *free = s.Bans[0]->FArrayDHours[4][6];
  // A free cell still gives one blank entry, so a caller can draw it without a special case. The
  // same holds for CalcPicCourses, whose single element is a null course that callers must expect.
  // The related teachers are simply an empty list.
  EXPECT_EQ(Pairs(free->GetPicText_()), (TPairs{{QString(), QString()}}));
  EXPECT_EQ(Pairs(free->GetVMTextsAAMS()), (TPairs{{QString(), QString()}}));
  // The list still holds the text of the lesson cell from above. Getting exactly one blank string
  // back shows that the call replaces the contents and does not append.
  EXPECT_TRUE(free->GetVMTexts城关_简(texts));
  EXPECT_EQ(texts, QStringList{QString()});
  EXPECT_EQ(free->CalcPicCourses(), std::vector<TCourse *>{nullptr});
  EXPECT_TRUE(free->Get相关Teachers().empty());
  EXPECT_EQ(Pairs(s.Teachers[0]->FArrayDHours[4][6]->GetPicText()), (TPairs{{QString(), QString()}}));
}

TEST(PlacementCells, TwoWeekCellsGiveOneEntryWhenTheWeeksAgree) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  Piece(s, 0, u"语文"_s)->PutOn(DH(0, 0));
  s.Alternating->FParkets.front()->PutOn(DH(0, 1));
  const TBanDHour *same = s.Bans[0]->FArrayDHours[0][0];
  EXPECT_TRUE(same->CalcEWA());
  EXPECT_EQ(Pairs(same->GetPicText_()), (TPairs{{u"语文"_s, u"张老师"_s}}));
  EXPECT_EQ(Pairs(same->GetVMTextsAAMS()), (TPairs{{u"语文"_s, u"张老师"_s}}));
  QStringList texts;
  // The short texts are not merged: there is one per week even when the weeks agree, and the
  // return value carries the agreement. Compare the alternating cell below, which returns false
  // with two different texts.
  EXPECT_TRUE(same->GetVMTexts城关_简(texts));
  EXPECT_EQ(texts, (QStringList{u"语"_s, u"语"_s}));

  // The alternating pattern has 音乐 in week 0 and 美术 in week 1, so the entries follow week order.
  // The teacher is the same in both weeks, yet the entries stay apart because the subjects differ.
  const TBanDHour *alt = s.Bans[2]->FArrayDHours[0][1];
  EXPECT_FALSE(alt->CalcEWA());
  EXPECT_EQ(Pairs(alt->GetPicText_()), (TPairs{{u"音乐"_s, u"刘老师"_s}, {u"美术"_s, u"刘老师"_s}}));
  EXPECT_EQ(Pairs(alt->GetVMTextsAAMS()), (TPairs{{u"音乐"_s, u"刘老师"_s}, {u"美术"_s, u"刘老师"_s}}));
  EXPECT_FALSE(alt->GetVMTexts城关_简(texts));
  EXPECT_EQ(texts, (QStringList{u"音"_s, u"美"_s}));
  EXPECT_EQ(alt->CalcPicCourses(), (std::vector<TCourse *>{s.Course(u"音乐"_s), s.Course(u"美术"_s)}));
  // The teacher teaches something different in each week.
  const TTeacherDHour *liu = s.Teachers[4]->FArrayDHours[0][1];
  EXPECT_FALSE(liu->CalcEWA());
  EXPECT_EQ(Pairs(liu->GetVMTextsAAMS()), (TPairs{{u"音乐"_s, u"高一3班"_s}, {u"美术"_s, u"高一3班"_s}}));
  EXPECT_EQ(liu->CalcPicCourses().size(), 2u);
}

TEST(PlacementCells, ALessonInOneWeekOnlyLeavesTheOtherEntryEmpty) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  // A one-week pattern cannot be placed as a piece; its lesson link writes the cells.
  TParket *x = s.Elem(0, u"物理"_s)->GetPattSimpleSided(QType::正, 1, 0)->FParkets.front();
  // The piece keeps ownership of the link; this pointer is only borrowed and must not be deleted.
  TParketElemWHour *link = x->FEleanets.front().get();
  // Indices run week, day, hour: week 0, day 2, hour 3. The checks below read the same day and
  // hour from the class, teacher and venue cells.
  link->PutOn(CurrentCalen(u"t"_s).ArrayWDHours()[0][2][3]);
  const TBanDHour *cell = s.Bans[0]->FArrayDHours[2][3];
  EXPECT_FALSE(cell->CalcEWA());
  // The blank second entry stands for week 1. It must be kept, since a single entry would read as
  // a lesson held in both weeks.
  EXPECT_EQ(Pairs(cell->GetPicText_()), (TPairs{{u"物理"_s, u"王老师"_s}, {QString(), QString()}}));
  EXPECT_EQ(Pairs(cell->GetPicTextSimplest()), (TPairs{{u"物"_s, QString()}, {QString(), QString()}}));
  const TTeacherDHour *wang = s.Teachers[2]->FArrayDHours[2][3];
  EXPECT_EQ(Pairs(wang->GetPicText()), (TPairs{{u"物理"_s, u"高一1班"_s}, {QString(), QString()}}));
  // The venue is used once in week 0 and not in week 1, so its weeks disagree just as those of the
  // class and teacher do.
  EXPECT_EQ(s.Reses[1]->FArrayWDHours[0][2][3]->Calc用数(), 1);
  EXPECT_FALSE(s.Reses[1]->FArrayDHours[2][3]->CalcEWA());
  link->TakeOff();
  // A class week cell holds a single link, which goes back to null, while a teacher week cell
  // holds a list, which becomes empty. Taking off has to undo both.
  EXPECT_EQ(s.Bans[0]->FArrayWDHours[0][2][3]->FEleanet, nullptr);
  EXPECT_TRUE(s.Teachers[2]->FArrayWDHours[0][2][3]->FEleanets.empty());
}

TEST(PlacementCells, CellTextFollowsTheLayout) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  s.Alternating->FParkets.front()->PutOn(DH(1, 1));
  Piece(s, 2, u"语文"_s)->PutOn(DH(1, 2));
  TParketElemWHour *sided = s.Elem(0, u"物理"_s)->GetPattSimpleSided(QType::正, 1, 0)->FParkets.front()->FEleanets.front().get();
  sided->PutOn(CurrentCalen(u"t"_s).ArrayWDHours()[0][1][0]);
  // Index picks a class when Dim is 班 and a teacher when it is 师. D and H are the zero-based day
  // and hour.
  struct TCase {
    TDim Dim;
    int Index, D, H;
    const char16_t *Layout;
    QString Text;
  };
  // A slash in the layout starts a new line, and a bar separates differing weeks within a line. W
  // adds the week name only where the weeks differ: class 2 at (1,1) gives 单周音乐|双周美术, but at
  // (1,2), with 语文 in both weeks, plain 语文. With a lesson in week 0 only, as for class 0 at (1,0),
  // the empty week is left out, bar included.
  const TCase cases[] = {
      {TDim::班, 2, 1, 1, u"W科", u"单周音乐|双周美术"_s},
      {TDim::班, 2, 1, 1, u"科", u"音乐|美术"_s},
      {TDim::班, 2, 1, 1, u"W科/师", u"单周音乐|双周美术\r\n刘老师|刘老师"_s},
      {TDim::班, 2, 1, 2, u"W科/师", u"语文\r\n张老师"_s},
      {TDim::班, 0, 1, 0, u"W科/(师)", u"单周物理\r\n(王老师)"_s},
      {TDim::班, 0, 1, 5, u"W科/师", QString()},  // both weeks free: one entry
      {TDim::班, 0, 1, 5, u"科", QString()},
      {TDim::师, 4, 1, 1, u"W科/班", u"单周音乐|双周美术\r\n高一3班|高一3班"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.Layout).toStdString());
    EXPECT_EQ(Layout(QString::fromUtf16(c.Layout)).CalcCellText(c.Dim, c.Index, c.D, c.H), c.Text);
  }
  // The link was placed directly and not through its piece, so it is also taken off directly
  // before the fixture goes away.
  sided->TakeOff();
}

TEST(PlacementCells, TeachersAndVenuesListEveryLessonOfASlot) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  // 王老师 at two lessons at once; 操场 used by the combined item (2) and class 3 (1).
  Piece(s, 0, u"物理"_s)->PutOn(DH(2, 2));
  // Same teacher, same hour, another class: placing accepts this, because a teacher cell holds a
  // list of lessons where a class cell holds one.
  Piece(s, 2, u"数学"_s)->PutOn(DH(2, 2));
  Piece(s, 0, u"体育"_s)->PutOn(DH(3, 0));
  Piece(s, 2, u"体育"_s)->PutOn(DH(3, 0));
  const TTeacherDHour *wang = s.Teachers[2]->FArrayDHours[2][2];
  EXPECT_EQ(Pairs(wang->GetVMTextsAAMS()), (TPairs{{u"物理,数学"_s, u"高一1班,高一3班"_s}}));
  EXPECT_EQ(Pairs(wang->GetPicText()), (TPairs{{u"物理,数学"_s, u"高一1班,高一3班"_s}}));
  EXPECT_EQ(Pairs(wang->GetPicTextSimplest()), (TPairs{{u"物,数"_s, QString()}}));
  EXPECT_EQ(wang->FTellets.size(), 2u);
  const TTeacherWDHour *wwd = s.Teachers[2]->FArrayWDHours[0][2][2];
  EXPECT_TRUE(wwd->Query空有());
  EXPECT_TRUE(wwd->ContainsElem(s.Elem(2, u"数学"_s)));
  // The match is by item and not by subject. The cell does hold 数学, but that of class 3, so the 数学
  // item of class 1 is not found.
  EXPECT_FALSE(wwd->ContainsElem(s.Elem(0, u"数学"_s)));
  EXPECT_EQ(wwd->Get科班StringArray(), (QStringList{u"物理(高一1班)"_s, u"数学(高一3班)"_s}));

  const TResDHour *field = s.Reses[0]->FArrayDHours[3][0];
  EXPECT_EQ(Pairs(field->GetPicText()), (TPairs{{u"3"_s, u"高一1班,高一2班,高一3班"_s}}));
  EXPECT_EQ(Pairs(field->GetPicTextSimplest()), (TPairs{{u"3"_s, QString()}}));
  const TResWDHour *fwd = s.Reses[0]->FArrayWDHours[0][3][0];
  EXPECT_EQ(fwd->CalcBans().size(), 3u);
  EXPECT_TRUE(fwd->ContainsElem(s.Combined));
  const TTeacherDHour *liu = s.Teachers[4]->FArrayDHours[3][0];
  // The subject is written once although two items meet here, while every class is named.
  // Get科班StringArray below does not merge: the combined item gives one string for each of its two
  // classes.
  EXPECT_EQ(Pairs(liu->GetVMTextsAAMS()), (TPairs{{u"体育"_s, u"高一1班,高一2班,高一3班"_s}}));
  EXPECT_EQ(s.Teachers[4]->FArrayWDHours[0][3][0]->Get科班StringArray(),
            (QStringList{u"体育(高一1班)"_s, u"体育(高一2班)"_s, u"体育(高一3班)"_s}));
  // The combined piece occupies both classes' cells with its own class-period links.
  EXPECT_NE(s.Bans[0]->FArrayDHours[3][0]->FBellet, s.Bans[1]->FArrayDHours[3][0]->FBellet);
  EXPECT_EQ(s.Bans[0]->FArrayDHours[3][0]->FBellet->FParket, s.Bans[1]->FArrayDHours[3][0]->FBellet->FParket);
}

TEST(PlacementCells, AdjustmentComparisonsListRemovedAndAddedLessons) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  // An item with no teacher, placed to cover the text form without brackets: 自习 alone, against
  // 语文(张老师) in the next hour.
  TCourse::TSeedInfo cs;
  cs.name = u"自习"_s;
  TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty();
  seed.Course = new TCourse(cs);
  seed.Bans = {s.Bans[0]};
  TElem *selfStudy = new TElem(seed);
  TPatt::CreateSimpleWell(QType::正, 1, selfStudy)->AddParketAnyOne()->PutOn(DH(4, 0));
  Piece(s, 0, u"语文"_s)->PutOn(DH(4, 1));
  // Two neighbouring hours stand in for the old and new state of one cell. The comparison looks at
  // the lessons and not at the position, so this needs no second timetable.
  const TBanWDHour *a = s.Bans[0]->FArrayWDHours[0][4][0];
  const TBanWDHour *b = s.Bans[0]->FArrayWDHours[0][4][1];
  EXPECT_EQ(a->Get科师StringArray(), QStringList{u"自习"_s});
  EXPECT_EQ(b->Get科师StringArray(), QStringList{u"语文(张老师)"_s});
  EXPECT_TRUE(s.Bans[0]->FArrayWDHours[0][4][2]->Get科师StringArray().isEmpty());
  QStringList onlyPerm, onlyThis;
  // The argument is the side compared against. Lessons found only there go to onlyPerm, and
  // lessons found only in the receiver go to onlyThis.
  EXPECT_TRUE(b->LSTZ_CheckAdjusted(a, onlyPerm, onlyThis));
  EXPECT_EQ(onlyPerm, QStringList{u"自习"_s});
  EXPECT_EQ(onlyThis, QStringList{u"语文(张老师)"_s});
  EXPECT_FALSE(b->LSTZ_CheckAdjusted(b, onlyPerm, onlyThis));

  TLSTZReportBanDH report;
  // The argument is a free cell, so the lesson counts as added. The teacher case below swaps the
  // roles, with the free cell as receiver, and the same lesson counts as removed.
  EXPECT_TRUE(s.Bans[0]->FArrayDHours[4][1]->LSTZ_CheckAdjusted(s.Bans[0]->FArrayDHours[4][2], report));
  EXPECT_FALSE(report.Check课减());
  EXPECT_TRUE(report.Check课加());
  EXPECT_EQ(report.Calc课加ExportText(), u"语文(张老师)"_s);
  TLSTZReportTeacherDH treport;
  EXPECT_TRUE(s.Teachers[0]->FArrayDHours[4][2]->LSTZ_CheckAdjusted(s.Teachers[0]->FArrayDHours[4][1], treport));
  EXPECT_EQ(treport.Calc课减ExportText(), u"语文(高一1班)"_s);
  EXPECT_FALSE(treport.Check课加());
}

TEST(PlacementCells, AdjustmentReportsWriteWeeksOnceWhenTheyAgree) {
  TLSTZReportBanDH r;
  r.WArray_课减.resize(2);
  r.WArray_课加.resize(2);
  r.WArray_课减[0] = QStringList{u"语文(张)"_s, u"数学(李)"_s};
  // Same lessons as week 0 in another order. The weeks still count as equal, and the text is
  // written once, in the order of week 0.
  r.WArray_课减[1] = QStringList{u"数学(李)"_s, u"语文(张)"_s};
  r.WArray_课加[0] = QStringList{u"英语(赵)"_s};
  EXPECT_TRUE(r.Check课减WArraySame());
  EXPECT_EQ(r.Calc课减ExportText(), u"语文(张),数学(李)"_s);
  EXPECT_FALSE(r.Check课加WArraySame());
  // Week 1 of the additions was left empty, so the weeks differ. The bar stays with nothing after
  // it, which shows that the lesson belongs to week 0 only.
  EXPECT_EQ(r.Calc课加ExportText(), u"英语(赵)|"_s);
  EXPECT_TRUE(r.Adjusted());
  TLSTZReportBan ban;
  EXPECT_FALSE(ban.Adjusted());
}

TEST(PlacementCells, CellsClearTheirSlotsWhenDestroyed) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TBan *ban = s.Bans[2];
  TBanDHour *dh = ban->FArrayDHours[4][6];
  TBanWDHour *wd = ban->FArrayWDHours[1][4][6];
  ASSERT_EQ(dh->FWArray_Beanite[1], wd);
  // Deleting a week cell must clear two references to it: the slot in the owner's array and the
  // one in the day-hour cell. Either one left behind would dangle.
  delete wd;
  EXPECT_EQ(ban->FArrayWDHours[1][4][6], nullptr);
  EXPECT_EQ(dh->FWArray_Beanite[1], nullptr);
  // Only its own slot: the other week and the neighbouring cells stay.
  EXPECT_NE(ban->FArrayWDHours[0][4][6], nullptr);
  EXPECT_NE(dh->FWArray_Beanite[0], nullptr);
  EXPECT_NE(ban->FArrayWDHours[1][4][5], nullptr);
  EXPECT_NE(ban->FArrayWDHours[1][3][6], nullptr);
  TTeacherWDHour *twd = s.Teachers[1]->FArrayWDHours[0][4][6];
  TTeacherDHour *tdh = s.Teachers[1]->FArrayDHours[4][6];
  delete twd;
  EXPECT_EQ(s.Teachers[1]->FArrayWDHours[0][4][6], nullptr);
  EXPECT_EQ(tdh->FWArray_Teanite[0], nullptr);
  EXPECT_NE(tdh->FWArray_Teanite[1], nullptr);
  // The week slots of this cell were checked first, because tdh may not be read after this line.
  // From here on the test goes through the teacher's array.
  delete tdh;
  EXPECT_EQ(s.Teachers[1]->FArrayDHours[4][6], nullptr);
  EXPECT_NE(s.Teachers[1]->FArrayDHours[4][5], nullptr);
  TResWDHour *rwd = s.Reses[0]->FArrayWDHours[1][2][3];
  delete rwd;
  EXPECT_EQ(s.Reses[0]->FArrayWDHours[1][2][3], nullptr);
  EXPECT_EQ(s.Reses[0]->FArrayDHours[2][3]->FWArray_Reanite[1], nullptr);
  EXPECT_NE(s.Reses[0]->FArrayDHours[2][3]->FWArray_Reanite[0], nullptr);
}

TEST(PlacementCells, PeriodCellsLinkTheirWeeks) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2, false);
  TInst &inst = task.Inst();
  for (TBan *b : s.Bans)
    for (int h = 0; h < 7; ++h) {
      // A period cell belongs to a class and an hour number, with no day. The loop checks the link
      // both ways: the week cell reached through the period cell is the registered one, and it
      // points back to the same period cell.
      TBanHour *bell = inst.FBans_HArray_Bell.at(b)[h];
      ASSERT_NE(bell, nullptr);
      EXPECT_EQ(bell->FHour->Index, h);
      for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(bell->FWArray_Bean[w], inst.FBans_WAHArray_Bean.at(b)[w][h]);
        EXPECT_EQ(bell->FWArray_Bean[w]->FBell, bell);
      }
    }
  // The no-teacher cells exist and link the same way.
  TTeacherHour *none = inst.FTeachers_HArray_Tell.at(nullptr)[3];
  EXPECT_EQ(none->FTeacher, nullptr);
  EXPECT_EQ(none->FWArray_Tean[1]->FTell, none);
  TResHour *field = inst.FReses_HArray_Rell.at(s.Reses[0])[2];
  EXPECT_EQ(field->FWArray_Rean[0]->FRell, field);
}
