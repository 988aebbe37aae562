/*
 * Exercises the colour, centred-text, popup and font helpers, then the notifier that shows message
 * boxes. A box blocks its caller, so AnswerBox queues a zero timer first, and the Notify or Ask
 * call that follows returns once that timer's code has pressed a button. The current notifier is
 * shared by the whole process: the tests that replace it put the previous one back, so that later
 * tests find it unchanged.
 */
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include "platform/message_boxes.h"
#include "shell/ui_helpers.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace ui_helpers_test {

// The lowest byte is red and the third byte blue: 0x0000FF is pure red, and 0xF8F1E9 becomes
// QColor(0xE9, 0xF1, 0xF8). Both directions are checked with the same pairs.
TEST(UiHelpers, ColourValuesAreBlueGreenRed) {
  const struct {
    int value;
    QColor color;
  } cases[] = {
      {0x0000FF, QColor(255, 0, 0)},    {0x00FF00, QColor(0, 255, 0)},   {0xFF0000, QColor(0, 0, 255)},
      {0x808000, QColor(0, 128, 128)},  {0xF8F1E9, QColor(0xE9, 0xF1, 0xF8)}, {0x000000, QColor(0, 0, 0)},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(TColorToQColor(c.value), c.color) << std::hex << c.value;
    EXPECT_EQ(QColorToTColor(c.color), c.value) << std::hex << c.value;
  }
  // The top byte of a stored value is no colour.
  EXPECT_EQ(TColorToQColor(0x7F123456), QColor(0x56, 0x34, 0x12));
}

TEST(UiHelpers, CentredTextKeepsAmpersandsAndLines) {
  QImage image(200, 100, QImage::Format_ARGB32);
  QPainter painter(&image);
  const QRect box(0, 0, 200, 100);
  const QRect one = MeasureCenteredText(painter, box, u"A&B"_s);
  const QRect two = MeasureCenteredText(painter, box, u"A&B\nC"_s);
  // "&" takes room of its own instead of underlining the next letter.
  EXPECT_GT(one.width(), MeasureCenteredText(painter, box, u"AB"_s).width());
  EXPECT_GT(two.height(), one.height());
  EXPECT_EQ(one.center().x(), box.center().x());
  // Drawing reports the rectangle that measuring gave for the same box and text, so the two must
  // lay text out alike.
  EXPECT_EQ(DrawCenteredText(painter, box, u"A&B"_s), one);
}

TEST(UiHelpers, PopupOpensAtTheCellsBottomLeft) {
  QWidget host;
  host.resize(300, 200);
  host.move(40, 30);
  host.show();
  QMenu menu;
  menu.addAction(u"x"_s);
  PopupAtCellBottomLeft(menu, host, QRect(10, 20, 50, 16));
  // QRect::bottom() is the last row inside the rectangle, so y is 20 + 16 - 1 = 35 and not 36.
  EXPECT_EQ(menu.pos(), host.mapToGlobal(QPoint(10, 35)));
  menu.close();
}

TEST(UiHelpers, FontsOfTheDesignAreTheInstalledChineseFont) {
  const QString installed = QString::fromUtf16(KUIFontFamily);
  for (const QString &name : {u"宋体"_s, u"黑体"_s, u"楷体"_s}) {
    EXPECT_EQ(UIFontFamily(name), installed);
    // QFont::family() repeats the name asked for, while QFontInfo tells the family really matched.
    // This check therefore covers a font made directly from the design's name, without
    // UIFontFamily.
    EXPECT_EQ(QFontInfo(QFont(name, 10)).family(), installed) << name.toStdString();
  }
  // A family that is not one of the design's Chinese names passes through unchanged.
  EXPECT_EQ(UIFontFamily(u"Tahoma"_s), u"Tahoma"_s);
  const QFont bold = UIFont(u"黑体"_s, 10, true);
  EXPECT_EQ(bold.family(), installed);
  EXPECT_EQ(bold.pointSize(), 10);
  EXPECT_TRUE(bold.bold());
  EXPECT_EQ(QApplication::font().family(), installed);
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), installed);
}

namespace {

// Answers the next message box from inside its modal loop: checks what it shows, then
// presses the button with the given text (Escape when empty).
void AnswerBox(const QString &caption, const QString &text, QMessageBox::Icon icon, const QStringList &buttons,
               const QString &press) {
  // The timer can fire only when an event loop runs, which is the loop of the box opened by the
  // caller's next statement. The lambda captures by copy because AnswerBox has returned by then.
  QTimer::singleShot(0, [=] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only the lambda, not the test that called AnswerBox.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), caption);
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->icon(), icon);
    QStringList shown;
    for (QAbstractButton *b : box->buttons()) shown.append(b->text());
    // Both lists are sorted, so the check is about which buttons there are and not about their
    // order.
    shown.sort();
    QStringList wanted = buttons;
    wanted.sort();
    EXPECT_EQ(shown, wanted);
    if (press.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    for (QAbstractButton *b : box->buttons())
      if (b->text() == press) b->click();
  });
}

}  // namespace

TEST(MessageBoxNotifier, ShowsMessagesAndQuestions) {
  TMessageBoxNotifier boxes;
  AnswerBox(u"提示"_s, u"保存成功！"_s, QMessageBox::Information, {u"确定"_s}, u"确定"_s);
  boxes.Notify(TNotifyKind::Info, u"提示"_s, u"保存成功！"_s);
  AnswerBox(u"错误"_s, u"<b>x</b>"_s, QMessageBox::Critical, {u"确定"_s}, u"确定"_s);
  boxes.Notify(TNotifyKind::Error, u"错误"_s, u"<b>x</b>"_s);

  // An empty press means Escape: it must give Cancel where there is such a button and No where
  // there is none. The 确定 button of OkCancel is reported as Yes.
  const struct {
    TAskButtons buttons;
    QString press;
    TAskAnswer answer;
  } cases[] = {
      {TAskButtons::YesNo, u"是"_s, TAskAnswer::Yes},
      {TAskButtons::YesNo, u"否"_s, TAskAnswer::No},
      {TAskButtons::YesNo, u""_s, TAskAnswer::No},
      {TAskButtons::YesNoCancel, u"否"_s, TAskAnswer::No},
      {TAskButtons::YesNoCancel, u"取消"_s, TAskAnswer::Cancel},
      {TAskButtons::YesNoCancel, u""_s, TAskAnswer::Cancel},
      {TAskButtons::OkCancel, u"确定"_s, TAskAnswer::Yes},
      {TAskButtons::OkCancel, u"取消"_s, TAskAnswer::Cancel},
      {TAskButtons::OkCancel, u""_s, TAskAnswer::Cancel},
  };
  for (const auto &c : cases) {
    QStringList buttons = {u"是"_s, u"否"_s};
    // YesNo keeps 是 and 否, OkCancel replaces them with 确定, and both kinds other than YesNo gain
    // 取消, so YesNoCancel expects three buttons.
    if (c.buttons == TAskButtons::OkCancel) buttons = {u"确定"_s};
    if (c.buttons != TAskButtons::YesNo) buttons.append(u"取消"_s);
    AnswerBox(u"提示"_s, u"是否继续?"_s, QMessageBox::Question, buttons, c.press);
    EXPECT_EQ(boxes.Ask(TNotifyKind::Question, u"提示"_s, u"是否继续?"_s, c.buttons), c.answer)
        << c.press.toStdString();
  }
}

// The recording notifier keeps what would have been shown and answers from its script;
// the notifier before it is back when it goes.
TEST(MessageBoxNotifier, TestsRecordAndScript) {
  TNotifier *before = &GetNotifier();
  {
    TCapturingNotifier notes;
    EXPECT_EQ(&GetNotifier(), &notes);
    notes.Answer(TAskAnswer::Yes);
    EXPECT_EQ(AskYesNoCancel(u"提示"_s, u"是否保存当前任务？"_s), TAskAnswer::Yes);
    NotifyWarning(u"警告"_s, u"w"_s);
    // The notices are indexed below, so a wrong count has to stop the test here. They stand in
    // call order: the question, then the warning.
    ASSERT_EQ(notes.Notices.size(), 2u);
    EXPECT_EQ(notes.Notices[0].Buttons, TAskButtons::YesNoCancel);
    EXPECT_EQ(notes.Notices[0].Kind, TNotifyKind::Question);
    EXPECT_EQ(notes.Notices[1].Kind, TNotifyKind::Warning);
    EXPECT_FALSE(notes.Notices[1].Buttons.has_value());
  }
  EXPECT_EQ(&GetNotifier(), before);
}

TEST(MessageBoxNotifier, TheProgramShowsMessageBoxes) {
  // Nothing is installed while SetupApplicationUI runs, so the message box notifier found
  // afterwards must come from it.
  TNotifier *before = SetNotifier(nullptr);
  SetupApplicationUI();
  EXPECT_NE(dynamic_cast<TMessageBoxNotifier *>(&GetNotifier()), nullptr);
  EXPECT_EQ(QApplication::font().family(), QString::fromUtf16(KUIFontFamily));
  // Without this, messages of later tests would open boxes that wait for a click.
  SetNotifier(before);
}

// A notifier that cannot ask (the core's stderr one) gives the cautious answer.
TEST(MessageBoxNotifier, TheStderrNotifierAnswersCautiously) {
  TStderrNotifier quiet;
  EXPECT_EQ(quiet.Ask(TNotifyKind::Question, u"提示"_s, u"q"_s, TAskButtons::YesNo), TAskAnswer::No);
  EXPECT_EQ(quiet.Ask(TNotifyKind::Question, u"提示"_s, u"q"_s, TAskButtons::YesNoCancel), TAskAnswer::Cancel);
}

}  // namespace ui_helpers_test
