// What the window program sets up once per process, as its main() and these tests' main()
// run it: the program core and Qt's own dialogs in Chinese.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "common/rule_manager.h"
#include "engine/core_startup.h"
#include "shell/process_setup.h"

using namespace Qt::StringLiterals;

TEST(ProcessSetup, MakesTheProgramCore) {
  ASSERT_TRUE(ZoCoreInitialized());
  ASSERT_NE(GRuleManager, nullptr);
  EXPECT_EQ(GRuleManager->Count(), 43);
}

TEST(ProcessSetup, QtsOwnDialogsSpeakChinese) {
  QFileDialog d(nullptr, u"打开"_s);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  auto *box = d.findChild<QDialogButtonBox *>();
  ASSERT_NE(box, nullptr);
  QPushButton *cancel = box->button(QDialogButtonBox::Cancel);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), u"取消"_s);
  EXPECT_NE(QFileDialog::tr("Look in:"), u"Look in:"_s);
}
