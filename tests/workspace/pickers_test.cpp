/*
 * Drives the single-choice dialog TFMCBTRSelect1 and the multiple-choice dialog TFMCBTRSelects
 * over the fixture's small school. Most tests build a dialog directly and compare three views of
 * its state: the rows in lv, the title of box, and the items it keeps apart from the rows. That
 * separation matters because the filter refills the rows while choices stay in the items. Tests
 * that type or click call ShowActive first, since the filter follows the edit's text while the
 * edit has focus. The modal entry routines run under DriveModal, whose second callback acts on the
 * open dialog.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "common/zo_fault.h"
#include "model/res.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tests/workspace/picker_fixture.h"
#include "workspace/cbtr_select1.h"
#include "workspace/cbtr_selects.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace pickers_test {

namespace {

// Reads the texts from top to bottom, so a comparison checks order as well as membership. Rows the
// filter leaves out are not in the list and do not appear here.
QStringList Rows(const QListWidget *lv) {
  QStringList r;
  for (int i = 0; i < lv->count(); ++i) r.append(lv->item(i)->text());
  return r;
}

// The first row with the text wins if two share it. A missing text records a test failure and
// yields null.
QListWidgetItem *Row(const QListWidget *lv, const QString &text) {
  for (int i = 0; i < lv->count(); ++i)
    if (lv->item(i)->text() == text) return lv->item(i);
  ADD_FAILURE() << "no row " << text.toStdString();
  return nullptr;
}

// visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the list
// itself. The centre of a row lies on its name, away from a check box at the left edge.
void ClickRow(QListWidget *lv, const QString &text, Qt::KeyboardModifiers mods = {}) {
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, mods, lv->visualItemRect(Row(lv, text)).center());
}

// Sets the state on the item itself, with no mouse or filter involved. Each name is looked up
// afresh, so the names may come in any order.
void Tick(QListWidget *lv, const QStringList &texts, bool on = true) {
  for (const QString &t : texts) Row(lv, t)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QString FaultOf(const std::function<void()> &f) {
  try {
    f();
  } catch (const EZoFault &e) {
    return e.message();
  }
  return u"<none>"_s;
}

}  // namespace

// The candidates of every form kind, in list order, without the objects left out.
TEST_F(TPickerTest, PickerCandidatesFollowTheFormKind) {
  TTeacherGroup *物理组 = School.Course(u"物理"_s)->TeacherGroup();
  const QString courses = u"语文 数学 英语 物理 体育 音乐 美术 信息"_s;
  const QString teachers = u"张老师 李老师 王老师 赵老师 刘老师 张三"_s;
  // The groups of the subdivisions come after those of all the subjects, not next to 信息.
  const QString teacherGroups = u"语文 数学 英语 物理 体育 音乐 美术 信息 信息-甲 信息-乙"_s;
  struct Case {
    TFormKind kind;
    // Narrows the list to the members of this group; empty means no group context.
    TCBTRObj group;
    // Objects taken out of the candidates.
    std::vector<TCBTRObj> left;
    QString expected;
  };
  // The two 班个 cases reach the same rows by different ways: 实验班 does not contain 高一2班, and the
  // other case has no group but leaves out School.Bans[1]. Kinds that combine groups and
  // individuals list the groups first.
  const Case cases[] = {
      {TFormKind::fk科统, {}, {}, courses},
      {TFormKind::fk科分, 信息, {}, u"信息-甲 信息-乙"_s},
      {TFormKind::fk科统科分, {}, {信息->Coursubs()[0]}, u"语文 数学 英语 物理 体育 音乐 美术 信息 信息-乙"_s},
      {TFormKind::fk班组, {}, {}, u"实验班"_s},
      {TFormKind::fk班个, 实验班, {}, u"高一1班 高一3班"_s},
      {TFormKind::fk班个, {}, {School.Bans[1]}, u"高一1班 高一3班"_s},
      {TFormKind::fk班组班个, {}, {}, u"实验班 高一1班 高一2班 高一3班"_s},
      {TFormKind::fk师组, {}, {}, teacherGroups},
      {TFormKind::fk师个, 物理组, {}, u"王老师"_s},
      {TFormKind::fk师个, {}, {张三}, u"张老师 李老师 王老师 赵老师 刘老师"_s},
      {TFormKind::fk师组师个, {}, {}, teacherGroups + u' ' + teachers},
      {TFormKind::fk资个, {}, {School.Reses[0]}, u"实验室"_s},
  };
  for (const Case &c : cases) {
    // The dimension stays TDim::班 even for subjects, teachers and venues, so a match shows that
    // the form kind alone decides the candidates.
    TFMCBTRSelect1 one(nullptr, u"选择"_s, TDim::班, c.kind, c.group, c.left);
    EXPECT_EQ(one.ItemsOf().names.join(u' '), c.expected) << static_cast<int>(c.kind);
    auto many = TFMCBTRSelects::CreateEdit(nullptr, u"选择"_s, TDim::班, c.kind, c.group, 0, 0, c.left, {});
    // The dialog has not been shown yet: the list is already filled when CreateEdit returns.
    EXPECT_EQ(Rows(many->lv).join(u' '), c.expected) << static_cast<int>(c.kind);
  }
}

// Subdivisions take their subject's quick code; groups have none and match by name only.
TEST_F(TPickerTest, PickerQuickCodes) {
  TFMCBTRSelect1 f(nullptr, u"选择"_s, TDim::师, TFormKind::fk师组师个, {}, {});
  const auto &items = f.ItemsOf();
  // The index must be valid before it subscripts KJMs, which runs parallel to the names.
  ASSERT_GE(items.IndexOf(信息->Coursubs()[1]->TeacherGroup()), 0);
  EXPECT_EQ(items.KJMs[items.IndexOf(信息->Coursubs()[1]->TeacherGroup())], u""_s);
  EXPECT_EQ(items.KJMs[items.IndexOf(张三)], u"ZS"_s);
  TFMCBTRSelect1 subs(nullptr, u"选择"_s, TDim::科, TFormKind::fk科统科分, {}, {});
  EXPECT_EQ(subs.ItemsOf().KJMs[subs.ItemsOf().IndexOf(信息->Coursubs()[1])], 信息->KJM());
  // Without this, the comparison above would also hold for two empty codes.
  EXPECT_FALSE(信息->KJM().isEmpty());
}

TEST_F(TPickerTest, PickerGroupContextOutsideItsKindRaises) {
  // Subdivisions need a subject to belong to, so this kind raises while the dialog is being
  // constructed, before any getter is called.
  EXPECT_EQ(FaultOf([] { TFMCBTRSelect1(nullptr, u"t"_s, TDim::科, TFormKind::fk科分, {}, {}); }),
            u"TFMCBTRSelector.GetTheCourse"_s);
  // A missing class group is allowed for 班个 and reads as null. Asking the same dialog for a
  // teacher group or a subject raises, because those do not belong to its kind.
  TFMCBTRSelect1 classes(nullptr, u"t"_s, TDim::班, TFormKind::fk班个, {}, {});
  EXPECT_EQ(classes.TheBanGroup(), nullptr);
  EXPECT_EQ(FaultOf([&] { classes.TheTeacherGroup(); }), u"TFMCBTRSelector.GetTheTeacherGroup"_s);
  EXPECT_EQ(FaultOf([&] { classes.TheCourse(); }), u"TFMCBTRSelector.GetTheCourse"_s);
  TFMCBTRSelect1 teachers(nullptr, u"t"_s, TDim::师, TFormKind::fk师个, {}, {});
  EXPECT_EQ(FaultOf([&] { teachers.TheBanGroup(); }), u"TFMCBTRSelector.GetTheBanGroup"_s);
  TFMCBTRSelect1 subs(nullptr, u"t"_s, TDim::科, TFormKind::fk科分, 信息, {});
  EXPECT_EQ(subs.TheCourse(), 信息);

  TFMCBTRSelect1::TItems items;
  items.AddItem(张三, true);
  EXPECT_EQ(items.SelectedName(), u"张三"_s);
  // A second selected item makes the single-object getter raise instead of picking one of the two.
  items.AddItem(School.Teachers[0], true);
  EXPECT_EQ(FaultOf([&] { items.SelectedObj(); }), u"TItems.SelectedObj"_s);
}

// "z s" is the filter ZS: it shows 张三 by his quick code. Typing zs over ZS is the same
// filter and leaves the list as it is. Leaving the edit shows the filter in grey.
TEST_F(TPickerTest, PickerFilterIgnoresBlanksAndCase) {
  TFMCBTRSelect1 f(nullptr, u"请选择教师"_s, TDim::师, TFormKind::fk师个, {}, {});
  // Without focus and with no filter set, the edit holds the prompt as ordinary text; gaining
  // focus empties it.
  EXPECT_EQ(f.edFilter->text(), u"快捷码/名称"_s);
  ASSERT_TRUE(ShowActive(&f));
  ASSERT_TRUE(f.edFilter->hasFocus());
  EXPECT_EQ(f.edFilter->text(), u""_s);
  EXPECT_EQ(f.edFilter->palette().color(QPalette::Text), QColor(0, 0, 0x80));
  EXPECT_EQ(Rows(f.lv).size(), 6);

  QTest::keyClicks(f.edFilter, u"Z S"_s);
  EXPECT_EQ(f.FilterStr(), u"ZS"_s);
  EXPECT_EQ(Rows(f.lv), QStringList{u"张三"_s});
  // Comparing the item pointer and not its text tells an untouched list from one refilled with the
  // same row.
  QListWidgetItem *shown = f.lv->item(0);
  f.edFilter->setText(u"zs"_s);
  EXPECT_EQ(f.FilterStr(), u"ZS"_s);
  EXPECT_EQ(f.lv->item(0), shown);

  // setText left the cursor at the end, so the key makes the filter ZSX, which matches no quick
  // code and no name.
  QTest::keyClicks(f.edFilter, u"x"_s);
  EXPECT_TRUE(Rows(f.lv).isEmpty());
  FocusOn(f.lv);
  EXPECT_EQ(f.edFilter->text(), u"zsx"_s);
  EXPECT_EQ(f.edFilter->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
  // Changes made while the edit has no focus filter nothing.
  f.edFilter->setText(u"张"_s);
  EXPECT_TRUE(Rows(f.lv).isEmpty());

  // Regaining focus puts the filter's own text back, so the 张 set in between is gone, and selects
  // it so that typing replaces it.
  FocusOn(f.edFilter);
  EXPECT_EQ(f.edFilter->selectedText(), u"zsx"_s);
  // Names match anywhere inside: five names contain 老, and 张三 does not.
  f.edFilter->setText(u"老"_s);
  EXPECT_EQ(Rows(f.lv).join(u' '), u"张老师 李老师 王老师 赵老师 刘老师"_s);
  f.edFilter->clear();
  EXPECT_EQ(Rows(f.lv).size(), 6);
  FocusOn(f.lv);
  EXPECT_EQ(f.edFilter->text(), u"快捷码/名称"_s);
}

TEST_F(TPickerTest, SinglePickerNeedsExactlyOneSelection) {
  TFMCBTRSelect1 f(nullptr, u"请选择教师"_s, TDim::师, TFormKind::fk师个, {}, {});
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.box->title(), u"请选择教师(尚未选择)"_s);
  // OK with nothing selected gives a notice and leaves the dialog open for another try.
  QTest::mouseClick(f.btnOK, Qt::LeftButton);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Text, u"请正确选择！"_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Info);
  EXPECT_TRUE(f.isVisible());

  ClickRow(f.lv, u"赵老师"_s);
  EXPECT_EQ(f.box->title(), u"请选择教师(已选中:赵老师)"_s);
  // Ctrl and a click on the selected row deselects it, which brings the title back to its starting
  // state.
  ClickRow(f.lv, u"赵老师"_s, Qt::ControlModifier);
  EXPECT_EQ(f.box->title(), u"请选择教师(尚未选择)"_s);
  EXPECT_TRUE(CBTRIsNil(f.GetSelectedItem()));

  ClickRow(f.lv, u"张三"_s);
  QTest::mouseClick(f.btnOK, Qt::LeftButton);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(CBTRAs<TTeacher>(f.GetSelectedItem()), 张三);
}

// A row chosen while the filter hides the earlier choice replaces it.
TEST_F(TPickerTest, SinglePickerSelectionHiddenByTheFilterIsReplaced) {
  TFMCBTRSelect1 f(nullptr, u"请选择教师"_s, TDim::师, TFormKind::fk师个, {}, {});
  ASSERT_TRUE(ShowActive(&f));
  ClickRow(f.lv, u"张三"_s);
  FocusOn(f.edFilter);
  QTest::keyClicks(f.edFilter, u"wls"_s);
  ASSERT_EQ(Rows(f.lv), QStringList{u"王老师"_s});
  // The row of 张三 is gone from the list, yet the title still names him: the choice lives in the
  // items, not in the rows.
  EXPECT_EQ(f.box->title(), u"请选择教师(已选中:张三)"_s);
  ClickRow(f.lv, u"王老师"_s);
  // A double-click on a row accepts the dialog as OK does.
  QTest::mouseDClick(f.lv->viewport(), Qt::LeftButton, {}, f.lv->visualItemRect(f.lv->item(0)).center());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(CBTRAs<TTeacher>(f.GetSelectedItem()), School.Teachers[2]);
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(TPickerTest, SinglePickerEntryRoutine) {
  TCBTRObj chosen;
  DriveModal([&] { EXPECT_TRUE(CBTRSelectOne(nullptr, u"请选择场地"_s, TDim::资, TFormKind::fk资个, {}, {}, chosen)); },
             [](QDialog *d) {
               auto *lv = Child<QListWidget>(d, u"lv"_s);
               ClickRow(lv, u"实验室"_s);
               // Return in the list accepts the selected row without the OK button.
               QTest::keyClick(lv, Qt::Key_Return);
             });
  EXPECT_EQ(CBTRAs<TRes>(chosen), School.Reses[1]);

  // Starts with a teacher although the dialog offers venues, so that a write on cancel would show.
  TCBTRObj untouched = 张三;
  DriveModal([&] { EXPECT_FALSE(CBTRSelectOne(nullptr, u"t"_s, TDim::资, TFormKind::fk资个, {}, {}, untouched)); },
             [](QDialog *d) { QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton); });
  EXPECT_EQ(CBTRAs<TTeacher>(untouched), 张三);
}

// Bounds are checked on OK, the maximum first; the dialog stays open until they hold.
TEST_F(TPickerTest, MultiplePickerChecksTheBounds) {
  struct Case {
    // A max of 0 means no upper bound: with {1, 0, 6} six ticks are accepted, though 6 is more
    // than 0. A min of 0 accepts an empty choice.
    int min, max;
    // How many names to tick, counted from the start of the list.
    int ticks;
    QString message;  // empty: accepted
  };
  const Case cases[] = {
      {2, 3, 4, u"选择项数不得超过3！"_s}, {2, 3, 1, u"选择项数不得少于2！"_s}, {2, 3, 2, {}},
      {2, 3, 3, {}},  {1, 0, 0, u"选择项数不得少于1！"_s}, {1, 0, 6, {}}, {0, 0, 0, {}},
  };
  const QStringList names = {u"张老师"_s, u"李老师"_s, u"王老师"_s, u"赵老师"_s, u"刘老师"_s, u"张三"_s};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " ticks " << c.ticks);
    // Notices of the previous case would otherwise be counted in this one.
    Notes.Clear();
    auto f = TFMCBTRSelects::CreateEdit(nullptr, u"请选择教师"_s, TDim::师, TFormKind::fk师个, {}, c.min, c.max, {}, {});
    ASSERT_TRUE(ShowActive(f.get()));
    Tick(f->lv, names.mid(0, c.ticks));
    EXPECT_EQ(f->box->title(), u"请选择教师(已勾选"_s + QString::number(c.ticks) + u")"_s);
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(Notes.Notices.empty());
      EXPECT_EQ(f->result(), QDialog::Accepted);
    } else {
      const TNotice n = Notes.Single();
      EXPECT_EQ(n.Text, c.message);
      EXPECT_EQ(n.Caption, u"提示"_s);
      EXPECT_EQ(n.Kind, TNotifyKind::Info);
      EXPECT_TRUE(f->isVisible());
    }
  }
}

// The tick buttons act on the rows the filter shows; hidden ticks stay and are part of
// the result, in list order.
TEST_F(TPickerTest, MultiplePickerTicksTheShownRowsOnly) {
  auto f = TFMCBTRSelects::CreateEdit(nullptr, u"请选择教师"_s, TDim::师, TFormKind::fk师个, {}, 0, 0, {},
                                      {张三, School.Reses[0]});
  ASSERT_TRUE(ShowActive(f.get()));
  // Two objects were passed as ticked, but School.Reses[0] is a venue and no candidate here, so it
  // is dropped and 张三 alone counts.
  EXPECT_EQ(f->box->title(), u"请选择教师(已勾选1)"_s);
  QTest::keyClicks(f->edFilter, u"ls"_s);
  ASSERT_EQ(Rows(f->lv).size(), 5);
  QTest::mouseClick(f->Btn勾选当前所有, Qt::LeftButton);
  // The five shown rows plus the hidden tick of 张三 make 6.
  EXPECT_EQ(f->ItemsOf().SelectedCount, 6);
  EXPECT_EQ(Names(f->GetSelectedItems()).join(u' '), u"张老师 李老师 王老师 赵老师 刘老师 张三"_s);
  // A ticked row is also a selected row; the two states move together.
  for (int i = 0; i < f->lv->count(); ++i) EXPECT_TRUE(f->lv->item(i)->isSelected());

  // A click on a row's check box ticks it; a click on its name changes nothing.
  QListWidgetItem *zhao = Row(f->lv, u"赵老师"_s);
  const QRect r = f->lv->visualItemRect(zhao);
  // Ten pixels from the left edge lies on the check box.
  QTest::mouseClick(f->lv->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
  EXPECT_EQ(zhao->checkState(), Qt::Unchecked);
  EXPECT_FALSE(zhao->isSelected());
  QTest::mouseClick(f->lv->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(zhao->checkState(), Qt::Unchecked);
  EXPECT_FALSE(zhao->isSelected());
  QTest::mouseClick(f->lv->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
  EXPECT_EQ(zhao->checkState(), Qt::Checked);
  EXPECT_TRUE(zhao->isSelected());
  EXPECT_EQ(f->ItemsOf().SelectedCount, 6);

  // Space on the current row toggles its tick as a click on the box does.
  f->lv->setFocus();
  f->lv->setCurrentItem(Row(f->lv, u"李老师"_s));
  QTest::keyClick(f->lv, Qt::Key_Space);
  EXPECT_EQ(Row(f->lv, u"李老师"_s)->checkState(), Qt::Unchecked);
  // 6 - 1 = 5: four ticks among the shown rows and the hidden 张三.
  EXPECT_EQ(f->ItemsOf().SelectedCount, 5);

  QTest::mouseClick(f->btn撤销当前勾选, Qt::LeftButton);
  EXPECT_EQ(Names(f->GetSelectedItems()), QStringList{u"张三"_s});
  EXPECT_EQ(f->box->title(), u"请选择教师(已勾选1)"_s);
  // Refilling keeps every tick.
  FocusOn(f->edFilter);
  f->edFilter->clear();
  EXPECT_EQ(Row(f->lv, u"张三"_s)->checkState(), Qt::Checked);
  EXPECT_EQ(Row(f->lv, u"张老师"_s)->checkState(), Qt::Unchecked);
}

TEST_F(TPickerTest, MultiplePickerViewOnlyCannotBeChanged) {
  auto f = TFMCBTRSelects::CreateViewOnly(nullptr, u"成员"_s, TDim::班, TFormKind::fk班个, 实验班, {School.Bans[2]});
  // Cancel is disabled too, so such a dialog is left by closing its window.
  for (QWidget *w : std::initializer_list<QWidget *>{f->lv, f->Btn勾选当前所有, f->btn撤销当前勾选, f->btnOK, f->btnCancel})
    EXPECT_FALSE(w->isEnabled());
  // The list shows all members of the group, not just the ticked one.
  EXPECT_EQ(Rows(f->lv).join(u' '), u"高一1班 高一3班"_s);
  EXPECT_EQ(Row(f->lv, u"高一3班"_s)->checkState(), Qt::Checked);
  EXPECT_EQ(f->box->title(), u"成员(已勾选1)"_s);
  ASSERT_TRUE(ShowActive(f.get()));
  ClickRow(f->lv, u"高一1班"_s);
  QTest::keyClick(f->lv, Qt::Key_Space);
  EXPECT_EQ(Names(f->GetSelectedItems()), QStringList{u"高一3班"_s});
}

TEST_F(TPickerTest, MultiplePickerEntryRoutines) {
  // The vector goes both ways: its objects start out ticked, and an accepted dialog replaces them
  // with the result. Ticking 高一3班 therefore adds to 高一1班.
  std::vector<TCBTRObj> items = {School.Bans[0]};
  DriveModal(
      [&] {
        EXPECT_TRUE(CBTRSelectMany(nullptr, u"请选择班级"_s, TDim::班, TFormKind::fk班个, {}, 1, 0, {}, items));
      },
      [](QDialog *d) {
        Tick(Child<QListWidget>(d, u"lv"_s), {u"高一3班"_s});
        QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
      });
  EXPECT_EQ(Names(items).join(u' '), u"高一1班 高一3班"_s);

  DriveModal(
      [&] {
        EXPECT_FALSE(CBTRSelectMany(nullptr, u"请选择班级"_s, TDim::班, TFormKind::fk班个, {}, 1, 0, {}, items));
      },
      [](QDialog *d) {
        // Unticks everything, below the minimum of 1. Cancel does not check the bounds, and items
        // keeps its earlier content.
        Tick(Child<QListWidget>(d, u"lv"_s), {u"高一1班"_s, u"高一3班"_s}, false);
        QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton);
      });
  EXPECT_EQ(Names(items).join(u' '), u"高一1班 高一3班"_s);

  DriveModal([&] { CBTRSelectView(nullptr, u"成员"_s, TDim::班, TFormKind::fk班个, 实验班, items); },
             [](QDialog *d) {
               EXPECT_FALSE(Child<QPushButton>(d, u"btnOK"_s)->isEnabled());
               d->close();
             });
  // Covers all three dialogs above, including the cancelled one with no ticks left.
  EXPECT_TRUE(Notes.Notices.empty());
}

}  // namespace pickers_test
