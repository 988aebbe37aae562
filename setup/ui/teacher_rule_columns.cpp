// The rule columns of the teachers editor: the gate behind each column, its menu and the
// steps its items run, on the current teacher or on every listed teacher.
#include <QMenu>

#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/calendar.h"
#include "model/teacher.h"
#include "setup/ui/teachers_editor.h"
#include "shell/data_grid.h"
#include "shell/gyr_signs.h"

using namespace Qt::StringLiterals;

namespace teacher_rule_columns {
namespace {

// Mode characters that the menu items write into a gate and compare with it later. KBlank goes
// with items that have no variant to tell apart.
const QChar KBlank = u' ';
const QChar KAtLeast = QChar(0x2265);
const QChar KAtMost = QChar(0x2264);
const QChar KHalfDay = QChar(0x53E3);
const QChar KDay = QChar(0x65E5);
const QChar KFormI = QChar(0x2160);
const QChar KFormII = QChar(0x2161);
const QString KMustTail = u"(必须,哪怕影响整体排课效果)"_s;
const QString KCarefulHint = u"可能影响整体排课效果，请谨慎使用！！"_s;

// The caption's first character decides the level: "!连上" gives EType::R and "均衡" gives EType::Y.
// Adding or dropping the "!" while rewording a caption therefore changes what the item sets.
EType LevelOf(const QString &Caption) { return Caption.startsWith(u'!') ? EType::R : EType::Y; }

template <class R>
const TRule *RuleOf(R *const &Global) {
  // Callers dereference the result at once, so a rule that is not loaded must end in an exception
  // and not in a null pointer.
  if (!Global) throw std::runtime_error("teacher rules are not loaded");
  return Global;
}

}  // namespace
}  // namespace teacher_rule_columns

// Describes each column once: its field, texts, the gate it edits in a teacher and the rule that
// formats it. An entry's position is the Column number the other methods take, and the menus are
// filled by comparing Field, so renaming a field also means changing those comparisons. The rules
// sit behind lambdas and are read when a column is used, not while the list is built. Paired
// columns such as 上 and 下 share one rule but edit separate gates.
void TFMTeachers::BuildRuleColumns() {
  using namespace teacher_rule_columns;
  const QString half = u"半天节数上限|"_s;
  const QString run = u"一次连续节数上限|"_s;
  // clang-format off
  FRuleColumns = {
    {u"RG有课日数多少"_s, u"有课天数多少"_s, 100, u"pm有课日数多少"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG有课日数多少; }, [] { return RuleOf(GRU教师有课日数多少); }},
    {u"RG有课日课数尽量均衡"_s, u"有课各天节数均衡"_s, 100, u"pm有课日课数尽量均衡"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG有课日课数尽量均衡; }, [] { return RuleOf(GRU教师有课日课数尽量均衡); }},
    {u"RG单日课数上限"_s, u"每天节数上限"_s, 100, u"pm单日课数上限"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG单日课数上限; }, [] { return RuleOf(GRU教师单日课数上限); }},
    {u"RG单口课数上限_上"_s, half + u"上半天"_s, 100, u"pm单口课数上限_上"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG单口课数上限[KType::上]; }, [] { return RuleOf(GRU教师单口课数上限); }},
    {u"RG单口课数上限_下"_s, half + u"下半天"_s, 100, u"pm单口课数上限_下"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG单口课数上限[KType::下]; }, [] { return RuleOf(GRU教师单口课数上限); }},
    {u"RG单趟课数上限_上"_s, run + u"上半天"_s, 100, u"pm单趟课数上限_上"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG单趟课数上限[KType::上]; }, [] { return RuleOf(GRU教师单趟课数上限); }},
    {u"RG单趟课数上限_下"_s, run + u"下半天"_s, 100, u"pm单趟课数上限_下"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG单趟课数上限[KType::下]; }, [] { return RuleOf(GRU教师单趟课数上限); }},
    {u"RG主科所教各班连上"_s, u"主科各班强制连上"_s, 50, u"pm主科所教各班连上"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG主科所教各班连上; }, [] { return RuleOf(GRU教师主科所教各班连上); }},
    {u"RG一天不多强备课组"_s, u"跨学科年级不排同一天"_s, 100, u"pm一天不多强备课组"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG一天不多强备课组; }, [] { return RuleOf(GRU教师一天不多强备课组); }},
    {u"RG一天半天不多校"_s, u"跨校区不排同半天同一天"_s, 100, u"pm一天半天不多校"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG一天半天不多校; }, [] { return RuleOf(GRU教师一天半天不多校); }},
    {u"RG同嫌课量上限"_s, u"一周同嫌节数上限"_s, 100, u"pm同嫌课量上限"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG同嫌课量上限; }, [] { return RuleOf(GRU教师同嫌课量上限); }},
    {u"RG一天不多口"_s, u"上下半天不要都排"_s, 100, u"pm一天不多口"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG一天不多口; }, [] { return RuleOf(GRU教师一天不多口); }},
    {u"RG午饭从容"_s, u"上末下首不要都排"_s, 60, u"pm午饭从容"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG饭从容[TJianKind::jk午间]; }, [] { return RuleOf(GRU教师饭从容); }},
    {u"RG晚饭从容"_s, u"下末晚首不要都排"_s, 60, u"pm晚饭从容"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG饭从容[TJianKind::jk晚间]; }, [] { return RuleOf(GRU教师饭从容); }},
    {u"RG区间不多趟"_s, u"一天之内课时连续"_s, 100, u"pm区间不多趟"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG区间不多趟; }, [] { return RuleOf(GRU教师区间不多趟); }},
    {u"RG一天之内课时跨度上限"_s, u"一天之内课时跨度上限"_s, 100, u"pm一天之内课时跨度上限"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG一天之内课时跨度上限; }, [] { return RuleOf(GRU教师一天之内课时跨度上限); }},
    {u"RG周末周首不都有课"_s, u"周末周首不要都排"_s, 100, u"pm周末周首不都有课"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG周末周首不都有课; }, [] { return RuleOf(GRU教师周末周首不都有课); }},
    {u"RG有课口数多少"_s, u"几个半天上课"_s, 100, u"pm有课口数多少"_s,
     [](TTeacher &t) -> TRuleGate & { return t.FRG有课口数多少; }, [] { return RuleOf(GRU教师有课口数多少); }},
  };
  // clang-format on
  for (TRuleColumn &c : FRuleColumns) c.Menu = NewMenu(c.MenuName);
}

// Runs Step on one teacher's gate or on that of every listed teacher. Step returns true only if it
// changed the gate, and only then is the cell rewritten.
void TFMTeachers::ApplyStep(int Column, const std::function<bool(TRuleGate &)> &Step) {
  // at() throws on a column number outside the list.
  const TRuleColumn &c = FRuleColumns.at(static_cast<size_t>(Column));
  const auto applyCurrent = [&] {
    TTeacher *t = CurrentItem();
    if (!t) return;
    // A reference into the teacher, so Step changes the teacher itself and not a copy.
    TRuleGate &g = c.Gate(*t);
    if (!Step(g)) return;
    mmTable->SetCell(gd->CurrentRow(), c.Field, g.ToUOS(*c.Rule()));
  };
  // -1 stands for all listed teachers; with another value the step stays on the current one.
  if (FpmTaget != -1) {
    applyCurrent();
    return;
  }
  // applyCurrent works on the grid's current row, so the loop moves that row through the table and
  // puts it back afterwards. Updates are off meanwhile to keep the moving selection from being
  // drawn.
  const int keep = gd->CurrentRow();
  gd->setUpdatesEnabled(false);
  for (int row = 0; row < mmTable->RowCount(); ++row) {
    gd->SetCurrentRow(row);
    applyCurrent();
  }
  gd->SetCurrentRow(keep);
  gd->setUpdatesEnabled(true);
}

// Adds the item and a separator under it, so it has to be called before the items that belong
// below. The handler captures the column number, and ApplyStep looks the entry up at the click.
void TFMTeachers::AddOffItem(int Column) {
  AddItem(FRuleColumns[static_cast<size_t>(Column)].Menu, u"无所谓"_s, [this, Column] {
    ApplyStep(Column, [](TRuleGate &g) {
      // A gate showing "自动" is switched off too.
      if (!g.Enabled() && !g.zidong) return false;
      g.SetG();
      return true;
    });
  });
  FRuleColumns[static_cast<size_t>(Column)].Menu->addSeparator();
}

void TFMTeachers::AddLevelItem(QMenu *Menu, int Column, const QString &Caption, QChar Mode) {
  const EType level = teacher_rule_columns::LevelOf(Caption);
  QAction *a = AddItem(Menu, Caption, [this, Column, level, Mode] {
    ApplyStep(Column, [level, Mode](TRuleGate &g) {
      // An automatic gate never counts as already set, even when its level and mode match the
      // item.
      if (!g.zidong && g.Level == level && g.Mode == Mode) return false;
      g.SetYR(level, Mode);
      return true;
    });
  });
  a->setIcon(GYRSign(level == EType::R ? 2 : 1));
}

// Menu may be a submenu, while Column still names the column whose gate is edited. Count is the
// number stored and can differ from the one in Caption when BuildGeneratedItems multiplies it by
// the weeks.
void TFMTeachers::AddCountItem(QMenu *Menu, int Column, const QString &Caption, int Count, QChar Mode) {
  const EType level = teacher_rule_columns::LevelOf(Caption);
  // The daily limit has one mode; its stored mode is not compared.
  const bool anyMode = FRuleColumns[static_cast<size_t>(Column)].Field == u"RG单日课数上限"_s;
  QAction *a = AddItem(Menu, Caption, [this, Column, level, Count, Mode, anyMode] {
    ApplyStep(Column, [=](TRuleGate &g) {
      // Nothing is done only when level, mode and number all agree and neither automatic flag is
      // set. Comparing floats for equality is exact here, as small whole numbers have exact float
      // values.
      if (!g.zidong && g.Level == level && (anyMode || g.Mode == Mode) && g.NWant == static_cast<float>(Count) &&
          !g.NAuto)
        return false;
      g.SetYRNWant(level, static_cast<float>(Count), Mode);
      return true;
    });
  });
  // Keeps the stored count on the action, so it need not be read back from the caption.
  a->setData(Count);
  a->setIcon(GYRSign(level == EType::R ? 2 : 1));
}

// Adds the whole range twice, first at level Y and, below a separator, at level R through the
// leading "!". From 3 to 10 gives eight items in each half.
void TFMTeachers::AddCountItems(int Column, int From, int To, const QString &TryText, const QString &MustText) {
  QMenu *m = FRuleColumns[static_cast<size_t>(Column)].Menu;
  for (int n = From; n <= To; ++n)
    AddCountItem(m, Column, u"不超过"_s + QString::number(n) + TryText, n, teacher_rule_columns::KBlank);
  m->addSeparator();
  for (int n = From; n <= To; ++n)
    AddCountItem(m, Column, u"!不超过"_s + QString::number(n) + MustText, n, teacher_rule_columns::KBlank);
}

// Fills each menu by its column's Field. BuildRuleColumns must have run, since it creates the
// menus. The number ranges used here are fixed, so no calendar is needed.
void TFMTeachers::BuildRuleMenus() {
  using namespace teacher_rule_columns;
  for (int i = 0; i < static_cast<int>(FRuleColumns.size()); ++i) {
    TRuleColumn &c = FRuleColumns[static_cast<size_t>(i)];
    QMenu *m = c.Menu;
    const QString f = c.Field;
    if (f == u"RG单日课数上限"_s) {
      // Only this column offers the automatic state; a gate already in it is left alone.
      AddItem(m, u"自动"_s, [this, i] {
        ApplyStep(i, [](TRuleGate &g) {
          if (g.zidong) return false;
          g.SetZidong();
          return true;
        });
      });
      m->addSeparator();
      AddOffItem(i);
      AddCountItems(i, 1, 10, u"节(尽量)"_s, u"节"_s + KMustTail);
    } else if (f.startsWith(u"RG单口课数上限"_s) || f.startsWith(u"RG单趟课数上限"_s)) {
      // The prefix test brings both the 上 and the 下 column of each limit here.
      AddOffItem(i);
      AddCountItems(i, 1, 6, u"节(尽量)"_s, u"节"_s + KMustTail);
    } else if (f == u"RG一天之内课时跨度上限"_s) {
      AddOffItem(i);
      AddCountItems(i, 3, 10, u"（尽量）"_s, KMustTail);
    } else if (f == u"RG有课日课数尽量均衡"_s) {
      AddOffItem(i);
      AddLevelItem(m, i, u"均衡"_s, KBlank);
    } else if (f == u"RG主科所教各班连上"_s) {
      AddOffItem(i);
      // Both items have level R and differ only in mode, so the mode alone tells the plain form
      // from the extended one.
      AddLevelItem(m, i, u"!连上"_s, KFormI);
      AddLevelItem(m, i, u"!连上+多个连课也连上"_s, KFormII);
      // A reminder line with no step attached; choosing it changes no gate.
      m->addAction(u"(提醒:一般可不设置，系统已包含【教学进度一致】及【教案对齐】)"_s);
    } else if (f == u"RG一天不多强备课组"_s) {
      AddOffItem(i);
      AddLevelItem(m, i, u"不排同一天(尽量)"_s, KBlank);
      AddLevelItem(m, i, u"!不排同一天"_s + KMustTail, KBlank);
      // last() is the item just added, so the hint must be set before another item follows.
      m->actions().last()->setToolTip(KCarefulHint);
    } else if (f == u"RG一天半天不多校"_s) {
      AddOffItem(i);
      // Two levels times two modes give four items: the mode holds half day or whole day, and the
      // caption's "!" picks the level.
      AddLevelItem(m, i, u"不排同半天(尽量)"_s, KHalfDay);
      AddLevelItem(m, i, u"不排同一天(尽量)"_s, KDay);
      m->addSeparator();
      AddLevelItem(m, i, u"!不排同半天"_s + KMustTail, KHalfDay);
      m->actions().last()->setToolTip(KCarefulHint);
      AddLevelItem(m, i, u"!不排同一天"_s + KMustTail, KDay);
      m->actions().last()->setToolTip(KCarefulHint);
    } else if (f == u"RG一天不多口"_s || f == u"RG午饭从容"_s || f == u"RG晚饭从容"_s ||
               f == u"RG周末周首不都有课"_s) {
      AddOffItem(i);
      AddLevelItem(m, i, u"不要都排(尽量)"_s, KBlank);
      AddLevelItem(m, i, u"!不要都排"_s + KMustTail, KBlank);
    } else if (f == u"RG区间不多趟"_s) {
      AddOffItem(i);
      AddLevelItem(m, i, u"连续(尽量)"_s, KBlank);
      AddLevelItem(m, i, u"!连续"_s + KMustTail, KBlank);
    } else {
      // 同嫌课量上限 and the days and half days with lessons: generated from the calendar.
      AddOffItem(i);
    }
    // QMenu does not show the tooltips of its actions by default, so without this the hints set
    // above would stay hidden.
    m->setToolTipsVisible(true);
  }
}

// Appends the items whose stored counts or ranges depend on the calendar. It belongs after
// BuildRuleMenus, otherwise these items would stand above "无所谓".
void TFMTeachers::BuildGeneratedItems() {
  using namespace teacher_rule_columns;
  const TCalen &cal = CurrentCalen(u"TFMTeachers.Create"_s);
  const int days = cal.NUM_D();
  const int weeks = cal.NUM_W();
  for (int i = 0; i < static_cast<int>(FRuleColumns.size()); ++i) {
    TRuleColumn &c = FRuleColumns[static_cast<size_t>(i)];
    // If the rule's flag is set and the calendar has several weeks, the stored count covers all of
    // them: with two weeks the item for 3 stores 6. Otherwise the factor is 1 and both numbers
    // agree.
    const int perCycle = c.Rule()->FNL单双周乘除2 && weeks > 1 ? weeks : 1;
    if (c.Field == u"RG同嫌课量上限"_s) {
      for (int n = 1; n <= 10; ++n)
        AddCountItem(c.Menu, i, u"不超过"_s + QString::number(n) + u"节(尽量)"_s, n * perCycle, KBlank);
      for (int n = 1; n <= 10; ++n)
        AddCountItem(c.Menu, i, u"!不超过"_s + QString::number(n) + u"节"_s + KMustTail, n * perCycle, KBlank);
      continue;
    }
    const bool daysCol = c.Field == u"RG有课日数多少"_s;
    if (!daysCol && c.Field != u"RG有课口数多少"_s) continue;
    // A day counts as two half days, so five days allow up to 10 of them.
    const int most = daysCol ? days : 2 * days;
    const QString unit = daysCol ? u"天"_s : u"个半天"_s;
    QMenu *tryLeast = c.Menu->addMenu(u"不少于(尽量)"_s);
    QMenu *tryMost = c.Menu->addMenu(u"不超过(尽量)"_s);
    QMenu *mustLeast = c.Menu->addMenu(u"!不少于"_s + KMustTail);
    QMenu *mustMost = c.Menu->addMenu(u"!不超过"_s + KMustTail);
    // Submenu titles do not pass through AddCountItem, so their signs are set by hand: 1 for level
    // Y and 2 for level R, as on the items.
    tryLeast->menuAction()->setIcon(GYRSign(1));
    tryMost->menuAction()->setIcon(GYRSign(1));
    mustLeast->menuAction()->setIcon(GYRSign(2));
    mustMost->menuAction()->setIcon(GYRSign(2));
    // Starts at 2 and includes the maximum: five days offer at least 2 to 5.
    for (int n = 2; n <= most; ++n) {
      const QString s = QString::number(n) + unit;
      AddCountItem(tryLeast, i, u"不少于"_s + s + u"(尽量)"_s, n * perCycle, KAtLeast);
      AddCountItem(mustLeast, i, u"!不少于"_s + s + u"(必须)"_s, n * perCycle, KAtLeast);
    }
    // Stops one short of the maximum, because a limit equal to all days or half days would
    // restrict nothing: five days offer at most 1 to 4. With a single day neither loop adds an
    // item to the day column.
    for (int n = 1; n <= most - 1; ++n) {
      const QString s = QString::number(n) + unit;
      AddCountItem(tryMost, i, u"不超过"_s + s + u"(尽量)"_s, n * perCycle, KAtMost);
      AddCountItem(mustMost, i, u"!不超过"_s + s + u"(必须)"_s, n * perCycle, KAtMost);
    }
  }
}
