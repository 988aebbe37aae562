// The arrange and unarrange picker on the small school: which pieces the selection
// returns for each choice, the two refusals of "执行", the lesson kinds the calendar
// lacks, and the option that may move other placed lessons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>

#include "common/zo_fault.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/inst.h"
#include "requirements/zo_desk.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace zo_desk_test {

// Builds the selection of lesson kinds, indexed by QType. Arguments left out are false, so
// Kinds(true) selects 正 alone.
TQArray<bool> Kinds(bool z, bool b = false, bool e = false, bool w = false) {
  TQArray<bool> q{};
  q[QType::正] = z;
  q[QType::补] = b;
  q[QType::早] = e;
  q[QType::晚] = w;
  return q;
}

// Clicks the box's indicator (the middle of a wide box may lie past its text).
void ClickBox(QCheckBox *ck) { QTest::mouseClick(ck, Qt::LeftButton, {}, QPoint(7, ck->height() / 2)); }

class ZoDesk : public ::testing::Test {
protected:
  void SetUp() override {
    School = BuildSmallSchool(1, true);
    // Two waiting pieces besides the placed ones: neither locked.
    for (TParket *p : GInst->FParkets)
      if (p->GetSettled() && !p->FFixed && Waiting.size() < 2) {
        // Taking a piece off makes GetSettled false. The pieces are collected in task order, which
        // a later test relies on when it compares a whole selection with this list.
        p->TakeOff();
        Waiting.push_back(p);
      }
  }
  // The pieces of the task, in its order, that pass the test.
  static std::vector<TParket *> Where(const std::function<bool(const TParket *)> &Test) {
    std::vector<TParket *> r;
    for (TParket *p : GInst->FParkets)
      if (Test(p)) r.push_back(p);
    return r;
  }
  // A piece counts for each class its lesson includes, so a shared lesson matches class 1 as well
  // as class 2.
  static bool Has(const TParket *p, const TBan *b) {
    const std::vector<TBan *> bans = p->FPatt->GetBans();
    return std::find(bans.begin(), bans.end(), b) != bans.end();
  }

  TFixtureTask Task;
  TCapturingNotifier Notes;
  TSmallSchool School;
  std::vector<TParket *> Waiting;
};

TEST_F(ZoDesk, SelectionTable) {
  // Guards the table below: without locked and waiting pieces, several of its rows would pass
  // while proving nothing.
  ASSERT_EQ(School.Locked.size(), 2u);
  ASSERT_EQ(Waiting.size(), 2u);
  TBan *b1 = School.Bans[0], *b2 = School.Bans[1], *b3 = School.Bans[2];
  struct TCase {
    const char *Name;
    std::vector<TBan *> Bans;
    TQArray<bool> Q;
    // The placement filter: 0 accepts both states, -1 only waiting pieces, 1 only placed ones.
    int Settled;
    std::function<bool(const TParket *)> Expected;
  };
  const std::vector<TCase> cases = {
      {"every unlocked piece, placed or not", School.Bans, Kinds(true), 0, [](const TParket *p) { return !p->FFixed; }},
      {"only waiting", School.Bans, Kinds(true), -1,
       [](const TParket *p) { return !p->FFixed && !p->GetSettled(); }},
      {"only placed", School.Bans, Kinds(true), 1, [](const TParket *p) { return !p->FFixed && p->GetSettled(); }},
      {"regular lessons unchecked", School.Bans, Kinds(false, true, true, true), 0,
       [](const TParket *) { return false; }},
      {"no class", {}, Kinds(true), 0, [](const TParket *) { return false; }},
      {"class 3 only", {b3}, Kinds(true), 0, [&](const TParket *p) { return !p->FFixed && Has(p, b3); }},
      {"class 2 takes the combined lesson of classes 1 and 2", {b2}, Kinds(true), 0,
       [&](const TParket *p) { return !p->FFixed && Has(p, b2); }},
      {"classes 1 and 3, placed", {b1, b3}, Kinds(true), 1,
       [&](const TParket *p) { return !p->FFixed && p->GetSettled() && (Has(p, b1) || Has(p, b3)); }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    // The output starts with a made-up entry that is only compared as a pointer. If SelectParkets
    // appended to the list instead of replacing it, this entry would remain and the comparison
    // would fail, even where nothing is expected.
    std::vector<TParket *> got{reinterpret_cast<TParket *>(1)};
    SelectParkets(c.Bans, c.Q, false, got, c.Settled);
    // Both vectors must match in order too, so the selection has to keep the order of the task.
    EXPECT_EQ(got, Where(c.Expected));
    for (TParket *l : School.Locked) EXPECT_EQ(std::count(got.begin(), got.end(), l), 0);
  }
  // The combined lesson of classes 1 and 2 is among class 2's pieces.
  std::vector<TParket *> ofClass2;
  // The table row for class 2 would also hold if no shared piece existed, so its presence is
  // checked separately.
  SelectParkets({b2}, Kinds(true), false, ofClass2, 0);
  EXPECT_TRUE(std::any_of(ofClass2.begin(), ofClass2.end(), [&](const TParket *p) { return Has(p, b1) && Has(p, b2); }));
}

TEST_F(ZoDesk, OpensWithEveryClassAndTheCalendarsKinds) {
  // The second argument picks the mode: 1 arranges and -1 unarranges.
  TfmZoDesk f(nullptr, 1);
  EXPECT_EQ(f.windowTitle(), u"自动排课"_s);
  EXPECT_EQ(f.lv->count(), 3);
  EXPECT_EQ(f.CheckedBans(), School.Bans);
  EXPECT_TRUE(f.ck正->isEnabled() && f.ck正->isChecked());
  // The calendar has no make-up, early or evening lessons.
  for (QCheckBox *ck : {f.ck补, f.ck早, f.ck晚}) {
    EXPECT_FALSE(ck->isEnabled()) << ck->text().toStdString();
    EXPECT_FALSE(ck->isChecked()) << ck->text().toStdString();
  }
  // This dialog is not shown, so isVisible would be false for every child; isHidden reports
  // whether the box itself was hidden.
  EXPECT_FALSE(f.ck再限于剩余未排->isHidden());
  EXPECT_TRUE(f.ck再限于课表选中->isHidden());
  EXPECT_TRUE(f.ck允许触动消极课子->isHidden());
  f.BtnUnCheckAllBansClick();
  EXPECT_TRUE(f.CheckedBans().empty());
  f.lv->item(2)->setCheckState(Qt::Checked);
  f.lv->item(0)->setCheckState(Qt::Checked);
  // The classes come back in the order they were ticked, third before first, not in list order.
  EXPECT_EQ(f.CheckedBans(), (std::vector<TBan *>{School.Bans[2], School.Bans[0]}));

  TfmZoDesk u(nullptr, -1);
  EXPECT_EQ(u.windowTitle(), u"撤销排课"_s);
  EXPECT_TRUE(u.ck再限于剩余未排->isHidden());
  // Only placed lessons can be taken off, so in this mode the filter is fixed at 1 without any box
  // being ticked. The option to move other lessons has no meaning here, and asking for it throws.
  EXPECT_EQ(u.SettledFilter(), 1);
  EXPECT_THROW(u.Get允许触动消极课子(), EZoFault);
}

TEST_F(ZoDesk, ExecuteRefusesAnEmptyChoice) {
  TfmZoDesk f(nullptr, 1);
  ASSERT_TRUE(ShowActive(&f));
  QTest::mouseClick(f.BtnUnCheckAllBans, Qt::LeftButton);
  QTest::mouseClick(f.btnOK, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Notes.Single().Text, u"请正确选择班级范围!"_s);
  EXPECT_EQ(Notes.Single().Caption, u"提示"_s);
  Notes.Clear();
  QTest::mouseClick(f.btnDoCheckAllBans, Qt::LeftButton);
  // 正 is the only kind enabled for this calendar, so unchecking it leaves no kind at all. The
  // classes are all ticked again first, so that this refusal is not hidden by the one about
  // classes.
  f.ck正->setChecked(false);
  QTest::mouseClick(f.btnOK, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Notes.Single().Text, u"请正确选择正补早晚课!"_s);
  Notes.Clear();
  f.ck正->setChecked(true);
  QTest::mouseClick(f.btnOK, Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(ZoDesk, AHiddenOptionIsNeverReturnedChecked) {
  TfmZoDesk f(nullptr, 1);
  ASSERT_TRUE(ShowActive(&f));
  // Ticking this box does two things: it narrows the filter to waiting pieces, and it reveals the
  // second option, which is hidden until then.
  ClickBox(f.ck再限于剩余未排);
  EXPECT_TRUE(f.ck允许触动消极课子->isVisible());
  EXPECT_EQ(f.SettledFilter(), -1);
  ClickBox(f.ck允许触动消极课子);
  EXPECT_TRUE(f.Get允许触动消极课子());
  ClickBox(f.ck再限于剩余未排);
  EXPECT_FALSE(f.ck允许触动消极课子->isVisible());
  // The second box was ticked when it disappeared, yet its getter must give false, because the
  // choice applies only while the box is offered.
  EXPECT_FALSE(f.Get允许触动消极课子());
  EXPECT_EQ(f.SettledFilter(), 0);
}

TEST_F(ZoDesk, EntryRoutinesReturnThePicksOrLeaveTheOutValues) {
  std::vector<TParket *> picked;
  bool others = false;
  // Waiting pieces only, letting the run move the others.
  DriveModal([&] { EXPECT_TRUE(TryPickParketsToArrange(nullptr, picked, others)); },
             [](QDialog *d) {
               // The order matters: the second box can be clicked only after the first has made it
               // visible.
               ClickBox(Child<QCheckBox>(d, u"ck再限于剩余未排"_s));
               ClickBox(Child<QCheckBox>(d, u"ck允许触动消极课子"_s));
               QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
             });
  EXPECT_EQ(picked, Waiting);
  EXPECT_TRUE(others);

  // Unarrange: the placed unlocked pieces of class 1.
  DriveModal([&] { EXPECT_TRUE(TryPickParketsToUnarrange(nullptr, picked)); },
             [](QDialog *d) {
               QTest::mouseClick(Child<QPushButton>(d, u"BtnUnCheckAllBans"_s), Qt::LeftButton);
               Child<QListWidget>(d, u"lv"_s)->item(0)->setCheckState(Qt::Checked);
               QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
             });
  // Rules out an empty selection, for which the comparison below could hold without proving
  // anything.
  EXPECT_FALSE(picked.empty());
  EXPECT_EQ(picked, Where([&](const TParket *p) { return !p->FFixed && p->GetSettled() && Has(p, School.Bans[0]); }));

  // Cancel leaves both out values as they were.
  const std::vector<TParket *> before = picked;
  // A fresh dialog has the option unticked, which would give false. Starting from true therefore
  // shows that a cancelled call writes nothing back.
  others = true;
  DriveModal([&] { EXPECT_FALSE(TryPickParketsToArrange(nullptr, picked, others)); },
             [](QDialog *d) { QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton); });
  EXPECT_EQ(picked, before);
  EXPECT_TRUE(others);
}

}  // namespace zo_desk_test
