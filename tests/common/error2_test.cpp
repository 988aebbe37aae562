/*
 * Checks how errors are gathered, turned into text and shown. TError2 holds a keynote with details
 * and TErrors a list of pairs; both build their text on request, and Dialog hands it to whichever
 * notifier SetNotifier installed last. The dialog test puts a recorder in that place for one block
 * and then looks at what arrived. EchoValue, tested last, shortens a value before it is quoted in
 * a message.
 */
#include "common/error2.h"
#include "common/notifier.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Stores each call in order, so a test can check kind, caption and text after the calls are over.
struct TRecordingNotifier : TNotifier {
  struct Msg { TNotifyKind kind; QString caption, text; };
  std::vector<Msg> messages;
  void Notify(TNotifyKind kind, const QString &caption, const QString &text) override {
    messages.push_back({kind, caption, text});
  }
};

// Installs a notifier for one test and restores the previous one.
struct TNotifierGuard {
  // SetNotifier returns the notifier it replaces, and the destructor puts that one back. Only the
  // address of n is passed on, so n must outlive the guard.
  TNotifier *previous;
  explicit TNotifierGuard(TNotifier &n) : previous(SetNotifier(&n)) {}
  ~TNotifierGuard() { SetNotifier(previous); }
};

}  // namespace

TEST(Error2, TextIsKeynoteColonThenCrLfBeforeEachDetail) {
  TError2 e;
  e.SetKeynote(u"K"_s);
  e.AddDetail(u"d1"_s);
  e.AddDetail(u"d2"_s);
  EXPECT_EQ(e.Text(), u"K:\r\nd1\r\nd2"_s);
  EXPECT_EQ(e.DetailCount(), 2);
}

TEST(Error2, TextWithoutDetailsIsKeynoteAlone) {
  TError2 e;
  e.SetKeynote(u"不得为空!"_s);
  EXPECT_EQ(e.Text(), u"不得为空!"_s);
  EXPECT_EQ(TError2{}.Text(), QString());
}

TEST(Error2, EmptyUntilSomethingIsRecorded) {
  TError2 e;
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_FALSE(e.Checked());
  e.Add(u"张三"_s, u"无课"_s);
  EXPECT_FALSE(e.IsEmpty());
  EXPECT_TRUE(e.Checked());
  EXPECT_EQ(e.Details, QStringList{u"张三:无课"_s});
  // A detail alone, without a keynote, still counts.
  EXPECT_EQ(e.Text(), u":\r\n张三:无课"_s);
  e.SetKeynote(u"K"_s);
  EXPECT_EQ(e.DetailCount(), 1);  // SetKeynote keeps the details
}

TEST(Errors, ValuesJoinWithCrLf) {
  TErrors es;
  EXPECT_TRUE(es.IsEmpty());
  EXPECT_EQ(es.ToText(), QString());
  es.Add(u"语文"_s, u"无教师"_s);
  es.Add(u"数学"_s, u"课时过多"_s);
  EXPECT_EQ(es.Count(), 2);
  EXPECT_EQ(es.Items[0].ToString(), u"语文:无教师"_s);
  EXPECT_EQ(es.ToText(), u"语文:无教师\r\n数学:课时过多"_s);
}

TEST(Error2, DialogGoesToTheInstalledNotifierAsAnError) {
  // Declared outside the block so that it outlives the guard and can still be read once the old
  // notifier is back.
  TRecordingNotifier rec;
  {
    TNotifierGuard guard(rec);
    TError2 e;
    e.SetKeynote(u"K"_s);
    e.AddDetail(u"d"_s);
    e.Dialog(u"错误"_s);
    TErrors es;
    es.Add(u"a"_s, u"b"_s);
    es.Dialog(u"提示"_s);
  }
  ASSERT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(rec.messages[0].kind, TNotifyKind::Error);
  EXPECT_EQ(rec.messages[0].caption, u"错误"_s);
  EXPECT_EQ(rec.messages[0].text, u"K:\r\nd"_s);
  EXPECT_EQ(rec.messages[1].caption, u"提示"_s);
  EXPECT_EQ(rec.messages[1].text, u"a:b"_s);
  // The guard restored the stderr notifier.
  EXPECT_NE(dynamic_cast<TStderrNotifier *>(&GetNotifier()), nullptr);
}

TEST(EchoValue, ShortValuesWholeLongOnesCutWithAnEllipsis) {
  const QString sixty(KEchoChars, u'张');
  const QString emoji = u"😀"_s;  // two UTF-16 units
  struct TCase {
    QString Value, Shown;
  };
  const TCase cases[] = {
      {QString(), QString()},
      {u"王五"_s, u"王五"_s},
      {sixty, sixty},
      {sixty + u"李"_s, sixty + u"…"_s},
      {QString(1'000'000, u'x'), QString(KEchoChars, u'x') + u"…"_s},
      // A cut never splits a character.
      {QString(KEchoChars - 1, u'a') + emoji + u"b"_s, QString(KEchoChars - 1, u'a') + u"…"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Value.size());
    EXPECT_EQ(EchoValue(QStringView(c.Value)), c.Shown);
    // The UTF-8 overload must cut at the same place, though 张 takes three bytes: the limit counts
    // UTF-16 units, not bytes.
    const std::string utf8 = c.Value.toStdString();
    EXPECT_EQ(EchoValue(std::string_view(utf8)), c.Shown);
  }
  // Four-byte characters in UTF-8 are cut at their start.
  std::string wide;
  // Each emoji is two UTF-16 units, so KEchoChars / 2 of them fit before the ellipsis.
  for (int i = 0; i < 100; ++i) wide += "😀";
  EXPECT_EQ(EchoValue(std::string_view(wide)), QString(emoji).repeated(KEchoChars / 2) + u"…"_s);
}
