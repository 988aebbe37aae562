// The combined lessons dialog on the small school: listing, making and splitting combined
// items, the refusals, and that splitting gives back the original single-class items.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "requirements/combined_lessons.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace combined_lessons_test {

// Each test starts from a freshly built small school. The notifier records messages, so refusals
// can be read back from Notes instead of waiting in a message box.
class combined_lessons : public ::testing::Test {
protected:
  void SetUp() override { School = BuildSmallSchool(1, false); }
  // The whole task as text. Comparing two such texts shows any change to saved data, wherever in
  // the model it was made.
  static std::string Doc() { return GInst->SaveToJosn(false).dump(); }
  static QStringList Entries(const TFM合班课 &f) {
    QStringList r;
    for (int i = 0; i < f.lv->count(); ++i) r.append(f.lv->item(i)->text());
    return r;
  }
  static QAction *SubjectItem(const TFM合班课 &f, const QString &name) {
    // The menu is matched by subject text. The result is null when no action has that name, and
    // the tests trigger it unchecked, so a name passed here must exist in pmNew.
    for (QAction *a : f.pmNew->actions())
      if (a->text() == name) return a;
    return nullptr;
  }
  static std::function<void(QDialog *)> TickClasses(const QStringList &names) {
    return [names](QDialog *d) {
      auto *lv = Child<QListWidget>(d, u"lv"_s);
      // Only adds ticks. A row the picker opens with already ticked stays ticked.
      for (int i = 0; i < lv->count(); ++i)
        if (names.contains(lv->item(i)->text())) lv->item(i)->setCheckState(Qt::Checked);
      QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
    };
  }
  // The plan items of one subject as their document texts, sorted: split items are
  // appended to the task's list, so only their order may differ.
  static std::vector<std::string> ItemsOf(const QString &course) {
    // An item belongs to the subject if its dumped text contains the name anywhere, so pass a name
    // that occurs in no other subject's items.
    std::vector<std::string> r;
    const nlohmann::ordered_json doc = GInst->SaveToJosn(false);
    for (const auto &e : doc["Elems"])
      if (e.dump().find(course.toStdString()) != std::string::npos) r.push_back(e.dump());
    std::sort(r.begin(), r.end());
    return r;
  }

  TFixtureTask Task;
  TCapturingNotifier Notes;
  TSmallSchool School;
};

TEST_F(combined_lessons, ListsTheCombinedItemsAndOpensWithoutChanges) {
  // Taken before the dialog is constructed, so a change made by the constructor or by showing it
  // would be caught as well.
  const std::string before = Doc();
  TFM合班课 f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(Entries(f), (QStringList{u"体育(高一1班,高一2班)"_s}));
  QTest::mouseClick(f.btnClose, Qt::LeftButton);
  EXPECT_EQ(Doc(), before);
}

TEST_F(combined_lessons, DifferentTeachersAreRefused) {
  TFM合班课 f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  // 数学: 李老师 in classes 1 and 2, 王老师 in class 3.
  DriveModal([&] { SubjectItem(f, u"数学"_s)->trigger(); }, TickClasses({u"高一1班"_s, u"高一3班"_s}));
  // A fatal check, because the next line indexes the first notice.
  ASSERT_EQ(Notes.Notices.size(), 1u);
  EXPECT_TRUE(Notes.Notices[0].Text.startsWith(u"教师不一致!"_s)) << Notes.Notices[0].Text.toStdString();
  EXPECT_EQ(Doc(), before);
  EXPECT_EQ(f.lv->count(), 1);
}

TEST_F(combined_lessons, MergingAndDeletingGivesBackTheItems) {
  const std::vector<std::string> english = ItemsOf(u"英语"_s);
  TFM合班课 f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  DriveModal([&] { SubjectItem(f, u"英语"_s)->trigger(); }, TickClasses({u"高一1班"_s, u"高一2班"_s}));
  EXPECT_TRUE(Notes.Notices.empty());
  ASSERT_EQ(f.lv->count(), 2);
  EXPECT_EQ(f.lv->item(1)->text(), u"英语(高一1班,高一2班)"_s);
  EXPECT_EQ(f.lv->currentRow(), 1);
  // A combined item is one object shared by its classes, so looking it up through either class
  // gives the same pointer. After the split the pointers differ.
  EXPECT_EQ(School.Elem(0, u"英语"_s), School.Elem(1, u"英语"_s));
  // Delete works on the current row, which the merge has just moved to the new item at row 1. The
  // 体育 item at row 0 therefore stays.
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  EXPECT_EQ(f.lv->count(), 1);
  EXPECT_NE(School.Elem(0, u"英语"_s), School.Elem(1, u"英语"_s));
  EXPECT_EQ(ItemsOf(u"英语"_s), english);
}

TEST_F(combined_lessons, DeletingNeedsASelection) {
  TFM合班课 f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  f.lv->clearSelection();
  // A list widget keeps its current row apart from its selection, so both are cleared to leave
  // nothing to delete.
  f.lv->setCurrentRow(-1);
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  ASSERT_EQ(Notes.Notices.size(), 1u);
  EXPECT_EQ(Notes.Notices[0].Text, u"请先选择要删除的合班课!"_s);
  EXPECT_EQ(f.lv->count(), 1);
}

}  // namespace combined_lessons_test
