/*
 * Checks the text window in its writing and browsing modes. Windows built directly are read for
 * their buttons, flags, focus and Lines(). The modal calls are driven by pairs of functions, one
 * that opens the dialog and one that acts as the user inside it, after which the return value and
 * the caller's list are compared.
 */
#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/ui_support/ui_test_helpers.h"
#include "workspace/text_form.h"
#include "workspace/text_form_dialog.h"

using namespace Qt::StringLiterals;

TEST(TextForm, WrittenWithCancelHasButtonsAndNoCloseBox) {
  auto f = TTextForm::CreateWrite(nullptr, u"留言"_s, {u"甲"_s, u"乙"_s}, true);
  EXPECT_EQ(f->windowTitle(), u"留言"_s);
  EXPECT_FALSE(f->btn_ok->isHidden());
  EXPECT_FALSE(f->btn_Cancel->isHidden());
  EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f->windowFlags() & Qt::WindowSystemMenuHint);
  // Qt gives keyboard focus only within an active window, so the window has to be shown and
  // activated before the focus check.
  ASSERT_TRUE(ShowActive(f.get()));
  EXPECT_TRUE(f->Memo1->hasFocus());
  EXPECT_EQ(f->Lines(), (QStringList{u"甲"_s, u"乙"_s}));

  auto hidden = TTextForm::CreateWrite(nullptr, u"留言"_s, {}, false);
  EXPECT_TRUE(hidden->btn_ok->isHidden());
  EXPECT_TRUE(hidden->btn_Cancel->isHidden());
  EXPECT_TRUE(hidden->Lines().isEmpty());
}

TEST(TextForm, BrowsedIsReadOnlyWithoutButtons) {
  auto f = TTextForm::CreateBrowse(nullptr, u"说明"_s, {u"第一行"_s});
  EXPECT_TRUE(f->Memo1->isReadOnly());
  EXPECT_TRUE(f->btn_ok->isHidden());
  EXPECT_TRUE(f->btn_Cancel->isHidden());
  ASSERT_TRUE(ShowActive(f.get()));
  // The key presses reach the memo and have to be dropped there, leaving the text as given.
  TypeText(f->Memo1, u"改"_s);
  EXPECT_EQ(f->Lines(), QStringList{u"第一行"_s});
}

// A final line break ends the last line; an empty memo has no lines.
TEST(TextForm, LinesOfTheMemo) {
  auto f = TTextForm::CreateWrite(nullptr, u"t"_s, {}, true);
  // Plain splitting at the breaks would give "a\n" two lines and empty text one; here they count
  // as one and none.
  const struct {
    QString text;
    QStringList lines;
  } cases[] = {
      {u""_s, {}},
      {u"a"_s, {u"a"_s}},
      {u"a\n"_s, {u"a"_s}},
      {u"a\n\nb"_s, {u"a"_s, u""_s, u"b"_s}},
      {u"\n"_s, {u""_s}},
  };
  for (const auto &c : cases) {
    f->Memo1->setPlainText(c.text);
    EXPECT_EQ(f->Lines(), c.lines) << c.text.toStdString();
  }
}

TEST(TextForm, EditCopiesTheLinesBackOnlyOnOK) {
  QStringList lines = {u"旧"_s};
  DriveModal([&] { EXPECT_TRUE(TextFormEdit(nullptr, u"留言"_s, lines)); },
             [](QDialog *d) {
               auto *memo = Child<QPlainTextEdit>(d, u"Memo1"_s);
               // Moves to the end first, so that Return opens a new second line after 旧 instead of
               // splitting the text elsewhere.
               QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
               QTest::keyClick(memo, Qt::Key_Return);
               TypeText(memo, u"新"_s);
               QTest::mouseClick(Child<QPushButton>(d, u"btn_ok"_s), Qt::LeftButton);
             });
  EXPECT_EQ(lines, (QStringList{u"旧"_s, u"新"_s}));

  // The memo is emptied before Cancel, so a list written back by mistake would show up as empty.
  DriveModal([&] { EXPECT_FALSE(TextFormEdit(nullptr, u"留言"_s, lines)); },
             [](QDialog *d) {
               Child<QPlainTextEdit>(d, u"Memo1"_s)->clear();
               QTest::mouseClick(Child<QPushButton>(d, u"btn_Cancel"_s), Qt::LeftButton);
             });
  EXPECT_EQ(lines, (QStringList{u"旧"_s, u"新"_s}));
}

TEST(TextForm, BrowseShowsTheGivenFontSize) {
  DriveModal([] { TextFormBrowse(nullptr, u"说明"_s, {u"内容"_s}, 14); },
             [](QDialog *d) {
               EXPECT_EQ(Child<QPlainTextEdit>(d, u"Memo1"_s)->font().pointSize(), 14);
               // The browsing window shows no buttons, so the dialog is closed directly to end the
               // modal call.
               d->close();
             });
}
