#pragma once
// A small kit of rules that stands in for the rule catalogue in the tests of the rule
// base and the rule gates: notations, modes, number targets, parted and unparted.
#include <QString>
#include <typeinfo>

#include "common/rule_base.h"

namespace test_rules {

using namespace Qt::StringLiterals;

// Supplies what every rule must, and nothing else.
class TTestRule : public TRule {
public:
  THITClass GetHITClass() const override { return THITClass(typeid(void)); }
};

// Unparted, levels Y and R, nothing else supplied.
class TRU测试空白 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试空白"_s; }
  bool DeclareYEnabled() const override { return true; }
  bool DeclareREnabled() const override { return true; }
};

// Three parts, nothing of the parts supplied.
class TRU测试分部空白 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试分部空白"_s; }
  int PartCount() const override { return 3; }
};

// Three parts with titles, names and defaults.
class TRU测试分部 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试分部"_s; }
  int PartCount() const override { return 3; }
  QString IndexToPart(int i) const override {
    static const QString names[] = {u"甲"_s, u"乙"_s, u"丙"_s};
    return names[i];
  }
  QString GetTitle_Parted(int i) const override { return u"分部标题"_s + IndexToPart(i); }
  bool GetDefaultEnabled_Parted(int i) const override { return i != 1; }
  bool GetUserVisible_Parted(int i) const override { return i == 2; }
  float Strengthin_Parted(int i) const override { return 100.0f * static_cast<float>(i + 1); }
  bool DeclareYEnabled() const override { return true; }
};

// enGYR with G written as the empty text; one direction (≦) and an automatic target.
class TRU测试单限自动 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试单限自动"_s; }
  QString GetTitle_NoParted() const override { return u"单限自动标题"_s; }
  bool GetDefaultEnabled_NoParted() const override { return true; }
  bool GetUserVisible_NoParted() const override { return true; }
  bool DeclareYEnabled() const override { return true; }
  bool DeclareREnabled() const override { return true; }
  bool DeclareNL() const override { return true; }
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override {
    flags.Fill(false);
    flags[TRNLTend::LE] = true;
  }
  bool DeclareNLAuto() const override { return true; }
};

// One direction (≦), an automatic target, and a formula that divides by the target.
class TRU测试除数 : public TRU测试单限自动 {
public:
  QString ClassName() const override { return u"TRU测试除数"_s; }
  bool DeclareNL除数() const override { return true; }
};

// Like the one above, but the target may not be automatic.
class TRU测试单限 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试单限"_s; }
  bool DeclareREnabled() const override { return true; }
  bool DeclareNL() const override { return true; }
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override {
    flags.Fill(false);
    flags[TRNLTend::LE] = true;
  }
};

// Directions ≧ and ≦, automatic target, shown per week in a two-week cycle.
class TRU测试双向 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试双向"_s; }
  bool DeclareYEnabled() const override { return true; }
  bool DeclareREnabled() const override { return true; }
  bool DeclareNL() const override { return true; }
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override {
    flags.Fill(false);
    flags[TRNLTend::GE] = true;
    flags[TRNLTend::LE] = true;
  }
  bool DeclareNLAuto() const override { return true; }
  bool DeclareNL单双周乘除2() const override { return true; }
};

// All three directions, automatic target.
class TRU测试三向 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试三向"_s; }
  bool DeclareYEnabled() const override { return true; }
  bool DeclareREnabled() const override { return true; }
  bool DeclareNL() const override { return true; }
  void DeclareNLTends(TRNLTendArray<bool> &flags) const override { flags.Fill(true); }
  bool DeclareNLAuto() const override { return true; }
};

// √○× with G written as its character; one mode of its own and no number.
class TRU测试不排 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试不排"_s; }
  bool DeclareYEnabled() const override { return true; }
  bool DeclareREnabled() const override { return true; }
  TEQNotation DeclareFNSEQN() const override { return TEQNotation::enTickRingCross; }
  bool DeclareFNSGEmpty() const override { return false; }
  void RegistModes() override {
    TRule::RegistModes();
    RegistMode(u' ', u"不排"_s);
  }
};

// Two modes of its own (half-day and day), only level R.
class TRU测试口日 : public TTestRule {
public:
  QString ClassName() const override { return u"TRU测试口日"_s; }
  bool DeclareREnabled() const override { return true; }
  void RegistModes() override {
    TRule::RegistModes();
    RegistMode(u'口', u"不排同半天"_s);
    RegistMode(u'日', u"不排同一天"_s);
  }
};

}  // namespace test_rules
