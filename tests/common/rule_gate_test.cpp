/*
 * Checks how a rule gate is read from its short text, written back and shown to a user. FNSTo
 * builds a new gate and FNSParse overwrites an existing one, both against a rule whose notation,
 * modes and number target decide which texts are legal; ToFNS goes the other way and ToUOS gives
 * the display text. The rules come from the small test kit, so one text can be accepted by one
 * rule and refused by another. Refusals are compared as fault text through FaultOf, and warnings
 * are collected by a notifier that the fixture swaps in and out.
 */
#include "common/rule_gate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/eval_values.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "tests/common/test_rules.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;
using namespace test_rules;

namespace {

class TCapturingNotifier : public TNotifier {
public:
  QStringList FTexts;
  void Notify(TNotifyKind kind, const QString &, const QString &text) override {
    // Other kinds are dropped, so the size of FTexts is a count of warnings alone.
    if (kind == TNotifyKind::Warning) FTexts.append(text);
  }
};

// Installs a capturing notifier for the life of a test.
class RuleGateWithNotifier : public ::testing::Test {
protected:
  // The replaced notifier is kept and put back in TearDown, because FNotifier dies with the
  // fixture and a pointer to it left installed would dangle.
  void SetUp() override { FPrevious = SetNotifier(&FNotifier); }
  void TearDown() override { SetNotifier(FPrevious); }
  TCapturingNotifier FNotifier;
  TNotifier *FPrevious = nullptr;
};

// enGYR, G as the empty text, one mode, a number target that may be automatic.
TEST(RuleGate, TextsRoundTripForAnAutoNumberRule) {
  auto rule = Made<TRU测试单限自动>();
  struct Case {
    QString fns;
    bool zidong;
    EType level;
    float nwant;
    bool nauto;
  };
  // The empty text is G with no target, "~" sets zidong, and "n" in place of a number sets NAuto
  // while NWant stays 0. "R0" shows that this rule accepts a target of zero. Each text must come
  // back exactly, so 2.5 keeps its fraction and 3 is written without one.
  const Case cases[] = {
      {u"R3"_s, false, EType::R, 3.0f, false},  {u"Yn"_s, false, EType::Y, 0.0f, true},
      {u""_s, false, EType::G, 0.0f, false},    {u"~"_s, true, EType::G, 0.0f, false},
      {u"Y2.5"_s, false, EType::Y, 2.5f, false}, {u"R0"_s, false, EType::R, 0.0f, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fns.toStdString());
    const TRuleGate g = TRuleGate::FNSTo(*rule, c.fns);
    EXPECT_EQ(g.zidong, c.zidong);
    EXPECT_EQ(g.Level, c.level);
    EXPECT_EQ(g.NWant, c.nwant);
    EXPECT_EQ(g.NAuto, c.nauto);
    EXPECT_EQ(g.ToFNS(*rule), c.fns);
  }
}

TEST(RuleGate, TextsRoundTripForOtherNotationsAndModes) {
  auto three = Made<TRU测试三向>();
  // A rule with several modes writes the mode between level and number: "Y≤n" is level Y, mode ≤,
  // automatic target. The empty text and "~" carry no mode even here.
  for (const QString &fns : {u"Y≤n"_s, u"R=4"_s, u"Y≥0.5"_s, u""_s, u"~"_s})
    EXPECT_EQ(TRuleGate::FNSTo(*three, fns).ToFNS(*three), fns);
  EXPECT_EQ(TRuleGate::FNSTo(*three, u"Y≤n"_s).Mode, u'≤');

  auto tick = Made<TRU测试不排>();
  // This rule writes G as a character instead of as the empty text, and has no number, so a level
  // character is the whole text.
  for (const QString &fns : {u"√"_s, u"○"_s, u"×"_s, u"~"_s})
    EXPECT_EQ(TRuleGate::FNSTo(*tick, fns).ToFNS(*tick), fns);
  EXPECT_EQ(TRuleGate::FNSTo(*tick, u"○"_s).Level, EType::Y);

  auto kouri = Made<TRU测试口日>();
  // The mode character follows the level directly and ends the text, as this rule declares no
  // number target.
  EXPECT_EQ(TRuleGate::FNSTo(*kouri, u"R日"_s).Mode, u'日');
  EXPECT_EQ(TRuleGate::FNSTo(*kouri, u"R日"_s).ToFNS(*kouri), u"R日"_s);
}

TEST(RuleGate, RefusedTexts) {
  auto autoRule = Made<TRU测试单限自动>();
  auto fixedRule = Made<TRU测试单限>();
  auto three = Made<TRU测试三向>();
  auto tick = Made<TRU测试不排>();
  struct Case {
    const TRule *rule;
    QString fns;
    QString fault;
  };
  // The fault name tells which step refused the text: the level, the mode, the number, or the bare
  // FNSParse for characters left over at the end. "R3x" passes level and number and then fails on
  // "x"; "R03" fails in the number itself because of its leading zero. "G" is no level for a rule
  // that writes G as the empty text, while the empty text is no level for the tick rule.
  const Case cases[] = {
      {autoRule.get(), u"G"_s, u"TRuleGate.FNSParse.iPickupLevel"_s},
      {autoRule.get(), u"X3"_s, u"TRuleGate.FNSParse.iPickupLevel"_s},
      {autoRule.get(), u"R3x"_s, u"TRuleGate.FNSParse"_s},
      {autoRule.get(), u"Rnn"_s, u"TRuleGate.FNSParse"_s},
      {autoRule.get(), u"R"_s, u"TRuleGate.FNSParse.iPickupNWA"_s},
      {autoRule.get(), u"R03"_s, u"TRuleGate.FNSParse.iPickupNWA"_s},
      {autoRule.get(), u"~~"_s, u"TRuleGate.FNSParse.iPickupLevel"_s},
      {fixedRule.get(), u"Rn"_s, u"TRuleGate.FNSParse.iPickupNWA"_s},
      {three.get(), u"Y3"_s, u"TRuleGate.FNSParse.iPickupMode"_s},
      {three.get(), u"Y"_s, u"TRuleGate.FNSParse.iPickupMode"_s},
      {tick.get(), u""_s, u"TRuleGate.FNSParse.iPickupLevel"_s},
      {tick.get(), u"Y"_s, u"TRuleGate.FNSParse.iPickupLevel"_s},
      {tick.get(), u"√3"_s, u"TRuleGate.FNSParse"_s},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fns.toStdString());
    TRuleGate g;
    // No case text holds the number 7 or the mode ≥, so a number or mode stored before the refusal
    // would show in the comparison below.
    g.SetYRNWant(EType::Y, 7.0f, u'≥');
    const TRuleGate before = g;
    EXPECT_EQ(FaultOf([&] { TRuleGate::FNSParse(*c.rule, c.fns, g); }), c.fault);
    // A refused text leaves the gate as it was.
    EXPECT_EQ(g.Level, before.Level);
    EXPECT_EQ(g.NWant, before.NWant);
    EXPECT_EQ(g.Mode, before.Mode);
  }
}

// A rule whose formula divides by the target reads no target that rounds below 1; the
// refusal names the item and the rule, and leaves the gate as it was.
TEST(RuleGate, ADividingRuleRefusesATargetBelowOne) {
  auto rule = Made<TRU测试除数>();
  struct Case {
    QString fns;
    bool refused;
  };
  // The limit applies to the rounded target, and halves round to even: 0.5 becomes 0 and is
  // refused, 0.6 becomes 1 and is read. An automatic target, the empty text and "~" bring no
  // number, so nothing is refused for them.
  const Case cases[] = {
      {u"R0"_s, true},    {u"Y0.4"_s, true}, {u"Y0.5"_s, true}, {u"Y0.6"_s, false},
      {u"R1"_s, false},   {u"Yn"_s, false},  {u""_s, false},    {u"~"_s, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fns.toStdString());
    TRuleGate g;
    g.SetYRNWant(EType::Y, 7.0f, u' ');
    const QString fault = FaultOf([&] { TRuleGate::FNSParse(*rule, c.fns, g, u"王平"_s); });
    if (c.refused) {
      // The message carries the item given as the last argument of FNSParse, the rule's name
      // without its TRU prefix, and the refused text.
      EXPECT_EQ(fault, u"TRuleGate.FNSParse: 上限须至少为 1：王平 / 测试除数 “%1”"_s.arg(c.fns));
      EXPECT_EQ(g.NWant, 7.0f);
      EXPECT_EQ(g.Level, EType::Y);
    } else {
      EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
  }
  // A rule that does not divide keeps reading a target of 0.
  auto plain = Made<TRU测试单限自动>();
  EXPECT_EQ(TRuleGate::FNSTo(*plain, u"R0"_s).NWant, 0.0f);
}

TEST(RuleGate, ReadingKeepsTheFieldsTheTextDoesNotSet) {
  auto rule = Made<TRU测试单限自动>();
  TRuleGate g;
  g.SetYRNWant(EType::R, 7.0f, u'≤');
  // One gate goes through four reads, and each changes only what its text speaks of. The empty
  // text lowers the level to G but leaves 7 and ≤; "~" sets zidong; "Yn" clears it and turns NAuto
  // on, with the 7 still stored; "Y2" turns NAuto off again.
  TRuleGate::FNSParse(*rule, u""_s, g);
  EXPECT_EQ(g.Level, EType::G);
  EXPECT_EQ(g.NWant, 7.0f);
  EXPECT_EQ(g.Mode, u'≤');

  TRuleGate::FNSParse(*rule, u"~"_s, g);
  EXPECT_TRUE(g.zidong);
  TRuleGate::FNSParse(*rule, u"Yn"_s, g);
  EXPECT_FALSE(g.zidong);
  EXPECT_TRUE(g.NAuto);
  EXPECT_EQ(g.NWant, 7.0f);
  TRuleGate::FNSParse(*rule, u"Y2"_s, g);
  EXPECT_FALSE(g.NAuto);

  // A rule with one mode writes none, so its texts leave the mode as it was; a new gate
  // read from a text takes the rule's only mode.
  for (const QString &fns : {u"R3"_s, u"Yn"_s, u""_s}) {
    TRuleGate kept;
    // The mode 'x' belongs to no rule in the kit, so finding it afterwards proves that the read
    // did not write the field.
    kept.SetYRNWant(EType::Y, 1.0f, u'x');
    TRuleGate::FNSParse(*rule, fns, kept);
    EXPECT_EQ(kept.Mode, u'x') << fns.toStdString();
    EXPECT_EQ(TRuleGate::FNSTo(*rule, fns).Mode, rule->FModes[0]) << fns.toStdString();
  }
}

TEST(RuleGate, UserTexts) {
  auto autoRule = Made<TRU测试单限自动>();
  auto fixedRule = Made<TRU测试单限>();
  auto two = Made<TRU测试双向>();
  auto tick = Made<TRU测试不排>();
  auto gate = [](EType level, QChar mode, float nwant, bool nauto) {
    TRuleGate g;
    if (nauto)
      g.SetYRNAuto(level, mode);
    else
      g.SetYRNWant(level, nwant, mode);
    return g;
  };
  struct Case {
    const TRule *rule;
    TRuleGate g;
    int weeks;
    QString text;
  };
  // "!" marks level R. An automatic target reads as 适当少 or 适当多 by its mode, but as "≤n" when the
  // mode is blank. The number is halved only when the cycle has two weeks, the rule asks for it
  // and the level is Y in the case shown: 5 over two weeks gives "≥2.5", and 6 gives "≥3". The
  // fixed rule does not ask for it, so its 2.5 stays 2.5 with two weeks.
  const Case cases[] = {
      {autoRule.get(), gate(EType::Y, u'≤', 0, true), 1, u"适当少"_s},
      {autoRule.get(), gate(EType::R, u'≤', 0, true), 1, u"!适当少"_s},
      {autoRule.get(), gate(EType::Y, u' ', 0, true), 1, u"≤n"_s},
      {autoRule.get(), gate(EType::R, u' ', 3, false), 1, u"!≤3"_s},
      {two.get(), gate(EType::Y, u'≤', 0, true), 1, u"适当少"_s},
      {two.get(), gate(EType::Y, u'≥', 0, true), 2, u"适当多"_s},
      {two.get(), gate(EType::R, u'≥', 6, false), 2, u"!≥3"_s},
      {two.get(), gate(EType::Y, u'≥', 5, false), 2, u"≥2.5"_s},
      {two.get(), gate(EType::Y, u'≥', 6, false), 1, u"≥6"_s},
      {fixedRule.get(), gate(EType::Y, u' ', 2.5f, false), 2, u"≤2.5"_s},
      {tick.get(), gate(EType::Y, u' ', 0, false), 1, u"不排"_s},
      {tick.get(), gate(EType::R, u' ', 0, false), 1, u"!不排"_s},
      {autoRule.get(), TRuleGate::CreateZidong(), 1, u"自动"_s},
      {autoRule.get(), TRuleGate::CreateGreen(), 1, u""_s},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(c.g.ToUOS(*c.rule, c.weeks), c.text);
  }
  // The per-week display leaves the stored total alone.
  EXPECT_EQ(gate(EType::R, u'≥', 6, false).ToFNS(*two), u"R≥6"_s);
}

TEST(RuleGate, NWantAsIntegerRoundsHalvesToEven) {
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. These halves are exact in a
  // float, so the cases test the rounding rule and not representation error.
  const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {0.5f, 0}, {1.5f, 2},
                                         {2.4f, 2}, {2.6f, 3}, {0.0f, 0}};
  for (const auto &[v, n] : cases) {
    TRuleGate g;
    g.NWant = v;
    EXPECT_EQ(g.NWantAsInteger(), n) << v;
    EXPECT_EQ(g.NWantAsByte(), static_cast<uint8_t>(n));
  }
}

TEST(RuleGate, Sameness) {
  TRuleGate greenA = TRuleGate::Create(EType::G, u'≥');
  // Two G gates count as the same although both number (3 against 0) and mode differ, since
  // neither matters at level G.
  greenA.NWant = 3;
  TRuleGate greenB = TRuleGate::Create(EType::G, u'≤');
  EXPECT_FALSE(greenA != greenB);
  EXPECT_TRUE(TRuleGate::CreateGreen() != TRuleGate::CreateZidong());

  TRuleGate a, b;
  a.SetYRNAuto(EType::Y, u'≤');
  b.SetYRNAuto(EType::Y, u'≤');
  // With an automatic target the stored numbers 1 and 9 are ignored; they count again once
  // SetYRNWant gives b a fixed target.
  a.NWant = 1;
  b.NWant = 9;
  EXPECT_TRUE(a.CheckSameToAnother(b));
  b.SetYRNWant(EType::Y, 9, u'≤');
  EXPECT_TRUE(a != b);
  a.SetYRNWant(EType::Y, 9, u'≤');
  EXPECT_TRUE(a == b);
  a.Mode = u'≥';
  EXPECT_TRUE(a != b);
  // Also puts the mode back to ≤, so the level is the only difference left.
  a.SetYRNWant(EType::R, 9, u'≤');
  EXPECT_TRUE(a != b);
}

TEST(RuleGate, ConstructorsAndSetters) {
  const TRuleGate green = TRuleGate::CreateGreen();
  EXPECT_FALSE(green.zidong);
  EXPECT_EQ(green.Level, EType::G);
  EXPECT_TRUE(green.Mode.isNull());
  EXPECT_EQ(green.NWant, 0.0f);
  EXPECT_FALSE(green.NAuto);
  EXPECT_FALSE(green.Enabled());

  TRuleGate g = TRuleGate::CreateZidong();
  // Setting a level ends zidong, whereas SetZidong further down leaves the level at R. Code that
  // needs the level must therefore look at zidong too.
  g.SetYR(EType::R, u'口');
  EXPECT_FALSE(g.zidong);
  EXPECT_TRUE(g.Enabled());
  g.SetZidong();
  EXPECT_TRUE(g.zidong);
  EXPECT_EQ(g.Level, EType::R);
  TRuleGate copy;
  copy.CopyFromAnother(g);
  EXPECT_TRUE(copy == g);
  copy.SetG();
  EXPECT_FALSE(copy.zidong);
  EXPECT_FALSE(copy.Enabled());
}

// Old documents may hold "?" as a level. It still reads (as eNull), but such a gate is
// enabled while its violations go into no sum, so the reader warns and names the item.
TEST_F(RuleGateWithNotifier, QuestionMarkLevelReadsAsNullAndWarns) {
  auto rule = Made<TRU测试单限自动>();
  const TRuleGate g = TRuleGate::FNSTo(*rule, u"?3"_s, u"张老师"_s);
  EXPECT_EQ(g.Level, EType::eNull);
  EXPECT_EQ(g.NWant, 3.0f);
  EXPECT_TRUE(g.Enabled());
  EXPECT_EQ(g.ToFNS(*rule), u"?3"_s);

  TEVGeneral sum;
  TEVHaonao bad;
  bad.SetValue(0, -1);
  sum.Plus(bad, g.Level);
  EXPECT_EQ(sum.矬, 0.0);
  EXPECT_EQ(sum.错, 0.0);

  // Stops the test here if nothing was captured, as the lines below index the first text.
  ASSERT_EQ(FNotifier.FTexts.size(), 1);
  EXPECT_TRUE(FNotifier.FTexts[0].contains(u"张老师"_s));
  EXPECT_TRUE(FNotifier.FTexts[0].contains(u"测试单限自动"_s));
  EXPECT_TRUE(FNotifier.FTexts[0].contains(u"?3"_s));

  // An ordinary level with the same item adds no second warning, so it is the "?" that triggers it
  // and not the item's name.
  TRuleGate::FNSTo(*rule, u"Y3"_s, u"张老师"_s);
  EXPECT_EQ(FNotifier.FTexts.size(), 1);
}

}  // namespace
