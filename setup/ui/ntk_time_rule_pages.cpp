/*
 * Reads sheets made of stacked day-by-period blocks and stores a level for each day and period in
 * the model. One loop serves the four pages: it accepts a block's head, finds the day columns and
 * period rows, reads the cells through those positions and steps down to the next block. The page
 * classes decide which heads are legal, which model table takes the levels and how refusals are
 * worded. Heads are checked against names already in the model, so the overall plan must have been
 * transferred before.
 */
#include "setup/ui/ntk_time_rule_pages.h"

#include <QStringList>

#include "common/error2.h"
#include "common/notifier.h"
#include "model/calendar_items.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

namespace ntk_time_rule_pages {
namespace {

// A blocked-times cell: empty 0 (G), "不排" 1 (Y), "!不排" 2 (R), from the normalized text.
bool ParseLevel(const QString &text, TGYR &level) {
  // An unknown text returns false and leaves level untouched.
  if (text.isEmpty())
    level = EType::G;
  else if (text == u"不排"_s)
    level = EType::Y;
  else if (text == u"!不排"_s)
    level = EType::R;
  else
    return false;
  return true;
}

}  // namespace
}  // namespace ntk_time_rule_pages

void TNTKTimeRuleGrid::TFieldBook::Init(int days, int periods) {
  // Runs anew for each block, because the repetition test in CheckPeriodRows takes any row other
  // than -1 as already found in this block.
  关键列 = -1;
  日次列 = TDArray<int>(days);
  for (int &c : 日次列) c = -1;
  节次行 = THArray<int>(periods);
  for (int &r : 节次行) r = -1;
}

bool TNTKTimeRuleGrid::TransferToModel() {
  const TTimaking &t = TNTKO::Current().Timaking;
  QStringList heads;
  bool ignoredEntries = false;
  TSubiaoGuide g;
  while (true) {
    g.Head.clear();
    g.FieldBook.Init(t.Fddnum, t.F一天节数Total);
    // Only the test for an empty head cell looks at the text as written.
    if (Cells(1, g.Start).isEmpty()) break;
    if (!CheckHead(g, heads)) return false;
    // The head must be accepted first, as it names the table being added. A null result does not
    // skip the layout checks below; it only replaces reading the levels with a search for any
    // entry.
    TDArray<THArray<TGYR>> *levels = AddTable(g.Head);
    if (!CheckHeader(g) || !CheckPeriodRows(g)) return false;
    if (levels) {
      if (!ReadLevels(g, *levels)) return false;
    } else {
      ignoredEntries = ignoredEntries || HasEntries(g);
    }
    // With 8 periods a day a block takes 11 rows, so the heads lie at rows 1, 12 and 23.
    g.Start += t.F一天节数Total + 3;
    ++g.Index;
  }
  if (ignoredEntries) NoticeIgnoredEntries();
  return true;
}

bool TNTKTimeRuleGrid::CheckHead(TSubiaoGuide &g, QStringList &heads) {
  const QString head = NormalizedCells(1, g.Start);
  TError2 err;
  // The list covers one run over one page, so a head may appear again on another page but not in a
  // second block here.
  if (!HeadLegal(head))
    err.SetKeynote(HeadMessage(head));
  else if (heads.contains(head))
    err.SetKeynote(u"标识重复:"_s + EchoValue(head));
  if (!err.IsEmpty()) {
    err.Dialog(QString());
    return false;
  }
  heads.append(head);
  g.Head = head;
  return true;
}

bool TNTKTimeRuleGrid::CheckHeader(TSubiaoGuide &g) {
  const TTimaking &t = TNTKO::Current().Timaking;
  const int row = g.Start + 1;
  TError2 err;
  // Missing columns are gathered, so one dialog names them all.
  if (!FindCellAtRow(row, u"节次"_s, g.FieldBook.关键列)) err.AddDetail(u"关键列缺失"_s);
  for (int d = 0; d < t.Fddnum; ++d) {
    const QString &title = t.FDayTitleArray[d];
    if (!FindCellAtRow(row, title, g.FieldBook.日次列[d])) err.AddDetail(u"日次列缺失:"_s + title);
  }
  if (err.IsEmpty()) return true;
  err.Dialog(QString());
  return false;
}

bool TNTKTimeRuleGrid::CheckPeriodRows(TSubiaoGuide &g) {
  const TTimaking &t = TNTKO::Current().Timaking;
  TFieldBook &fb = g.FieldBook;
  TError2 err;
  // The phrase in the key column, not the row's place, decides the period. Reading goes on to the
  // first empty key instead of counting rows, so a row too many shows up as an illegal or repeated
  // period.
  for (int r = g.Start + 2; r <= RowCount(); ++r) {
    const QString key = NormalizedCells(fb.关键列, r);
    if (key.isEmpty()) break;
    int h = -1;
    // The bounds test must come before h is used as an index in the next branch.
    if (!THour::CheckUIString节序(t.F一天节数SArray, key, h) || !fb.节次行.InBounds(h))
      err.SetKeynote(u"节次标识非法:"_s + EchoValue(key));
    else if (fb.节次行[h] != -1)
      err.SetKeynote(u"节次重复:"_s + EchoValue(key));
    if (!err.IsEmpty()) {
      err.Dialog(QString());
      return false;
    }
    fb.节次行[h] = r;
  }
  // Once this passes, every period has a real row. ReadLevels and HasEntries depend on it, since
  // they use the positions without testing for -1.
  for (int h = 0; h < fb.节次行.size(); ++h)
    if (fb.节次行[h] == -1) err.AddDetail(u"某些节次缺失:"_s + THour::IndexToID(t.F一天节数SArray, h));
  if (err.IsEmpty()) return true;
  err.Dialog(QString());
  return false;
}

bool TNTKTimeRuleGrid::ReadLevels(const TSubiaoGuide &g, TDArray<THArray<TGYR>> &levels) const {
  const TFieldBook &fb = g.FieldBook;
  for (int h = 0; h < fb.节次行.size(); ++h) {
    for (int d = 0; d < fb.日次列.size(); ++d) {
      const int col = fb.日次列[d], row = fb.节次行[h];
      TGYR level = EType::G;
      if (!ntk_time_rule_pages::ParseLevel(NormalizedCells(col, row), level)) {
        TError2 err;
        // The message shows the cell as written, although the normalized text was the one judged.
        err.SetKeynote(u"不排标识非法:"_s + EchoValue(Cells(col, row)));
        err.Dialog(QString());
        return false;
      }
      levels.At(d).At(h) = level;
    }
  }
  return true;
}

// Any text counts as an entry here, not just the level marks, because these cells are never
// parsed.
bool TNTKTimeRuleGrid::HasEntries(const TSubiaoGuide &g) const {
  const TFieldBook &fb = g.FieldBook;
  for (int h = 0; h < fb.节次行.size(); ++h)
    for (int d = 0; d < fb.日次列.size(); ++d)
      if (!NormalizedCells(fb.日次列[d], fb.节次行[h]).isEmpty()) return true;
  return false;
}

// ---- pre-arrangement ----

QString TNTKGrid班级指定时间预排课::SheetName() const { return u"指定时间预排课"_s; }

QString TNTKGrid班级指定时间预排课::MissingMessage() { return u"请正确导入“班级指定时间预排课”!"_s; }

bool TNTKGrid班级指定时间预排课::HeadLegal(const QString &head) const {
  return TNTKO::Current().CheckBanX合法(head);
}

QString TNTKGrid班级指定时间预排课::HeadMessage(const QString &head) const {
  return u"班级或班级组标识非法:"_s + EchoValue(head);
}

// With no table to fill, TransferToModel checks the blocks and stores nothing from them.
TDArray<THArray<TGYR>> *TNTKGrid班级指定时间预排课::AddTable(const QString &) { return nullptr; }

void TNTKGrid班级指定时间预排课::NoticeIgnoredEntries() const {
  NotifyInfo(u"提示"_s, u"“指定时间预排课”表中填写的预排课内容不会导入新任务，"
                        u"请在任务创建后通过“班级指定时间预排”设置。"_s);
}

// ---- subject blocked times ----

QString TNTKGrid科目指定时间不排课::SheetName() const { return u"科目指定时间不排课"_s; }

QString TNTKGrid科目指定时间不排课::MissingMessage() { return u"请正确导入“科目指定时间不排课”!"_s; }

bool TNTKGrid科目指定时间不排课::HeadLegal(const QString &head) const {
  return TNTKO::Current().CheckCourseX合法(head);
}

QString TNTKGrid科目指定时间不排课::HeadMessage(const QString &head) const {
  return u"科目(分型)标识非法:"_s + EchoValue(head);
}

TDArray<THArray<TGYR>> *TNTKGrid科目指定时间不排课::AddTable(const QString &head) {
  // The pointer leads into the entry just added. TransferToModel uses it for this block only and
  // fetches a new one for the next.
  return &TNTKO::Current().科目指定时间不排课().Add(head)->DAHArray_GYR;
}

// ---- class blocked times ----

QString TNTKGrid班级指定时间不排课::SheetName() const { return u"班级指定时间不排课"_s; }

QString TNTKGrid班级指定时间不排课::MissingMessage() { return u"请正确导入“班级指定时间不排课”!"_s; }

bool TNTKGrid班级指定时间不排课::HeadLegal(const QString &head) const {
  return TNTKO::Current().CheckBanX合法(head);
}

QString TNTKGrid班级指定时间不排课::HeadMessage(const QString &head) const {
  return u"班级或班级组标识非法:"_s + EchoValue(head);
}

TDArray<THArray<TGYR>> *TNTKGrid班级指定时间不排课::AddTable(const QString &head) {
  return &TNTKO::Current().班级指定时间不排课().Add(head)->DAHArray_GYR;
}

// ---- teacher blocked times ----

QString TNTKGrid教师指定时间不排课::SheetName() const { return u"教师指定时间不排课"_s; }

QString TNTKGrid教师指定时间不排课::MissingMessage() { return u"请正确导入“教师指定时间不排课”!"_s; }

bool TNTKGrid教师指定时间不排课::HeadLegal(const QString &head) const {
  const TNTKO &m = TNTKO::Current();
  if (!m.CheckTeacherX合法(head)) return false;
  // Names that are no campus are settled by the test above. For a campus "东区", the head passes if,
  // say, a custom teacher group is also called "东区", and is refused if nothing else bears that
  // name.
  if (!m.Xiaos.contains(head)) return true;
  // A campus name is legal only where it also names something the task makes a group or
  // a teacher of.
  return head == u"所有教师"_s || head == u"班主任"_s || m.Grades.contains(head) ||
         m.Courses().Contains(head) || m.TeacherGroupsCustom().Contains(head) ||
         m.Teachers().Contains(head);
}

QString TNTKGrid教师指定时间不排课::HeadMessage(const QString &head) const {
  return u"教师或教师组标识非法:"_s + EchoValue(head);
}

TDArray<THArray<TGYR>> *TNTKGrid教师指定时间不排课::AddTable(const QString &head) {
  return &TNTKO::Current().教师指定时间不排课().Add(head)->DAHArray_GYR;
}
