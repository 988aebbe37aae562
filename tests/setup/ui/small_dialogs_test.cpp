// The small input dialogs through their entry routines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "common/text_utils.h"
#include "setup/ui/small_dialogs.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace small_dialogs_test {

class small_dialogs : public ::testing::Test {
protected:
  // gtest builds the fixture anew for each test, so a test sees none of the notices of the one
  // before.
  TCapturingNotifier Notes;
};

namespace {

void Click(QDialog *d, const QString &button) { QTest::mouseClick(Child<QPushButton>(d, button), Qt::LeftButton); }

}  // namespace

TEST_F(small_dialogs, NameDialogStaysOpenWhileTheCheckRefusesAndCancelKeepsTheText) {
  QString text = u"旧名"_s;
  auto check = [](const QString &s, TError2 &err) {
    // Two characters are refused: 新名, entered below, fails, while 旧名 is as short but is shown
    // without being checked.
    if (s.size() < 3) {
      err.SetKeynote(u"太短"_s);
      err.AddDetail(s);
      return false;
    }
    return true;
  };
  DriveModal([&] { EXPECT_FALSE(ShowNameDialog(nullptr, u"请输入名称"_s, text, check)); },
             [&](QDialog *d) {
               EXPECT_EQ(d->windowTitle(), u"请输入名称"_s);
               auto *ed = Child<QLineEdit>(d, u"Edit1"_s);
               EXPECT_EQ(ed->text(), u"旧名"_s);
               EXPECT_EQ(d->focusWidget(), ed);
               ed->setText(u"新名"_s);
               Click(d, u"btn_ok"_s);
               EXPECT_TRUE(d->isVisible());
               Click(d, u"btn_Cancel"_s);
             });
  // The caller's string is written on acceptance only, so the refused entry does not reach it.
  EXPECT_EQ(text, u"旧名"_s);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_EQ(n.Caption, u""_s);
  // The notice joins the keynote and the detail set by the check with a colon and a line break.
  EXPECT_EQ(n.Text, u"太短:\r\n新名"_s);

  // Without a check OK closes at once.
  DriveModal([&] { EXPECT_TRUE(ShowNameDialog(nullptr, u"t"_s, text, {})); },
             [](QDialog *d) {
               Child<QLineEdit>(d, u"Edit1"_s)->setText(u"x"_s);
               Click(d, u"btn_ok"_s);
             });
  // One character would have failed the check above, so this also shows that no check is carried
  // over from the first call.
  EXPECT_EQ(text, u"x"_s);
}

TEST_F(small_dialogs, StringFormRefusesEmptyTextByDisablingOk) {
  QString text;
  // With false as the fourth argument an empty text cannot be accepted, and a null QChar leaves
  // the echo normal. The second call passes true and '*', which keeps OK enabled on an empty edit
  // and hides the input.
  DriveModal([&] { EXPECT_TRUE(StringFormEdit(nullptr, u"请输入新建教师组名称"_s, text, false, QChar())); },
             [](QDialog *d) {
               auto *ok = Child<QPushButton>(d, u"btn_ok"_s);
               auto *ed = Child<QLineEdit>(d, u"Edit1"_s);
               EXPECT_FALSE(ok->isEnabled());
               EXPECT_EQ(ed->echoMode(), QLineEdit::Normal);
               TypeText(ed, u"组"_s);
               EXPECT_TRUE(ok->isEnabled());
               ed->clear();
               EXPECT_FALSE(ok->isEnabled());
               QTest::keyClick(ed, Qt::Key_Return);  // the default button is disabled
               EXPECT_TRUE(d->isVisible());
               TypeText(ed, u"甲组"_s);
               Click(d, u"btn_ok"_s);
             });
  EXPECT_EQ(text, u"甲组"_s);

  QString secret = u"abc"_s;
  DriveModal([&] { EXPECT_FALSE(StringFormEdit(nullptr, u"密码"_s, secret, true, u'*')); },
             [](QDialog *d) {
               auto *ed = Child<QLineEdit>(d, u"Edit1"_s);
               EXPECT_EQ(ed->echoMode(), QLineEdit::Password);
               ed->clear();
               EXPECT_TRUE(Child<QPushButton>(d, u"btn_ok"_s)->isEnabled());
               Click(d, u"btn_Cancel"_s);
             });
  // The edit was cleared before Cancel, and the caller still has its old text.
  EXPECT_EQ(secret, u"abc"_s);
}

TEST_F(small_dialogs, QuickCodeAutomaticTakesTheNamesInitialsAndCodesComeBackUpperCase) {
  QString code = u"OLD"_s;
  bool automatic = false;
  DriveModal([&] { EXPECT_TRUE(ShowQuickCodeDialog(nullptr, u"实验室"_s, code, automatic)); },
             [](QDialog *d) {
               auto *ed = Child<QLineEdit>(d, u"edKJM"_s);
               auto *ck = Child<QCheckBox>(d, u"ckAuto"_s);
               EXPECT_EQ(ed->text(), u"OLD"_s);
               EXPECT_TRUE(ed->isEnabled());
               ed->setText(u"typed"_s);
               // Ticking the box replaces whatever was typed with the code derived from the name
               // and locks the edit.
               QTest::mouseClick(ck, Qt::LeftButton);
               EXPECT_EQ(ed->text(), TextToKJM(u"实验室"_s));
               EXPECT_FALSE(ed->isEnabled());
               Click(d, u"BtnOk"_s);
             });
  EXPECT_TRUE(automatic);
  EXPECT_EQ(code, TextToKJM(u"实验室"_s));

  // Both variables carry over from the first call, so the dialog opens in automatic mode with its
  // edit locked until the box is unticked.
  DriveModal([&] { EXPECT_TRUE(ShowQuickCodeDialog(nullptr, u"实验室"_s, code, automatic)); },
             [](QDialog *d) {
               auto *ed = Child<QLineEdit>(d, u"edKJM"_s);
               EXPECT_FALSE(ed->isEnabled());
               QTest::mouseClick(Child<QCheckBox>(d, u"ckAuto"_s), Qt::LeftButton);
               EXPECT_TRUE(ed->isEnabled());
               ed->setText(u"lab2"_s);
               Click(d, u"BtnOk"_s);
             });
  EXPECT_FALSE(automatic);
  // The code was typed as lab2; upper case is applied on the way out.
  EXPECT_EQ(code, u"LAB2"_s);
}

TEST_F(small_dialogs, GradeStepsAndItsBounds) {
  struct Case {
    DGType start;
    // Needs as many entries as shown, since the loop below indexes both lists by the same press.
    QStringList presses;  // "up" or "down"
    QStringList shown;    // the edit after each press
  };
  auto grade = [](int n) {
    DGType g;
    g.SetN(n);
    return g;
  };
  // Zero is a kind of its own and not the grade with n = 0. One press from it lands on 低 or 高
  // without passing 中, whereas stepping up from 低 goes through 中.
  const DGType zero = DGType::Create(TDGKind::dgkZero);
  const Case cases[] = {
      {grade(0), {u"up"_s, u"up"_s}, {u"高"_s, u"高↑"_s}},
      {zero, {u"down"_s}, {u"低"_s}},
      {zero, {u"up"_s}, {u"高"_s}},
      {grade(-1), {u"down"_s, u"up"_s, u"up"_s}, {u"低↓"_s, u"低"_s, u"中"_s}},
  };
  for (const Case &c : cases) {
    // The dialog changes its argument, so it works on a copy and c.start stays available for the
    // first comparison.
    DGType g = c.start;
    DriveModal([&] { EXPECT_TRUE(ShowGradeDialog(nullptr, u"设置优先级"_s, g)); },
               [&](QDialog *d) {
                 EXPECT_EQ(Child<QLineEdit>(d, u"ed"_s)->text(), c.start.ToUOS());
                 for (int i = 0; i < c.presses.size(); ++i) {
                   Click(d, c.presses[i] == u"up"_s ? u"btnUp"_s : u"btnDown"_s);
                   EXPECT_EQ(Child<QLineEdit>(d, u"ed"_s)->text(), c.shown[i]);
                 }
                 Click(d, u"BtnOk"_s);
               });
    EXPECT_EQ(g.ToUOS(), c.shown.last());
  }

  // The weight 2^n stays a sensible number: the steps stop at the bound, and the dialog
  // says where it is.
  for (const int dir : {+1, -1}) {
    // Starts one step inside the bound, so the button is still enabled and a single press reaches
    // the limit.
    DGType g = grade(dir * (TfmDGGet::KDGStepLimit - 1));
    DriveModal([&] { EXPECT_TRUE(ShowGradeDialog(nullptr, u"t"_s, g)); },
               [&](QDialog *d) {
                 auto *button = Child<QPushButton>(d, dir > 0 ? u"btnUp"_s : u"btnDown"_s);
                 EXPECT_TRUE(button->isEnabled());
                 Click(d, dir > 0 ? u"btnUp"_s : u"btnDown"_s);
                 EXPECT_FALSE(button->isEnabled());
                 // click() does nothing on a disabled button, so n must still be exactly at the
                 // limit after OK.
                 button->click();
                 EXPECT_FALSE(Child<QLabel>(d, u"lbRange"_s)->text().isEmpty());
                 Click(d, u"BtnOk"_s);
               });
    EXPECT_EQ(g.n, dir * TfmDGGet::KDGStepLimit);
    EXPECT_GT(g.Value, 0.0f);
    // With the weight 2^n, this ceiling admits n = 20 (1048576) but not n = 21 (2097152). The
    // check for more than 0 covers the negative end, where the weight shrinks towards zero.
    EXPECT_LT(g.Value, 2e6f);
  }

  DGType g = grade(0);
  DriveModal([&] { EXPECT_FALSE(ShowGradeDialog(nullptr, u"t"_s, g)); },
             [](QDialog *d) {
               Click(d, u"btnUp"_s);
               Click(d, u"BtnCancel"_s);
             });
  // The step up was made in the dialog only; Cancel leaves the caller's grade at 0.
  EXPECT_EQ(g.n, 0);
}

TEST_F(small_dialogs, NumberDialogStartsOnTheValueWithinItsLimits) {
  uint16_t value = 1;
  DriveModal([&] { EXPECT_TRUE(ShowNumberDialog(nullptr, u"场地容量上限"_s, 1, value, 65535)); },
             [](QDialog *d) {
               auto *spin = Child<QSpinBox>(d, u"edWord"_s);
               EXPECT_TRUE(spin->isVisibleTo(d));
               EXPECT_EQ(spin->value(), 1);
               EXPECT_EQ(spin->minimum(), 1);
               EXPECT_EQ(spin->maximum(), 65535);
               // Selecting the text first makes the typed digits replace the 1 instead of joining
               // it.
               spin->selectAll();
               QTest::keyClicks(spin, u"70000"_s);
               Click(d, u"BtnOk"_s);
             });
  // The range alone would not reveal a wrapped value: 70000 cut to 16 bits is 4464, which lies
  // within the limits. The exact comparison below tells the two apart.
  EXPECT_GE(value, 1);
  EXPECT_LE(value, 65535);
  EXPECT_EQ(value, 7000);  // the spin edit takes no digit beyond its maximum
}

// The number and grade dialogs are freed after their call, not kept by their owner.
TEST_F(small_dialogs, DialogsAreFreedAfterTheirCall) {
  // A dialog with a parent lives until the parent is destroyed unless it is freed earlier, so the
  // owner has to outlive the calls for leftovers to be seen.
  QWidget owner;
  uint16_t value = 5;
  DGType g;
  for (int i = 0; i < 3; ++i) {
    DriveModal([&] { ShowNumberDialog(&owner, u"t"_s, 1, value, 10); }, [](QDialog *d) { d->reject(); });
    DriveModal([&] { ShowGradeDialog(&owner, u"t"_s, g); }, [](QDialog *d) { d->reject(); });
  }
  // Dialogs that were merely hidden on closing would still be children here, six of them after
  // three rounds of two.
  EXPECT_TRUE(owner.findChildren<QDialog *>().isEmpty());
}

}  // namespace small_dialogs_test
