// The progress window behind the core's progress procedures: counting in parts, reset,
// closing twice, calls without a window, and the owner taking the window with it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <memory>

#include "common/progress_forms.h"
#include "shell/progress_form.h"

using namespace Qt::StringLiterals;

namespace progress_form_test {

// Each test starts with the progress forms installed and no window opened by the fixture; the
// tests share the global GProgressForm, so whatever one leaves open has to be cleared before the
// next.
class ProgressForm : public ::testing::Test {
protected:
  void SetUp() override {
    InstallProgressForms();
  }
  void TearDown() override {
    // Runs even when an ASSERT has ended the test early, and comes before the port is reset so
    // that the close still happens with the port set.
    CloseProgress();
    SetProgressPort(nullptr);
  }
};

TEST_F(ProgressForm, StepsFillTheBarAndResetEmptiesItWithTheWindowOpen) {
  OpenProgress(nullptr, u"正在自动排课..."_s, 120);
  ASSERT_TRUE(GProgressForm);
  EXPECT_EQ(GProgressForm->lbTitle->text(), u"正在自动排课..."_s);
  EXPECT_EQ(GProgressForm->ProTotalParts(), 120);
  EXPECT_EQ(GProgressForm->ProPartsComplete(), 0);
  EXPECT_TRUE(GProgressForm->isVisible());
  EXPECT_EQ(GProgressForm->size(), QSize(416, 121));
  // 60 of 120 parts give 50 percent; the second 60 bring it to 100.
  for (int i = 0; i < 60; ++i) StepProgress(1);
  EXPECT_EQ(GProgressForm->ProPercent(), 50);
  for (int i = 0; i < 60; ++i) StepProgress(1);
  EXPECT_EQ(GProgressForm->ProPartsComplete(), 120);
  EXPECT_EQ(GProgressForm->ProPercent(), 100);
  ResetProgress();
  ASSERT_TRUE(GProgressForm);
  EXPECT_EQ(GProgressForm->ProPartsComplete(), 0);
  EXPECT_TRUE(GProgressForm->isVisible());
  CloseProgress();
  EXPECT_FALSE(GProgressForm);
  // A second close finds no window and must leave things as they are.
  CloseProgress();
  EXPECT_FALSE(GProgressForm);
}

TEST_F(ProgressForm, StepAndResetWithoutAWindowDoNothing) {
  StepProgress(5);
  ResetProgress();
  EXPECT_FALSE(GProgressForm);
  EXPECT_FALSE(GetProgressPort().IsOpen());
}

TEST_F(ProgressForm, TheOwnerTakesTheWindowWithIt) {
  auto owner = std::make_unique<QWidget>();
  OpenProgress(owner.get(), u"x"_s, 3);
  ASSERT_TRUE(GProgressForm);
  EXPECT_EQ(GProgressForm->parentWidget(), owner.get());
  // Qt deletes child widgets with their parent, so GProgressForm must turn false here without any
  // CloseProgress call.
  owner.reset();
  EXPECT_FALSE(GProgressForm);
  StepProgress(1);  // harmless after the owner went
  CloseProgress();
}

TEST_F(ProgressForm, ANewWindowReplacesTheOpenOne) {
  OpenProgress(nullptr, u"a"_s, 3);
  // Moves the count off zero, so the 0 expected below shows that the new window doesn't inherit
  // it.
  StepProgress(2);
  OpenProgress(nullptr, u"b"_s, 7);
  ASSERT_TRUE(GProgressForm);
  EXPECT_EQ(GProgressForm->ProTotalParts(), 7);
  EXPECT_EQ(GProgressForm->ProPartsComplete(), 0);
}

}  // namespace progress_form_test
