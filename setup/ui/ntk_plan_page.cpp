/*
 * Turns the overall-plan sheet into the wizard model's subjects, classes, lesson counts and
 * teachers. The two header rows are read first and leave the column numbers in a field book. The
 * class names from row 3 down are then added to the model, and a second pass over the same rows
 * fills in each class through that field book. Checks over the whole plan follow, and only after
 * them are the subjects subdivided. Each step builds on the one before, and the first refusal
 * shows a message and ends the transfer.
 */
#include "setup/ui/ntk_plan_page.h"

#include <algorithm>

#include "common/enum_helpers.h"
#include "common/error2.h"
#include "common/notifier.h"
#include "common/text_split.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/grade.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

namespace ntk_plan_page {
namespace {

// The field of a class column title ("班级", "年级", "校区", "班主任"); nullptr for a
// subject title.
int *ClassColumn(TNTKGrid总体规划::TFieldBook &fb, const QString &title) {
  if (title == u"班级"_s) return &fb.班级;
  if (title == u"年级"_s) return &fb.年级;
  if (title == u"校区"_s) return &fb.校区;
  if (title == u"班主任"_s) return &fb.班主任;
  return nullptr;
}

// The text inside the first pair of round brackets is the simplest name; the text before
// and after the brackets, joined, is the subject's name.
void SplitCourseTitle(const QString &title, QString &name, QString &simplest) {
  // A title without an opening bracket, or without a closing one after it, is taken whole as the
  // name. In "数学(数)A" the brackets lie at 2 and 4, which gives the name "数学A" and the simplest
  // name "数".
  const qsizetype open = title.indexOf(u'(');
  const qsizetype close = open < 0 ? -1 : title.indexOf(u')', open + 1);
  if (close < 0) {
    name = title;
    simplest.clear();
    return;
  }
  name = title.left(open) + title.mid(close + 1);
  simplest = title.mid(open + 1, close - open - 1);
}

// The digits are tested first because toInt alone would also take a sign or surrounding spaces.
// toInt then still refuses a number too large for int.
bool IsWholeNumber(const QString &text, int &n) {
  if (text.isEmpty()) return false;
  for (QChar ch : text)
    if (ch < u'0' || ch > u'9') return false;
  bool ok = false;
  n = text.toInt(&ok);
  return ok;
}

// A weekly count cell of subject S and kind q: one number per week of the cycle, or one
// for both weeks of an odd/even cycle. False with the message to show.
bool ReadCountCell(const TNTKO &m, const QString &cell, const QString &S, QType q,
                   std::vector<int> &counts, QString &msg) {
  const int W = m.Timaking.F周数;
  const QString kind = QTypeHelper::ToUOS(q);
  // An empty cell counts as 0. In a two-week cycle a single number stands for both weeks, so "3"
  // becomes "3|3", while "3|2" stays as written.
  QString text = cell.isEmpty() ? u"0"_s : cell;
  if (W == 2 && !text.contains(u'|')) text = text + u"|"_s + text;
  if (W == 1 && text.contains(u'|')) {
    msg = u"请在本窗口下方正确设置排课周期模式为\"区分单双周\",否则表格中填写课时数时不能含有竖线！"_s;
    return false;
  }
  QStringList parts;
  SplitByChar(text, u'|', parts);
  counts.clear();
  // The number of parts must equal the weeks of the cycle: with W at 2, "3|2|1" has three parts
  // and is refused before any of them is parsed.
  bool ok = parts.size() == W;
  for (const QString &p : parts) {
    int n = 0;
    if (!ok || !IsWholeNumber(p, n)) {
      ok = false;
      break;
    }
    counts.push_back(n);
  }
  if (!ok) {
    msg = S + u"一周节数(\""_s + kind + u"\")填写不正确!"_s;
    return false;
  }
  // The weeks are not summed, since the limit below is that of a single week: "5|7" gives a most
  // of 7, not 12.
  bool some = false;
  int most = 0;
  for (int n : counts) {
    some = some || n != 0;
    most = std::max(most, n);
  }
  // Zeros pass before the calendar is consulted, so a sheet may keep a column for a kind that is
  // switched off or has no working day, as long as it asks for no lessons.
  if (!some) return true;
  if (!m.Timaking.FQArray_Checked[q]) {
    msg = u"请在本窗口下方正确设置"_s + kind + u"节数,否则表格中各科目列的"_s + kind +
          u"课时数只能填写为0!"_s;
    return false;
  }
  // Lessons of a kind whose every day is a rest day could never be placed, and the
  // regular consecutive-lesson modes spread lessons over those working days.
  if (m.Timaking.FQArray_WorkDayCount[q] == 0) {
    msg = kind + u"都在公休时间,请在本窗口下方正确设置公休时间,否则表格中各科目列的"_s + kind +
          u"课时数只能填写为0!"_s;
    return false;
  }
  // A week cannot hold more lessons of a kind than it has periods of that kind; a
  // mistyped huge count would otherwise become as many lesson pieces.
  const int periods = m.Timaking.F一周节数QArray[q];
  if (most > periods) {
    msg = S + u"一周节数(\""_s + kind + u"\")超过了一周的"_s + kind + u"节数"_s +
          QString::number(periods) + u"!"_s;
    return false;
  }
  return true;
}

}  // namespace
}  // namespace ntk_plan_page

TNTKGrid总体规划::TFieldBookCourse TNTKGrid总体规划::TFieldBookCourse::Create() { return {}; }

// True once the subject has a count column for at least one lesson kind; a teacher column alone is
// not enough.
bool TNTKGrid总体规划::TFieldBookCourse::Check一周节数() const {
  for (QType q : AllQTypes)
    if (一周节数[q] != -1) return true;
  return false;
}

void TNTKGrid总体规划::TFieldBook::Clear() {
  班级 = 年级 = 校区 = 班主任 = -1;
  Courses.clear();
}

QString TNTKGrid总体规划::MissingMessage() { return u"请正确导入“总体规划”!"_s; }

QString TNTKGrid总体规划::PageTitle() const { return u"总体规划"_s; }

bool TNTKGrid总体规划::TransferToModel() {
  TNTKO &m = TNTKO::Current();
  if (!CheckHeaderRow1(m) || !CheckHeaderRow2(m) || !CheckClassNames(m) || !CheckClassRows(m))
    return false;
  if (!CheckAllOrNone(m, true) || !CheckAllOrNone(m, false)) return false;

  // From here on the checks need all class rows in the model. Each gathers every offender before
  // it shows one message, unlike the row checks, which stop at the first.
  QStringList idle;
  for (const TNTKCourse *c : m.Courses())
    if (!c->CheckBans()) idle.append(c->Name);
  if (!CheckListed(u"请正确填写以下科目一周节数："_s, idle)) return false;

  QStringList named;
  for (const TNTKTeacher *t : m.Teachers())
    if (t->Check与科目重名()) named.append(t->Name);
  if (!CheckListed(u"以下教师名称与科目重名,请予修正："_s, named)) return false;

  // The row pass takes a head teacher's name without looking for the teacher, who may first appear
  // in a lower row. Only now can the name be compared with the complete list.
  QStringList heads;
  for (const TNTKBan *b : m.Bans())
    if (!b->Zhuren.isEmpty() && !m.Teachers().Contains(b->Zhuren))
      heads.append(b->Name + u" "_s + b->Zhuren);
  if (!CheckListed(u"请正确填写以下班主任任课信息："_s, heads)) return false;

  // The kind of subdivision is chosen for the whole model, which works because CheckAllOrNone has
  // let through only plans where all classes have a grade or none has.
  for (TNTKCourse *c : m.Courses()) {
    if (m.Graded())
      c->DecideCoursubs_Graded();
    else
      c->DecideCoursubs_NoGrade();
  }
  return true;
}

bool TNTKGrid总体规划::CheckHeaderRow1(TNTKO &m) {
  // Positions from an earlier run must go first, or the repetition tests below would report them
  // as duplicates. The table then ends at the first empty cell of row 1, so columns to the right
  // of a gap are not read.
  FFieldBook.Clear();
  F表头列数 = 0;
  while (F表头列数 < ColCount() && !NormalizedCells(F表头列数 + 1, 1).isEmpty()) ++F表头列数;

  TError2 err;
  for (int i = 1; i <= F表头列数 && err.IsEmpty(); ++i) {
    const QString title = NormalizedCells(i, 1);
    // The pointer leads into the field book itself, so the same lookup serves to test for a
    // repeated column and to record the new one.
    if (int *column = ntk_plan_page::ClassColumn(FFieldBook, title)) {
      if (*column != -1)
        err.SetKeynote(EchoValue(title) + u"列重复！"_s);
      else
        *column = i;
      continue;
    }
    QString name, simplest, reason;
    ntk_plan_page::SplitCourseTitle(title, name, simplest);
    if (!TCourse::UISCheck_Name(name, reason)) {
      err.SetKeynote(u"科目名称非法:"_s + EchoValue(name) + u"——"_s + reason);
    } else if (!m.Courses().Contains(name)) {
      // A subject spans several columns with the same title; only the first one adds it, and the
      // simplest name comes from there. The model and the field book must grow together, because
      // later steps use a subject's Index() as its position in FFieldBook.Courses.
      m.Courses().Add(name, simplest);
      FFieldBook.Courses.push_back(TFieldBookCourse::Create());
    }
  }
  if (err.IsEmpty()) {
    if (FFieldBook.班级 == -1)
      err.SetKeynote(u"班级列缺失！"_s);
    else if (m.Courses().Count() == 0)
      err.SetKeynote(u"科目缺失！"_s);
  }
  if (err.IsEmpty()) return true;
  err.Dialog(QString());
  return false;
}

bool TNTKGrid总体规划::CheckHeaderRow2(TNTKO &m) {
  TCellMsg cm = TCellMsg::Create(this);
  for (int i = 1; i <= F表头列数 && cm.IsEmpty(); ++i) {
    const QString title = NormalizedCells(i, 1);
    const QString below = NormalizedCells(i, 2);
    if (ntk_plan_page::ClassColumn(FFieldBook, title)) {
      if (below != title) {
        cm.SetMsg(u"第"_s + QString::number(i) + u"列的列头第1、2行需要都填写\""_s + title +
                  u"\"字样！(可以在EXCEL中将上下两单元格作\"合并单元格\"处理)"_s);
        cm.SetColRow(i, 2);
      }
      continue;
    }
    QString name, simplest;
    ntk_plan_page::SplitCourseTitle(title, name, simplest);
    TFieldBookCourse &fb = FFieldBook.Courses[static_cast<size_t>(m.Courses().Get(name)->Index())];
    QType q{};
    // A single character naming a lesson kind selects that kind's count column, and "教师" selects
    // the teacher column. Any other text leaves the pointer null and is refused below as illegal
    // or empty.
    int *column = below.size() == 1 && QTypeHelper::TryCHCHARTo(below[0], q) ? &fb.一周节数[q]
                  : below == u"教师"_s                                        ? &fb.教师
                                                                              : nullptr;
    // Only a field still at -1 may be filled. If a subject has "教师" under column 5 and again under
    // column 8, the field already holds 5 and column 8 is refused as a repetition.
    if (column && *column == -1) {
      *column = i;
      continue;
    }
    if (column)
      cm.SetMsg(u"列重复\""_s + title + below + u"\"————请检查科目是否重复！"_s);
    else if (!below.isEmpty())
      cm.SetMsg(u"表头单元格填写非法:第2行第"_s + QString::number(i) + u"列"_s);
    else
      cm.SetMsg(u"表头单元格不得为空:第2行第"_s + QString::number(i) + u"列"_s);
    cm.SetColRow(i, 2);
  }
  // This can be judged only when all columns have been assigned, as a subject's count column may
  // be its last one.
  if (cm.IsEmpty()) {
    for (const TNTKCourse *c : m.Courses()) {
      if (!FFieldBook.Courses[static_cast<size_t>(c->Index())].Check一周节数()) {
        cm.SetMsg(u"科目\""_s + c->Name + u"\"的课时节数没有正确填写！"_s);
        break;
      }
    }
  }
  if (cm.IsEmpty()) return true;
  cm.doAlert();
  return false;
}

bool TNTKGrid总体规划::CheckClassNames(TNTKO &m) {
  const int col = FFieldBook.班级;
  TError2 err;
  // Rows 1 and 2 are the header. The list ends at the first empty name, so classes lie without
  // gaps and their row can be computed from their index; skipping empty rows here would break
  // CheckClassRows.
  for (int r = 3; r <= RowCount(); ++r) {
    const QString name = NormalizedCells(col, r);
    if (name.isEmpty()) break;
    QString reason;
    if (m.Bans().Contains(name))
      err.SetKeynote(u"班级名称重复:"_s + EchoValue(name));
    else if (!TBan::UISCheck_Name(name, reason))
      err.SetKeynote(u"班级名称非法:"_s + EchoValue(name) + u"——"_s + reason);
    if (!err.IsEmpty()) {
      FocusCell(col, r);
      break;
    }
    m.Bans().Add(name);
  }
  if (err.IsEmpty() && m.Bans().Count() == 0) err.SetKeynote(u"班级过少!"_s);
  if (err.IsEmpty()) return true;
  err.Dialog(QString());
  return false;
}

bool TNTKGrid总体规划::CheckClassRows(TNTKO &m) {
  for (int k = 0; k < m.Bans().Count(); ++k) {
    // Reverses the reading order of CheckClassNames: class 0 is at row 3, class 4 at row 7. The
    // classes must therefore not be reordered before this pass.
    const int r = k + 3;
    TNTKBan *ban = m.Bans().Items(k);
    TError2 err;
    int col = -1;
    QString reason;
    // The assignment inside each condition leaves col at the column under test, for the error
    // branch below to focus. The later conditions test err first, so after an error they no longer
    // overwrite col. An absent column is skipped, and an empty cell sets nothing.
    if ((col = FFieldBook.年级) != -1) {
      const QString t = NormalizedCells(col, r);
      if (!t.isEmpty() && !TGrade::UISCheck_Name(t))
        err.SetKeynote(u"\"年级\"填写不正确!"_s);
      else if (!t.isEmpty())
        ban->DecideGrade(t);
    }
    if (err.IsEmpty() && (col = FFieldBook.校区) != -1) {
      const QString t = NormalizedCells(col, r);
      if (!t.isEmpty() && !TXiao::UISCheck_Name(t))
        err.SetKeynote(u"\"校区\"填写不正确!"_s);
      else if (!t.isEmpty())
        ban->DecideXiao(t);
    }
    if (err.IsEmpty() && (col = FFieldBook.班主任) != -1) {
      const QString t = NormalizedCells(col, r);
      if (!t.isEmpty() && !TTeacher::UISCheck_Name(t, reason))
        err.SetKeynote(u"\"班主任\"填写不正确:"_s + EchoValue(t) + u"——"_s + reason);
      else if (!t.isEmpty())
        ban->DecideZhuren(t);
    }
    if (!err.IsEmpty()) {
      FocusCell(col, r);
      err.Dialog(QString());
      return false;
    }
    for (TNTKCourse *course : m.Courses()) {
      const TFieldBookCourse &fb = FFieldBook.Courses[static_cast<size_t>(course->Index())];
      TNTKBCAbout &cell = ban->BcAbout(*course);
      for (QType q : AllQTypes) {
        // A kind without a column is set to zero explicitly, so every kind of the cell is decided
        // before its teachers are looked at.
        if (fb.一周节数[q] == -1) {
          cell.Decide一周节数Zero(q);
          continue;
        }
        std::vector<int> counts;
        QString msg;
        if (!ntk_plan_page::ReadCountCell(m, NormalizedCells(fb.一周节数[q], r), course->Name, q, counts, msg)) {
          FocusCell(FFieldBook.班级, r);
          err.SetKeynote(msg);
          err.Dialog(QString());
          return false;
        }
        cell.Decide一周节数(q, counts);
      }
      // Must follow the loop over the kinds, because CheckTeacherCell asks the cell whether it has
      // any lessons.
      if (fb.教师 != -1 && !CheckTeacherCell(cell, fb.教师, r)) return false;
    }
  }
  return true;
}

bool TNTKGrid总体规划::CheckTeacherCell(TNTKBCAbout &cell, int col, int row) {
  const QString text = NormalizedCells(col, row);
  // A missing teacher is accepted even where the subject has lessons; the reverse, a teacher
  // without lessons, is refused below.
  if (text.isEmpty()) return true;
  TCellMsg cm = TCellMsg::Create(this);
  QStringList names;
  if (!cell.Check有课()) {
    cm.SetMsg(u"科目\""_s + cell.Course->Name + u"\"的课时节数为零,此时不应当设定任课教师!"_s);
  } else {
    SplitByChar(text, u',', names);
    for (qsizetype i = 0; i < names.size() && cm.IsEmpty(); ++i) {
      QString reason;
      bool repeated = false;
      // Each name is compared with those before it, ignoring case, so "T1,t1" is a repetition.
      for (qsizetype j = 0; j < i && !repeated; ++j)
        repeated = names[j].compare(names[i], Qt::CaseInsensitive) == 0;
      if (repeated)
        cm.SetMsg(u"教师名称重复:"_s + EchoValue(text));
      else if (!TTeacher::UISCheck_Name(names[i], reason))
        cm.SetMsg(u"教师名称非法:"_s + EchoValue(text) + u"——"_s + reason);
    }
  }
  if (cm.IsEmpty()) {
    // The names are handed over together once all have passed, so a refused cell sets no teacher
    // at all.
    cell.Decide教师(names);
    return true;
  }
  cm.SetColRow(col, row);
  cm.doAlert();
  return false;
}

bool TNTKGrid总体规划::CheckAllOrNone(const TNTKO &m, bool grade) {
  int given = 0;
  for (const TNTKBan *b : m.Bans())
    if (!(grade ? b->Grade : b->Xiao).isEmpty()) ++given;
  // With 10 classes, 0 or 10 filled cells pass and 4 are refused. No column at all gives 0 and
  // passes too.
  if (given == 0 || given == m.Bans().Count()) return true;
  NotifyInfo(u"错误"_s, grade ? u"请正确填写各班所属年级!"_s : u"请正确填写各班所属校区!"_s);
  return false;
}

// An empty list shows nothing and lets the transfer go on; otherwise a single dialog puts all
// items under the headline.
bool TNTKGrid总体规划::CheckListed(const QString &headline, const QStringList &items) {
  if (items.isEmpty()) return true;
  TError2 err;
  err.SetKeynote(headline);
  for (const QString &item : items) err.AddDetail(item);
  err.Dialog(QString());
  return false;
}
