/*
 * Checks the timetable exporter by comparing its sheets with the class and teacher cells of the
 * task they were made from. A task is loaded or generated and made current, TFilled lets the
 * exporter fill a workbook in memory, and the tests read texts, merges, widths and formats from
 * it; a few write the file and open it again. Sheets 0 to 2 are the classes' brief, detailed and
 * individual ones, 3 to 5 the teachers', and 6 and 7 the change records of an adjustment. Writer
 * positions are column first, then row, with rows from 0 and the first used column 1. The exporter
 * works on the current task, so the task guard must come before TFilled.
 */
#include "output/exports.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "model/teacher.h"
#include "platform/xls_reader.h"
#include "platform/xls_writer.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// EXPECT is used because a function that returns a value cannot use ASSERT. A failed load is
// recorded and whatever jo then holds is returned, so later failures may only be consequences of
// this one.
nlohmann::ordered_json FixtureDocument(const char *name) {
  nlohmann::ordered_json jo;
  QString error;
  EXPECT_TRUE(LoadZipJsonFile(QStringLiteral(ZO_TEST_FIXTURES "/") + QString::fromUtf8(name), jo, error))
      << error.toStdString();
  return jo;
}

// A task read from the fixtures, current while the guard lives. With a permanent
// document it is a temporary-adjustment copy of that task.
class TLoadedTask {
public:
  // The factories leave the new task in GInst, which the tests then use directly. For an
  // adjustment, the permanent task is built first and its ownership handed to the second factory.
  explicit TLoadedTask(const char *name, const char *permanent = nullptr) : FPrev(GInst) {
    if (permanent) {
      auto perm = TInst::CreateFromJosn正式(FixtureDocument(permanent), false, u'地', QString(),
                                            QString::fromUtf8(permanent), true);
      FInst = TInst::CreateFromJosn调整(FixtureDocument(name), std::move(perm));
    } else {
      FInst = TInst::CreateFromJosn(FixtureDocument(name));
    }
  }
  explicit TLoadedTask(const nlohmann::ordered_json &doc) : FPrev(GInst), FInst(TInst::CreateFromJosn(doc)) {}
  // The task is made current again before it is freed, so that code running during its destruction
  // sees its own task in GInst. Only then does the earlier task come back.
  ~TLoadedTask() {
    GInst = FInst.get();
    FInst.reset();
    GInst = FPrev;
  }
  TInst &Inst() { return *FInst; }

private:
  // Must stay declared before FInst: members are initialised in declaration order, and GInst has
  // to be saved before a factory replaces it.
  TInst *FPrev;
  std::unique_ptr<TInst> FInst;
};

const TCalen &Calen() { return CurrentCalen(u"test"_s); }

// The filled workbook of the current task, without writing it.
struct TFilled {
  // The sheets are a snapshot taken at construction. Changes to the task have to be made before,
  // or need a second TFilled.
  explicit TFilled(const TExportUser &user = {}) : Exporter(user) { Exporter.FillSheets(); }
  const TXlsWriteSheet &Sheet(int i) const { return Exporter.Book().Sheet(i); }
  TExporter Exporter;
};

// Compares whole ranges, so a merge that merely covers or overlaps r does not count.
bool Merged(const TXlsWriteSheet &s, const TXlsRange &r) {
  const auto &m = s.Merges();
  return std::find(m.begin(), m.end(), r) != m.end();
}

// Relies on keys sorting by row first and column second. The first cell at or after Key(0, row)
// belongs to the row if it comes before the start of the next: for row 10, a cell from Key(0, 10)
// up to but not including Key(0, 11).
bool HasRow(const TXlsWriteSheet &s, int row) {
  const auto it = s.Cells().lower_bound(TXlsWriteSheet::Key(0, row));
  return it != s.Cells().end() && it->first < TXlsWriteSheet::Key(0, row + 1);
}

// A column without a definition gives 0, so that a width check fails instead of dereferencing
// null.
double Width(const TXlsWriteSheet &s, int col) {
  const TXlsColumn *c = s.FindColumn(col);
  return c ? c->Width : 0;
}

// What a class has at a day-period, read from its week-day cells: the subject of the
// lesson of each week.
QStringList ClassSubjects(const TBan *ban, int d, int p, bool simplest) {
  // The list has one entry per week, an empty string where the class has no cell or no lesson, so
  // first() is valid as long as the class has a week.
  QStringList r;
  for (const auto &week : ban->FArrayWDHours) {
    const TElem *e = week[d][p] ? week[d][p]->GetElem() : nullptr;
    r.append(!e ? QString() : simplest ? e->FCourse->SimplestName() : e->FCourse->Name());
  }
  return r;
}

// Installs itself on construction and puts the previous notifier back on destruction, so nested
// instances must end in reverse order.
class TCapturedNotices : public TNotifier {
public:
  TCapturedNotices() : FPrev(SetNotifier(this)) {}
  ~TCapturedNotices() override { SetNotifier(FPrev); }
  void Notify(TNotifyKind kind, const QString &caption, const QString &text) override {
    Kinds.push_back(kind);
    Captions.append(caption);
    Texts.append(text);
  }
  std::vector<TNotifyKind> Kinds;
  QStringList Captions, Texts;

private:
  TNotifier *FPrev;
};

}  // namespace

TEST(Export, OrdinaryTaskMasterSheetsHoldHeadersEntitiesAndWorkingCells) {
  TLoadedTask task("arranged-7x8.jsz");
  const TCalen &c = Calen();
  const int D = c.NUM_D(), N = c.NUM_H();
  ASSERT_EQ(D, 7);
  ASSERT_EQ(N, 8);
  TFilled x;
  EXPECT_EQ(x.Exporter.Book().SheetCount(), 6);
  const QStringList names{u"班级总课表(简)"_s, u"班级总课表(详)"_s, u"各班级分课表"_s,
                          u"教师总课表(简)"_s, u"教师总课表(详)"_s, u"各教师分课表"_s};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(x.Sheet(i).Name(), names[i]);

  struct TMaster {
    int Sheet;
    QString Title;
    double Width;
    int Count;
  };
  // Width is that of a single period column, and Count the number of entities in the fixture: 7
  // classes and 16 teachers. Sheets 2 and 5 have another layout and are tested separately.
  const TMaster masters[] = {{0, u"Zo排课班级总课表(简)"_s, 3, 7},
                             {1, u"Zo排课班级总课表(详)"_s, 7, 7},
                             {3, u"Zo排课教师总课表(简)"_s, 3, 16},
                             {4, u"Zo排课教师总课表(详)"_s, 6, 16}};
  for (const TMaster &m : masters) {
    SCOPED_TRACE(m.Sheet);
    const TXlsWriteSheet &s = x.Sheet(m.Sheet);
    EXPECT_EQ(s.Text(1, 0), m.Title);
    // One name column and D × N period columns: 1 + 7 × 8 = 57, so the title runs from column 1 to
    // column 57.
    EXPECT_TRUE(Merged(s, {1, 0, D * N + 1, 0}));
    // The columns under the merge are checked one by one, because the border round a merged range
    // is drawn from the formats of its single cells.
    for (int col = 1; col <= D * N + 1; ++col) {
      const TXlsFormat *f = s.FindFormat(col, 0);
      ASSERT_NE(f, nullptr) << col;
      EXPECT_TRUE(f->FontName == u"楷体"_s && f->FontSize == 20 && f->Bold && f->Top == TXlsLine::Medium &&
                  f->Bottom == TXlsLine::Thin && f->HAlign == TXlsHAlign::Center && !f->Wrap)
          << col;
    }
    for (int d = 0; d < D; ++d) {
      EXPECT_TRUE(Merged(s, {d * N + 2, 1, d * N + N + 1, 1}));
      EXPECT_EQ(s.Text(d * N + 2, 1), c.ArrayDays()[d]->Title);
      for (int p = 0; p < N; ++p) {
        // Periods run day by day after the name column. With 8 periods, day 2 and period 3 stand
        // in column 2 × 8 + 3 + 2 = 21. Row 1 holds the days, row 2 the periods, and entities
        // start at row 3.
        const int col = d * N + p + 2;
        EXPECT_EQ(s.Text(col, 2), c.ArrayHours()[p]->ID());
        EXPECT_EQ(Width(s, col), m.Width);
        const TXlsFormat *f = s.EffectiveFormat(col, 3);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Wrap && f->HAlign == TXlsHAlign::Center && f->VAlign == TXlsVAlign::Center);
      }
    }
    for (int k = 0; k < m.Count; ++k) {
      EXPECT_EQ(s.Text(1, k + 3), m.Sheet < 3 ? GInst->FBans[k]->Name() : GInst->FTeachers[k]->Name());
      for (int d = 0; d < D; ++d)
        for (int p = 0; p < N; ++p)
          if (!c.ArrayDHours()[d][p]->Work()) {
            // A rest time must have no cell at all, which is stricter than having an empty text.
            EXPECT_EQ(s.Cells().count(TXlsWriteSheet::Key(d * N + p + 2, k + 3)), 0u) << k << d << p;
          }
    }
    // The row after the last entity: 7 classes fill rows 3 to 9, so row 10 must hold nothing.
    EXPECT_FALSE(HasRow(s, m.Count + 3));
  }
  EXPECT_EQ(c.ArrayDays()[6]->Title, u"星期日"_s);
  EXPECT_FALSE(c.ArrayDHours()[6][0]->Work());  // the fixture has a rest time to leave empty

  // Cell texts against the class's own cells.
  for (int k = 0; k < 7; ++k)
    for (int d = 0; d < D; ++d)
      for (int p = 0; p < N; ++p) {
        if (!c.ArrayDHours()[d][p]->Work()) continue;
        const TBan *ban = GInst->FBans[k];
        const int col = d * N + p + 2;
        EXPECT_EQ(x.Sheet(0).Text(col, k + 3), ClassSubjects(ban, d, p, true).first());
        const QString subject = ClassSubjects(ban, d, p, false).first();
        const QString detail = x.Sheet(1).Text(col, k + 3);
        // The detailed text starts with the full subject name, and what follows is set off by a
        // line break. Self-study is left out of the line break check below, as it may have nothing
        // to add.
        EXPECT_EQ(detail.section(u"\r\n"_s, 0, 0), subject);
        if (!subject.isEmpty() && subject != u"自习"_s) {
          EXPECT_TRUE(detail.contains(u"\r\n"_s)) << detail.toStdString();
        }
      }
}

// The brief sheets name the subject of every lesson: by its short name, or by its full
// name where the task uses no short names (a task from elsewhere, or a task file edited
// by hand). Classes and teachers alike; the teachers' subjects come from their own cells.
TEST(Export, BriefSheetsNameEveryLessonWithOrWithoutShortNames) {
  for (const bool shortNames : {true, false}) {
    SCOPED_TRACE(shortNames ? "short names" : "no short names");
    nlohmann::ordered_json doc = FixtureDocument("arranged-7x8.jsz");
    // The switch is changed in the document before loading, so the courses are read with short
    // names already on or off.
    doc["CSNEnabled"] = shortNames;
    TLoadedTask task(doc);
    const auto shown = [shortNames](const TCourse *c) { return shortNames ? c->SimplestName() : c->Name(); };
    // Makes the comparison meaningful: with short names on, each course's short name is present
    // and differs from its full name, so a cell showing the wrong one cannot pass.
    for (const TCourse *c : GInst->FCourses) {
      EXPECT_EQ(c->SimplestName().isEmpty(), !shortNames) << c->Name().toStdString();
      EXPECT_NE(c->SimplestName(), c->Name());
    }
    const TCalen &c = Calen();
    // The expected texts below read week 0 alone, which would be incomplete with more weeks.
    ASSERT_EQ(c.NUM_W(), 1);
    const int N = c.NUM_H();
    TFilled x;
    int classLessons = 0, teacherLessons = 0;
    for (int d = 0; d < c.NUM_D(); ++d)
      for (int p = 0; p < N; ++p) {
        if (!c.ArrayDHours()[d][p]->Work()) continue;
        const int col = d * N + p + 2;
        for (size_t k = 0; k < GInst->FBans.size(); ++k) {
          const TElem *e = GInst->FBans[k]->FArrayWDHours[0][d][p]->GetElem();
          classLessons += e != nullptr;
          EXPECT_EQ(x.Sheet(0).Text(col, static_cast<int>(k) + 3), e ? shown(e->FCourse) : QString()) << k << d << p;
        }
        for (size_t k = 0; k < GInst->FTeachers.size(); ++k) {
          QStringList names;
          // A teacher's cell can show more than one course at the same time; the sheet joins their
          // names with commas.
          for (const TCourse *s : GInst->FTeachers[k]->FArrayWDHours[0][d][p]->CalcPicCourses()) names.append(shown(s));
          teacherLessons += !names.isEmpty();
          EXPECT_EQ(x.Sheet(3).Text(col, static_cast<int>(k) + 3), names.join(u',')) << k << d << p;
        }
      }
    // Guards against passing on an empty timetable, where the comparisons above would match empty
    // text with empty text.
    EXPECT_GT(classLessons, 100);
    EXPECT_GT(teacherLessons, 100);
  }
}

TEST(Export, IndividualSheetsGiveEveryEntityABlockOfNPlusThreeRows) {
  TLoadedTask task("arranged-7x8.jsz");
  const TCalen &c = Calen();
  const int D = 7, N = 8;
  TFilled x;
  struct TSide {
    int Sheet;
    int Count;
    std::function<QString(int)> Name;
  };
  const TSide sides[] = {{2, 7, [](int k) { return GInst->FBans[k]->Name(); }},
                         {5, 16, [](int k) { return GInst->FTeachers[k]->Name(); }}};
  for (const TSide &side : sides) {
    const TXlsWriteSheet &s = x.Sheet(side.Sheet);
    EXPECT_EQ(Width(s, 1), 4);
    EXPECT_TRUE(s.FindColumn(1)->Format->Bold);
    for (int d = 0; d < D; ++d) EXPECT_EQ(Width(s, d + 2), 12);
    for (int k = 0; k < side.Count; ++k) {
      SCOPED_TRACE(side.Name(k).toStdString());
      // A block is a title row, a day row, N period rows and a blank one: 8 + 3 = 11 rows. Index 2
      // therefore starts at row 22, has its days in row 23 and its periods in rows 24 to 31.
      const int b = k * (N + 3);
      EXPECT_TRUE(Merged(s, {1, b, D + 1, b}));
      EXPECT_EQ(s.Text(1, b), side.Name(k) + u"课表"_s);
      const TXlsFormat *title = s.FindFormat(1, b);
      ASSERT_NE(title, nullptr);
      EXPECT_TRUE(title->FontName == u"楷体"_s && title->FontSize == 16 && title->Bold);
      for (int d = 0; d < D; ++d) {
        EXPECT_EQ(s.Text(d + 2, b + 1), c.ArrayDays()[d]->Title);
        EXPECT_TRUE(s.FindFormat(d + 2, b + 1)->Bold);
        for (int p = 0; p < N; ++p)
          if (!c.ArrayDHours()[d][p]->Work()) {
            EXPECT_EQ(s.Cells().count(TXlsWriteSheet::Key(d + 2, b + p + 2)), 0u);
          }
      }
      for (int p = 0; p < N; ++p) EXPECT_EQ(s.Text(1, b + p + 2), c.ArrayHours()[p]->ID());
      // The last row of the block stays blank and separates it from the next title.
      EXPECT_FALSE(HasRow(s, b + N + 2));
    }
  }
  // The class with index 2: rows 22 to 32.
  EXPECT_TRUE(Merged(x.Sheet(2), {1, 22, 8, 22}));
  EXPECT_EQ(x.Sheet(2).Text(1, 31), c.ArrayHours()[7]->ID());
  EXPECT_FALSE(HasRow(x.Sheet(2), 32));
  // Column 2 is the first day and row 24 the first period of this block, hence day 0, period 0 of
  // class 2.
  EXPECT_EQ(x.Sheet(2).Text(2, 24).section(u"\r\n"_s, 0, 0), ClassSubjects(GInst->FBans[2], 0, 0, false).first());
}

TEST(Export, MasterTitleFollowsTheBrandExceptForPartnerEditionAccounts) {
  struct TCase {
    QString UserKind, School, NameEN, NameCH, Title;
  };
  // The ordinary title is the first letter of NameEN, the fixed brand, NameCH and the third
  // argument; "bright" gives b, in the case it was typed. The plain second argument is used when
  // both the kind and the school contain their marker text, wherever it stands, and the names are
  // then ignored. One match is not enough, as the fifth row shows.
  const TCase cases[] = {
      {{}, {}, {}, {}, u"Zo排课班级总课表(简)"_s},
      {u"普通"_s, u"一中"_s, u"bright"_s, u"明亮"_s, u"bZo明亮排课班级总课表(简)"_s},
      {u"OEM"_s, u"Tesmor中学"_s, u"Bright"_s, u"明亮"_s, u"班级总课表(简)"_s},
      {u"xOEMx"_s, u"at Tesmor"_s, {}, {}, u"班级总课表(简)"_s},
      {u"OEM"_s, u"一中"_s, u"B"_s, {}, u"BZo排课班级总课表(简)"_s},
      {u"oem"_s, u"Tesmor"_s, {}, {}, u"Zo排课班级总课表(简)"_s},  // the kind is compared exactly
  };
  for (const TCase &c : cases) {
    TExportUser u;
    u.UserKind = c.UserKind;
    u.School = c.School;
    u.NameEN = c.NameEN;
    u.NameCH = c.NameCH;
    EXPECT_EQ(MasterSheetTitle(u, u"班级总课表(简)"_s, u"排课班级总课表(简)"_s), c.Title);
  }
  TLoadedTask task("arranged-7x8.jsz");
  TExportUser partner;
  partner.UserKind = u"OEM"_s;
  partner.School = u"Tesmor"_s;
  // The same rule seen through the exporter, on the teachers' sheets.
  TFilled x(partner);
  EXPECT_EQ(x.Sheet(3).Text(1, 0), u"教师总课表(简)"_s);
  EXPECT_EQ(x.Sheet(4).Text(1, 0), u"教师总课表(详)"_s);
}

TEST(Export, CellLayoutsComeFromTheAccountOptions) {
  TLoadedTask task("arranged-7x8.jsz");
  TExportUser u;
  // 科, 师 and 班 stand for subject, teacher and class. A slash becomes a line break and brackets are
  // kept, so 班/科 gives the class, a new line and the subject. The W in the last layout adds no
  // text with this fixture.
  u.EXP班表总详 = u"科"_s;
  u.EXP班表分详 = u"科(师)"_s;
  u.EXP师表总详 = u"班/科"_s;
  u.EXP师表分详 = u"W科/(班)"_s;
  TFilled x(u);
  const TBan *ban = GInst->FBans[0];
  const TElem *e = ban->FArrayWDHours[0][0][0]->GetElem();
  // The expected texts are built from the first period of the first class, which has to hold a
  // lesson with exactly one teacher.
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->FTeachers.size(), 1u);
  const QString subject = e->FCourse->Name(), teacher = e->FTeachers[0]->Name();
  EXPECT_EQ(x.Sheet(1).Text(2, 3), subject);
  EXPECT_EQ(x.Sheet(2).Text(2, 2), subject + u"("_s + teacher + u")"_s);
  const int t = e->FTeachers[0]->Index();
  EXPECT_EQ(x.Sheet(4).Text(2, t + 3), ban->Name() + u"\r\n"_s + subject);
  // Individual blocks are 11 rows high with 8 periods, and the first period row is the third in a
  // block: teacher t has it at t × 11 + 2.
  EXPECT_EQ(x.Sheet(5).Text(2, t * 11 + 2), subject + u"\r\n("_s + ban->Name() + u")"_s);

  for (const char *key : {"EXP班表总详", "EXP班表分详", "EXP师表总详", "EXP师表分详"}) {
    TExportUser bad;
    // Blanks one of the four layouts per round; the conditional chain below yields the member
    // itself, so it can be assigned to. The export must then refuse, name that option and create
    // no file.
    const QString k = QString::fromUtf8(key);
    (k == u"EXP班表总详"_s ? bad.EXP班表总详 : k == u"EXP班表分详"_s ? bad.EXP班表分详
                           : k == u"EXP师表总详"_s ? bad.EXP师表总详 : bad.EXP师表分详) = QString();
    QTemporaryDir dir;
    const QString out = dir.filePath(u"o.xls"_s);
    QString reason;
    EXPECT_FALSE(TryExportTimetables(out, bad, reason)) << key;
    EXPECT_TRUE(reason.contains(k)) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
}

TEST(Export, PeriodTimeLabelsAddAColumnAndDrawClassCellsWithTheMasterLayout) {
  TLoadedTask task("arranged-7x8.jsz");
  // Five labels for eight periods: the last three rows of the label column must stay without text.
  GInst->F节次起止时间标签Array = {u"08:00-08:45"_s, u"08:55-09:40"_s, u"10:00-10:45"_s, u"10:55-11:40"_s,
                                   u"14:00-14:45"_s};
  TExportUser u;
  u.EXP班表分详 = u"科"_s;  // not used by this form for classes
  u.EXP师表分详 = u"科"_s;
  TFilled x(u);
  const TCalen &c = Calen();
  const TXlsWriteSheet &s = x.Sheet(2);
  // The block of class index 2, 2 × 11. The label column takes column 2, so the days move to
  // columns 3 to 9 and the title spans nine columns instead of eight.
  const int b = 22;
  EXPECT_TRUE(Merged(s, {1, b, 9, b}));
  EXPECT_EQ(Width(s, 2), 8);
  EXPECT_EQ(s.FindColumn(2)->Format->FontSize, 7);
  for (int p = 0; p < 8; ++p)
    EXPECT_EQ(s.Text(2, b + p + 2), p < 5 ? GInst->F节次起止时间标签Array[p] : QString()) << p;
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(s.Text(d + 3, b + 1), c.ArrayDays()[d]->Title);
    EXPECT_EQ(Width(s, d + 3), 12);
  }
  const TBan *ban = GInst->FBans[2];
  for (int d = 0; d < 7; ++d)
    for (int p = 0; p < 8; ++p) {
      if (!c.ArrayDHours()[d][p]->Work()) continue;
      const TElem *e = ban->FArrayWDHours[0][d][p]->GetElem();
      // Main texts, the line break even when no teacher follows, then the teachers.
      const QString want = e ? e->FCourse->Name() + u"\r\n"_s + e->CalcStringOfTeacherNames() : u"\r\n"_s;
      EXPECT_EQ(s.Text(d + 3, b + p + 2), want) << d << "," << p;
    }
  // Teachers keep their own layout and move one column too.
  const TTeacher *t = GInst->FTeachers[0];
  const int tb = 0;
  EXPECT_EQ(x.Sheet(5).Text(2, tb + 2), u"08:00-08:45"_s);
  for (int p = 0; p < 8; ++p) {
    const auto texts = t->FArrayDHours[1][p]->GetPicTextSimplest();
    // Column 4 is day 1 with the label column in place. The check is limited to whether there is
    // text where the teacher is occupied; the wording is not compared.
    const bool busy = t->FArrayDHours[1][p]->FWArray_Teanite[0]->Query空有();
    EXPECT_EQ(x.Sheet(5).Text(4, tb + p + 2).isEmpty(), !busy) << p << texts.size();
  }

  // More labels than periods: the extra ones are not written.
  for (int i = 0; i < 5; ++i) GInst->F节次起止时间标签Array.append(u"晚"_s + QString::number(i));
  TFilled more(u);
  // Ten labels now meet eight periods. Index 7 is the third added one, 晚2, and stands in the last
  // period row, 22 + 9 = 31; row 32 has to remain the blank separator.
  EXPECT_EQ(more.Sheet(2).Text(2, b + 9), u"晚2"_s);
  EXPECT_FALSE(HasRow(more.Sheet(2), b + 10));
}

TEST(Export, TemporaryAdjustmentAddsChangeRecordsWithThickOutlines) {
  // The second name is the permanent task that the adjusted one is compared with.
  TLoadedTask task("adjusted-7x8.jsz", "arranged-7x8.jsz");
  ASSERT_TRUE(GInst->IsLSTZ());
  TFilled x;
  ASSERT_EQ(x.Exporter.Book().SheetCount(), 8);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(x.Sheet(i).Name().endsWith(u"(调整后)"_s)) << i;
  EXPECT_EQ(x.Sheet(0).Name(), u"班级总课表(简)(调整后)"_s);
  EXPECT_EQ(x.Sheet(6).Name(), u"班级调课记录"_s);
  EXPECT_EQ(x.Sheet(7).Name(), u"教师调课记录"_s);

  // Nobody's teacher changed: the teacher sheet holds its column formats only.
  const TXlsWriteSheet &t = x.Sheet(7);
  EXPECT_TRUE(t.Cells().empty());
  EXPECT_EQ(Width(t, 1), 20);
  EXPECT_EQ(Width(t, 2), 40);
  EXPECT_TRUE(t.FindColumn(3)->Format->Wrap);

  // Two self-study lessons of the second class and one of the fifth were taken off.
  const TXlsWriteSheet &s = x.Sheet(6);
  struct TBlock {
    int Row, Ban, Changes;
  };
  // A block has a title, a heading, one row per change and a blank row. Two changes make 5 rows,
  // so the next block starts at row 5; its single change is in row 7 and row 8 is empty.
  for (const TBlock &bl : {TBlock{0, 1, 2}, TBlock{5, 4, 1}}) {
    const int r = bl.Row, m = bl.Changes;
    EXPECT_TRUE(Merged(s, {1, r, 3, r}));
    EXPECT_EQ(s.Text(1, r), GInst->FBans[bl.Ban]->Name() + u"调课记录"_s);
    EXPECT_EQ(s.FindFormat(1, r)->FontSize, 16);
    EXPECT_EQ(s.Text(2, r + 1), u"原上课(调整前)"_s);
    EXPECT_TRUE(s.FindFormat(3, r + 1)->Bold);
    for (int j = 0; j < m; ++j) {
      EXPECT_TRUE(s.Text(1, r + 2 + j).endsWith(u"晚课"_s)) << s.Text(1, r + 2 + j).toStdString();
      // Column 2 is the state before the adjustment and column 3 the one after it, which is empty
      // because the lesson was taken off and nothing took its place.
      EXPECT_EQ(s.Text(2, r + 2 + j), u"自习"_s);
      EXPECT_EQ(s.Text(3, r + 2 + j), QString());
    }
    // The thick outline goes round the heading and the change rows and leaves the title outside:
    // left edge on column 1, right edge on column 3, top on the heading, bottom on the last
    // change.
    for (int row = r + 1; row <= r + 1 + m; ++row) {
      EXPECT_EQ(s.FindFormat(1, row)->Left, TXlsLine::Thick);
      EXPECT_EQ(s.FindFormat(3, row)->Right, TXlsLine::Thick);
    }
    for (int col = 1; col <= 3; ++col) {
      EXPECT_EQ(s.FindFormat(col, r + 1)->Top, TXlsLine::Thick);
      EXPECT_EQ(s.FindFormat(col, r + 1 + m)->Bottom, TXlsLine::Thick);
    }
    EXPECT_FALSE(HasRow(s, r + 2 + m));
  }
  EXPECT_FALSE(HasRow(s, 8));
}

TEST(Export, MovedLessonShowsInTheClassAndTeacherChangeRecords) {
  // Both tasks come from the same document, so they start out equal and the move below is the only
  // difference to be recorded.
  TLoadedTask task("arranged-7x8.jsz", "arranged-7x8.jsz");
  // Move class 0's first lesson with a teacher to a free position of its own.
  TParket *moved = nullptr;
  TDHour *from = nullptr, *to = nullptr;
  for (TParket *p : GInst->FSettledParkets) {
    // Wants a lesson of a single period, held by class 0 alone, whose first teacher entry is not
    // null, so that one class and one teacher are affected.
    if (p->GetNOH() != 1 || p->GetBans() != std::vector<TBan *>{GInst->FBans[0]} || !p->GetTeachers()[0]) continue;
    // Remembered before TakeOff, since it is the position the lesson is about to give up.
    from = p->FPostime;
    p->TakeOff();
    for (TPosite *posite : p->FPatt->FPigure->GetPosites()) {
      TError2 err;
      // The old position is skipped because returning there would leave no change to record. The
      // others are tested with the lesson already off the timetable, so it cannot stand in its own
      // way.
      if (posite->FPostime == from || !p->CheckPutOn(posite, err)) continue;
      p->PutOn(posite);
      to = posite->FPostime;
      break;
    }
    moved = p;
    break;
  }
  // Fails here if no suitable lesson was found or it had nowhere else to go; the code below
  // dereferences both pointers.
  ASSERT_TRUE(moved && to);
  const TTeacher *teacher = moved->GetTeachers()[0];
  // Read from the class's cell at the new position, which also requires that PutOn has entered the
  // lesson there.
  const QString subject = moved->GetBans()[0]->FArrayWDHours[0][to->Day->Index][to->Hour->Index]->GetElem()->FCourse->Name();
  TFilled x;
  const QString fromTitle = from->Day->Title + from->Hour->IDRich();
  const QString toTitle = to->Day->Title + to->Hour->IDRich();
  const TXlsWriteSheet &s = x.Sheet(7);
  EXPECT_EQ(s.Text(1, 0), teacher->Name() + u"调课记录"_s);
  // Day-periods in day-major order.
  const bool fromFirst = std::pair{from->Day->Index, from->Hour->Index} < std::pair{to->Day->Index, to->Hour->Index};
  const int fromRow = fromFirst ? 2 : 3, toRow = fromFirst ? 3 : 2;
  EXPECT_EQ(s.Text(1, fromRow), fromTitle);
  EXPECT_EQ(s.Text(2, fromRow), subject + u"("_s + GInst->FBans[0]->Name() + u")"_s);
  // The old position shows the lesson before and nothing after; the new one shows it in the column
  // for after. Teacher records add the class in brackets, class records the teacher.
  EXPECT_EQ(s.Text(3, fromRow), QString());
  EXPECT_EQ(s.Text(1, toRow), toTitle);
  EXPECT_EQ(s.Text(3, toRow), subject + u"("_s + GInst->FBans[0]->Name() + u")"_s);
  EXPECT_EQ(x.Sheet(6).Text(1, 0), GInst->FBans[0]->Name() + u"调课记录"_s);
  EXPECT_EQ(x.Sheet(6).Text(2, fromRow), subject + u"("_s + teacher->Name() + u")"_s);
}

TEST(Export, TaskWithoutEntitiesGivesHeadersOnly) {
  TFixtureTask task;
  // 4 + 4 periods on 3 days make 24 period columns, and the name column brings the last to 25. Day
  // 2 covers columns 2 × 8 + 2 = 18 to 25.
  school_gen::BuildCalendar(school_gen::TGenCycle{0, 3, 0}, 0, 4, 4, 0);  // a provisional cycle of 3 days
  school_gen::BuildNilCells();
  TFilled x;
  for (int i : {0, 1, 3, 4}) {
    const TXlsWriteSheet &s = x.Sheet(i);
    EXPECT_TRUE(Merged(s, {1, 0, 25, 0}));
    EXPECT_TRUE(Merged(s, {18, 1, 25, 1}));  // day 2
    EXPECT_TRUE(HasRow(s, 2));
    // Row 3 would hold the first entity. The individual sheets consist of entity blocks alone, so
    // they have no cells whatever.
    EXPECT_FALSE(HasRow(s, 3));
  }
  EXPECT_TRUE(x.Sheet(2).Cells().empty());
  EXPECT_TRUE(x.Sheet(5).Cells().empty());
}

TEST(Export, SheetsBeyondExcel97LimitsAreRefusedBeforeAnythingIsWritten) {
  struct TCase {
    int Days, Morning, Afternoon, Teachers;
    bool Ok;
    const char *Says;
  };
  // Columns count from 0 and the unused column 0 is included, which gives days × periods + 2: 127
  // × 2 + 2 = 256, 85 × 3 + 2 = 257 and 31 × 16 + 2 = 498. Rows are teachers × (periods + 3) less
  // the last blank one: 637 × 103 - 1 = 65610, above the 65536 that the format allows.
  const TCase cases[] = {
      {127, 1, 1, 1, true, ""},         // 256 columns: the most a sheet has
      {85, 2, 1, 1, false, "257列"},    // one more
      {31, 8, 8, 1, false, "498列"},    // a 31-day cycle of 16 periods
      {1, 50, 50, 637, false, "65610行"},  // 637 blocks of 103 rows
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Says);
    TFixtureTask task;
    school_gen::BuildCalendar(school_gen::TGenCycle{0, c.Days, 0}, 0, c.Morning, c.Afternoon, 0);  // provisional, c.Days days
    school_gen::BuildNilCells();
    for (int i = 0; i < c.Teachers; ++i) TTeacher::MNT_New(u"教师"_s + QString::number(i + 1));
    QTemporaryDir dir;
    const QString out = dir.filePath(u"old.xls"_s);
    {
      // The inner scope closes the file, so that its old content is on disk before the export
      // starts.
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("older workbook");
    }
    QString reason;
    EXPECT_EQ(TryExportTimetables(out, TExportUser{}, reason), c.Ok) << reason.toStdString();
    if (c.Ok) {
      EXPECT_TRUE(TXlsWorkbook::Open(out).Ok());
    } else {
      EXPECT_TRUE(reason.contains(QString::fromUtf8(c.Says))) << reason.toStdString();
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // A refused export must leave the existing workbook exactly as it was.
      EXPECT_EQ(f.readAll(), "older workbook");
    }
    // Whether the export succeeds or not, nothing but the target may remain in the folder, such as
    // a half-written helper file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"old.xls"_s});
  }
}

TEST(Export, EntryRoutineShowsWhyItFailed) {
  TLoadedTask task("arranged-7x8.jsz");
  TCapturedNotices notices;
  QTemporaryDir dir;
  // The folder "missing" does not exist, so writing fails. The user must get one error notice that
  // gives the path.
  EXPECT_FALSE(ExportTimetables(nullptr, dir.filePath(u"missing/o.xls"_s), TExportUser{}));
  ASSERT_EQ(notices.Texts.size(), 1);
  EXPECT_EQ(notices.Kinds[0], TNotifyKind::Error);
  EXPECT_EQ(notices.Captions[0], u"错误"_s);
  EXPECT_TRUE(notices.Texts[0].startsWith(u"导出结果失败："_s)) << notices.Texts[0].toStdString();
  EXPECT_TRUE(notices.Texts[0].contains(u"missing/o.xls"_s)) << notices.Texts[0].toStdString();

  const QString out = dir.filePath(u"o.xls"_s);
  EXPECT_TRUE(ExportTimetables(nullptr, out, TExportUser{}));
  // Still the one notice from the failed attempt: a successful export shows none.
  EXPECT_EQ(notices.Texts.size(), 1);
  const TXlsOpenResult r = TXlsWorkbook::Open(out);
  ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
  EXPECT_EQ(r.Book->Sheets().size(), 6u);
  // The reader spreads the merged title: its text stands over every column.
  EXPECT_EQ(r.Book->Sheets()[2].Text(23, 9), GInst->FBans[2]->Name() + u"课表"_s);
}

TEST(Export, TwoWeekCellsJoinTheWeeksShortTexts) {
  TFixtureTask task;
  // Switched on before the sheets are filled, since the brief cells then show the short names
  // expected below.
  task.Inst().FCSNEnabled = true;
  const TSmallSchool school = BuildSmallSchool(2);
  ASSERT_TRUE(school.Alternating);
  const TParket *piece = school.Alternating->FParkets.front();
  // The piece must have a place in the timetable, because its position gives the column to look
  // at.
  ASSERT_TRUE(piece->GetSettled());
  const int N = Calen().NUM_H();
  const int col = piece->FPostime->Day->Index * N + piece->FPostime->Hour->Index + 2;
  TFilled x;
  // The two weeks hold different subjects at this position, and the brief cell shows both, in week
  // order, with a bar between them. The class has index 2, hence row 2 + 3.
  EXPECT_EQ(x.Sheet(0).Text(col, 2 + 3), u"音|美"_s);                      // class 3
  EXPECT_EQ(x.Sheet(3).Text(col, school.Teachers[4]->Index() + 3), u"音|美"_s);  // 刘老师
  // A cell free in both weeks is empty, not "|".
  for (int d = 0; d < Calen().NUM_D(); ++d)
    for (int p = 0; p < N; ++p) EXPECT_NE(x.Sheet(0).Text(d * N + p + 2, 5), u"|"_s);
}
