#include "engine/rules/rules_course.h"

#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rules_common.h"

using namespace Qt::StringLiterals;

TRU科目单时班数上限 *GRU科目单时班数上限 = nullptr;
TRU科目单时班数上限::TRU科目单时班数上限() { GRU科目单时班数上限 = this; }
TRU科目单时班数上限::~TRU科目单时班数上限() {
  if (GRU科目单时班数上限 == this) GRU科目单时班数上限 = nullptr;
}
QString TRU科目单时班数上限::ClassName() const { return u"TRU科目单时班数上限"_s; }
THITClass TRU科目单时班数上限::GetHITClass() const { return HITClassOf<THITCourseWDHour>(); }
QString TRU科目单时班数上限::GetTitle_NoParted() const { return u"科目同一时间上课班数上限"_s; }
bool TRU科目单时班数上限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU科目单时班数上限::GetUserVisible_NoParted() const { return true; }
bool TRU科目单时班数上限::DeclareNL() const { return true; }
void TRU科目单时班数上限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU科目单时班数上限::DeclareYEnabled() const { return true; }
bool TRU科目单时班数上限::DeclareREnabled() const { return true; }

TRU科目指定日节不排 *GRU科目指定日节不排 = nullptr;
TRU科目指定日节不排::TRU科目指定日节不排() { GRU科目指定日节不排 = this; }
TRU科目指定日节不排::~TRU科目指定日节不排() {
  if (GRU科目指定日节不排 == this) GRU科目指定日节不排 = nullptr;
}
QString TRU科目指定日节不排::ClassName() const { return u"TRU科目指定日节不排"_s; }
THITClass TRU科目指定日节不排::GetHITClass() const { return HITClassOf<THITElemWDHour>(); }
float TRU科目指定日节不排::Strengthin_NoParted() const { return 50.0f; }
QString TRU科目指定日节不排::GetTitle_NoParted() const { return u"科目指定时间不排课"_s; }
bool TRU科目指定日节不排::GetDefaultEnabled_NoParted() const { return true; }
bool TRU科目指定日节不排::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU科目指定日节不排::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU科目指定日节不排::DeclareFNSGEmpty() const { return false; }
void TRU科目指定日节不排::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不排"_s);
}
bool TRU科目指定日节不排::DeclareYEnabled() const { return true; }
bool TRU科目指定日节不排::DeclareREnabled() const { return true; }
QString TRU科目指定日节不排::违规提示(int) const { return u"科目指定时间不排违反"_s; }

TRU课素时区分布 *GRU课素时区分布 = nullptr;
TRU课素时区分布::TRU课素时区分布() { GRU课素时区分布 = this; }
TRU课素时区分布::~TRU课素时区分布() {
  if (GRU课素时区分布 == this) GRU课素时区分布 = nullptr;
}
QString TRU课素时区分布::ClassName() const { return u"TRU课素时区分布"_s; }
THITClass TRU课素时区分布::GetHITClass() const { RaiseRuleFault(*this, u"GetHITClass"_s); }
int TRU课素时区分布::PartCount() const { return 3; }
QString TRU课素时区分布::IndexToPart(int RulePartIndex) const {
  static const QString names[] = {u"好节次自动"_s, u"最好节次自动"_s, u"自定义"_s};
  CheckRulePart(*this, RulePartIndex, 3, u"IndexToPart"_s);
  return names[RulePartIndex];
}
float TRU课素时区分布::Strengthin_Parted(int PartIndex) const {
  static const float strengths[] = {200.0f, 1000.0f, 100.0f};
  CheckRulePart(*this, PartIndex, 3, u"Strengthin_Parted"_s);
  return strengths[PartIndex];
}
QString TRU课素时区分布::GetTitle_Parted(int PartIndex) const {
  static const QString titles[] = {
      u"好节次课时分配"_s,
      u"最好节次课时分配"_s,
      u"班级指定时间课时分布要求"_s,
  };
  CheckRulePart(*this, PartIndex, 3, u"GetTitle_Parted"_s);
  return titles[PartIndex];
}
bool TRU课素时区分布::GetDefaultEnabled_Parted(int PartIndex) const {
  CheckRulePart(*this, PartIndex, 3, u"GetDefaultEnabled_Parted"_s);
  return true;
}
bool TRU课素时区分布::GetUserVisible_Parted(int PartIndex) const {
  CheckRulePart(*this, PartIndex, 3, u"GetUserVisible_Parted"_s);
  return PartIndex == 2;
}
bool TRU课素时区分布::DeclareNL() const { return true; }
void TRU课素时区分布::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(true);
}
bool TRU课素时区分布::DeclareNLAuto() const { return true; }
bool TRU课素时区分布::DeclareNL单双周乘除2() const { return true; }
bool TRU课素时区分布::DeclareYEnabled() const { return true; }
bool TRU课素时区分布::DeclareREnabled() const { return true; }
std::optional<QChar> TRU课素时区分布::Get未明指模式() const { return QChar(u'='); }

TRU课素不得非法连堂 *GRU课素不得非法连堂 = nullptr;
TRU课素不得非法连堂::TRU课素不得非法连堂() { GRU课素不得非法连堂 = this; }
TRU课素不得非法连堂::~TRU课素不得非法连堂() {
  if (GRU课素不得非法连堂 == this) GRU课素不得非法连堂 = nullptr;
}
QString TRU课素不得非法连堂::ClassName() const { return u"TRU课素不得非法连堂"_s; }
THITClass TRU课素不得非法连堂::GetHITClass() const { return HITClassOf<THITElemWDSegmenta>(); }
QString TRU课素不得非法连堂::GetTitle_NoParted() const { return u"禁止非法连课"_s; }
bool TRU课素不得非法连堂::GetDefaultEnabled_NoParted() const { return true; }
bool TRU课素不得非法连堂::GetUserVisible_NoParted() const { return true; }
void TRU课素不得非法连堂::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不非法连堂"_s);
}
bool TRU课素不得非法连堂::DeclareYEnabled() const { return false; }
bool TRU课素不得非法连堂::DeclareREnabled() const { return true; }

TRU课素周期影响均衡 *GRU课素周期影响均衡 = nullptr;
TRU课素周期影响均衡::TRU课素周期影响均衡() { GRU课素周期影响均衡 = this; }
TRU课素周期影响均衡::~TRU课素周期影响均衡() {
  if (GRU课素周期影响均衡 == this) GRU课素周期影响均衡 = nullptr;
}
QString TRU课素周期影响均衡::ClassName() const { return u"TRU课素周期影响均衡"_s; }
THITClass TRU课素周期影响均衡::GetHITClass() const { return HITClassOf<THITElem>(); }
float TRU课素周期影响均衡::Strengthin_NoParted() const { return 999999.0f; }
QString TRU课素周期影响均衡::GetTitle_NoParted() const { return u"一周之内同一科目均衡安排"_s; }
bool TRU课素周期影响均衡::GetDefaultEnabled_NoParted() const { return true; }
bool TRU课素周期影响均衡::GetUserVisible_NoParted() const { return false; }
void TRU课素周期影响均衡::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"均衡"_s);
}
bool TRU课素周期影响均衡::DeclareYEnabled() const { return true; }
bool TRU课素周期影响均衡::DeclareREnabled() const { return false; }

TRU课素一天半天不多堂 *GRU课素一天半天不多堂 = nullptr;
TRU课素一天半天不多堂::TRU课素一天半天不多堂() { GRU课素一天半天不多堂 = this; }
TRU课素一天半天不多堂::~TRU课素一天半天不多堂() {
  if (GRU课素一天半天不多堂 == this) GRU课素一天半天不多堂 = nullptr;
}
QString TRU课素一天半天不多堂::ClassName() const { return u"TRU课素一天半天不多堂"_s; }
THITClass TRU课素一天半天不多堂::GetHITClass() const { return HITClassOf<THITElem>(); }
QString TRU课素一天半天不多堂::GetTitle_NoParted() const { return u"一天半天同科不排多次"_s; }
bool TRU课素一天半天不多堂::GetDefaultEnabled_NoParted() const { return true; }
bool TRU课素一天半天不多堂::GetUserVisible_NoParted() const { return true; }
void TRU课素一天半天不多堂::RegistModes() {
  TRule::RegistModes();
  RegistMode(u'口', u"不排同半天"_s);
  RegistMode(u'日', u"不排同一天"_s);
}
bool TRU课素一天半天不多堂::DeclareYEnabled() const { return true; }
bool TRU课素一天半天不多堂::DeclareREnabled() const { return true; }
std::optional<QChar> TRU课素一天半天不多堂::Get未明指模式() const { return QChar(u'口'); }

TRU课素一周安排天数 *GRU课素一周安排天数 = nullptr;
TRU课素一周安排天数::TRU课素一周安排天数() { GRU课素一周安排天数 = this; }
TRU课素一周安排天数::~TRU课素一周安排天数() {
  if (GRU课素一周安排天数 == this) GRU课素一周安排天数 = nullptr;
}
QString TRU课素一周安排天数::ClassName() const { return u"TRU课素一周安排天数"_s; }
THITClass TRU课素一周安排天数::GetHITClass() const { return HITClassOf<THITElem>(); }
QString TRU课素一周安排天数::GetTitle_NoParted() const { return u"课程一周安排天数"_s; }
bool TRU课素一周安排天数::GetDefaultEnabled_NoParted() const { return true; }
bool TRU课素一周安排天数::GetUserVisible_NoParted() const { return true; }
bool TRU课素一周安排天数::DeclareNL() const { return true; }
void TRU课素一周安排天数::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::EQ] = true;
}
bool TRU课素一周安排天数::DeclareNLAuto() const { return true; }
bool TRU课素一周安排天数::DeclareNL单双周乘除2() const { return true; }
bool TRU课素一周安排天数::DeclareYEnabled() const { return false; }
bool TRU课素一周安排天数::DeclareREnabled() const { return true; }

TRU课素一天安排节数上限 *GRU课素一天安排节数上限 = nullptr;
TRU课素一天安排节数上限::TRU课素一天安排节数上限() { GRU课素一天安排节数上限 = this; }
TRU课素一天安排节数上限::~TRU课素一天安排节数上限() {
  if (GRU课素一天安排节数上限 == this) GRU课素一天安排节数上限 = nullptr;
}
QString TRU课素一天安排节数上限::ClassName() const { return u"TRU课素一天安排节数上限"_s; }
THITClass TRU课素一天安排节数上限::GetHITClass() const { return HITClassOf<THITElem>(); }
QString TRU课素一天安排节数上限::GetTitle_NoParted() const { return u"课程一天安排节数上限"_s; }
bool TRU课素一天安排节数上限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU课素一天安排节数上限::GetUserVisible_NoParted() const { return true; }
bool TRU课素一天安排节数上限::DeclareNL() const { return true; }
void TRU课素一天安排节数上限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU课素一天安排节数上限::DeclareYEnabled() const { return false; }
bool TRU课素一天安排节数上限::DeclareREnabled() const { return true; }

TRU课素一天安排节数下限 *GRU课素一天安排节数下限 = nullptr;
TRU课素一天安排节数下限::TRU课素一天安排节数下限() { GRU课素一天安排节数下限 = this; }
TRU课素一天安排节数下限::~TRU课素一天安排节数下限() {
  if (GRU课素一天安排节数下限 == this) GRU课素一天安排节数下限 = nullptr;
}
QString TRU课素一天安排节数下限::ClassName() const { return u"TRU课素一天安排节数下限"_s; }
THITClass TRU课素一天安排节数下限::GetHITClass() const { return HITClassOf<THITElem>(); }
QString TRU课素一天安排节数下限::GetTitle_NoParted() const { return u"课程一天安排节数下限"_s; }
bool TRU课素一天安排节数下限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU课素一天安排节数下限::GetUserVisible_NoParted() const { return true; }
bool TRU课素一天安排节数下限::DeclareNL() const { return true; }
void TRU课素一天安排节数下限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::GE] = true;
}
bool TRU课素一天安排节数下限::DeclareYEnabled() const { return false; }
bool TRU课素一天安排节数下限::DeclareREnabled() const { return true; }
