#include "engine/rules/rules_class.h"

#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rules_common.h"

using namespace Qt::StringLiterals;

TRU班级指定时间不排节连 *GRU班级指定时间不排节连 = nullptr;
TRU班级指定时间不排节连::TRU班级指定时间不排节连() { GRU班级指定时间不排节连 = this; }
TRU班级指定时间不排节连::~TRU班级指定时间不排节连() {
  if (GRU班级指定时间不排节连 == this) GRU班级指定时间不排节连 = nullptr;
}
QString TRU班级指定时间不排节连::ClassName() const { return u"TRU班级指定时间不排节连"_s; }
THITClass TRU班级指定时间不排节连::GetHITClass() const { return HITClassOf<THITBanWDHour>(); }
QString TRU班级指定时间不排节连::GetTitle_NoParted() const { return u"指定时间不排节连"_s; }
bool TRU班级指定时间不排节连::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级指定时间不排节连::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU班级指定时间不排节连::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU班级指定时间不排节连::DeclareFNSGEmpty() const { return false; }
void TRU班级指定时间不排节连::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不排"_s);
}
bool TRU班级指定时间不排节连::DeclareYEnabled() const { return true; }
bool TRU班级指定时间不排节连::DeclareREnabled() const { return true; }
QString TRU班级指定时间不排节连::违规提示(int) const { return u"指定时间不排节连违反"_s; }

TRU班级指定时间节连分布 *GRU班级指定时间节连分布 = nullptr;
TRU班级指定时间节连分布::TRU班级指定时间节连分布() { GRU班级指定时间节连分布 = this; }
TRU班级指定时间节连分布::~TRU班级指定时间节连分布() {
  if (GRU班级指定时间节连分布 == this) GRU班级指定时间节连分布 = nullptr;
}
QString TRU班级指定时间节连分布::ClassName() const { return u"TRU班级指定时间节连分布"_s; }
THITClass TRU班级指定时间节连分布::GetHITClass() const { return HITClassOf<THITBanBistl>(); }
QString TRU班级指定时间节连分布::GetTitle_NoParted() const { return u"班级指定时间节连分布"_s; }
bool TRU班级指定时间节连分布::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级指定时间节连分布::GetUserVisible_NoParted() const { return true; }
bool TRU班级指定时间节连分布::DeclareNL() const { return true; }
void TRU班级指定时间节连分布::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(true);
}
bool TRU班级指定时间节连分布::DeclareNLAuto() const { return true; }
bool TRU班级指定时间节连分布::DeclareNL单双周乘除2() const { return true; }
bool TRU班级指定时间节连分布::DeclareYEnabled() const { return true; }
bool TRU班级指定时间节连分布::DeclareREnabled() const { return true; }
std::optional<QChar> TRU班级指定时间节连分布::Get未明指模式() const { return QChar(u'='); }

TRU班级指定周日节预排 *GRU班级指定周日节预排 = nullptr;
TRU班级指定周日节预排::TRU班级指定周日节预排() { GRU班级指定周日节预排 = this; }
TRU班级指定周日节预排::~TRU班级指定周日节预排() {
  if (GRU班级指定周日节预排 == this) GRU班级指定周日节预排 = nullptr;
}
QString TRU班级指定周日节预排::ClassName() const { return u"TRU班级指定周日节预排"_s; }
THITClass TRU班级指定周日节预排::GetHITClass() const { return HITClassOf<THITBanWDHour>(); }
float TRU班级指定周日节预排::Strengthin_NoParted() const { return 5555.0f; }
QString TRU班级指定周日节预排::GetTitle_NoParted() const { return u"班级指定时间预排"_s; }
bool TRU班级指定周日节预排::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级指定周日节预排::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU班级指定周日节预排::DeclareFNSEQN() const { RaiseRuleFault(*this, u"DeclareFNSEQN"_s); }
bool TRU班级指定周日节预排::DeclareFNSGEmpty() const { RaiseRuleFault(*this, u"DeclareFNSGEmpty"_s); }
void TRU班级指定周日节预排::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"预排"_s);
}
bool TRU班级指定周日节预排::DeclareYEnabled() const { return false; }
bool TRU班级指定周日节预排::DeclareREnabled() const { return true; }
bool TRU班级指定周日节预排::Get手动灵活Default_NoParted() const { return false; }
QString TRU班级指定周日节预排::违规提示(int) const { return u"班级指定时间预排违反"_s; }

TRU班级指定日节不排 *GRU班级指定日节不排 = nullptr;
TRU班级指定日节不排::TRU班级指定日节不排() { GRU班级指定日节不排 = this; }
TRU班级指定日节不排::~TRU班级指定日节不排() {
  if (GRU班级指定日节不排 == this) GRU班级指定日节不排 = nullptr;
}
QString TRU班级指定日节不排::ClassName() const { return u"TRU班级指定日节不排"_s; }
THITClass TRU班级指定日节不排::GetHITClass() const { return HITClassOf<THITBanWDHour>(); }
float TRU班级指定日节不排::Strengthin_NoParted() const { return 9999.0f; }
QString TRU班级指定日节不排::GetTitle_NoParted() const { return u"班级指定时间不排课"_s; }
bool TRU班级指定日节不排::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级指定日节不排::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU班级指定日节不排::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU班级指定日节不排::DeclareFNSGEmpty() const { return false; }
void TRU班级指定日节不排::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不排"_s);
}
bool TRU班级指定日节不排::DeclareYEnabled() const { return true; }
bool TRU班级指定日节不排::DeclareREnabled() const { return true; }
bool TRU班级指定日节不排::Get手动灵活Default_NoParted() const { return false; }
QString TRU班级指定日节不排::违规提示(int) const { return u"班级指定时间不排违反"_s; }

TRU班级非法空课尽量少 *GRU班级非法空课尽量少 = nullptr;
TRU班级非法空课尽量少::TRU班级非法空课尽量少() { GRU班级非法空课尽量少 = this; }
TRU班级非法空课尽量少::~TRU班级非法空课尽量少() {
  if (GRU班级非法空课尽量少 == this) GRU班级非法空课尽量少 = nullptr;
}
QString TRU班级非法空课尽量少::ClassName() const { return u"TRU班级非法空课尽量少"_s; }
THITClass TRU班级非法空课尽量少::GetHITClass() const { return HITClassOf<THITBan>(); }
QString TRU班级非法空课尽量少::GetTitle_NoParted() const { return u"课时充分安排,避免空课"_s; }
bool TRU班级非法空课尽量少::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级非法空课尽量少::GetUserVisible_NoParted() const { return false; }
// The totals are kept per lesson kind, and no single one of them is the rule's total: it
// answers 0 at both levels, and the dialogs show that 0 rather than a sum of the kinds. Its
// brief (正, 早 and 晚; 补 is not looked at) and its offending items are what show the
// free periods; a sum would also count 补, which the brief leaves out.
float TRU班级非法空课尽量少::GetHITO孬值(int, TYR) const { return 0.0f; }
void TRU班级非法空课尽量少::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不空课"_s);
}
bool TRU班级非法空课尽量少::DeclareYEnabled() const { return true; }
bool TRU班级非法空课尽量少::DeclareREnabled() const { return false; }

TRU班级课性周期影响均衡 *GRU班级课性周期影响均衡 = nullptr;
TRU班级课性周期影响均衡::TRU班级课性周期影响均衡() { GRU班级课性周期影响均衡 = this; }
TRU班级课性周期影响均衡::~TRU班级课性周期影响均衡() {
  if (GRU班级课性周期影响均衡 == this) GRU班级课性周期影响均衡 = nullptr;
}
QString TRU班级课性周期影响均衡::ClassName() const { return u"TRU班级课性周期影响均衡"_s; }
THITClass TRU班级课性周期影响均衡::GetHITClass() const { return HITClassOf<THITBanKex>(); }
int TRU班级课性周期影响均衡::PartCount() const { return 4; }
QString TRU班级课性周期影响均衡::IndexToPart(int RulePartIndex) const {
  static const QString names[] = {u"文"_s, u"理"_s, u"体"_s, u"趣"_s};
  CheckRulePart(*this, RulePartIndex, 4, u"IndexToPart"_s);
  return names[RulePartIndex];
}
QString TRU班级课性周期影响均衡::GetTitle_Parted(int PartIndex) const {
  static const QString titles[] = {
      u"文科各天均衡兼排"_s,
      u"理科各天均衡兼排"_s,
      u"体育活动类课各天均衡兼排"_s,
      u"趣味类课各天均衡兼排"_s,
  };
  CheckRulePart(*this, PartIndex, 4, u"GetTitle_Parted"_s);
  return titles[PartIndex];
}
bool TRU班级课性周期影响均衡::GetDefaultEnabled_Parted(int PartIndex) const {
  CheckRulePart(*this, PartIndex, 4, u"GetDefaultEnabled_Parted"_s);
  return true;
}
bool TRU班级课性周期影响均衡::GetUserVisible_Parted(int PartIndex) const {
  CheckRulePart(*this, PartIndex, 4, u"GetUserVisible_Parted"_s);
  return false;
}
void TRU班级课性周期影响均衡::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"均衡"_s);
}
bool TRU班级课性周期影响均衡::DeclareYEnabled() const { return true; }
bool TRU班级课性周期影响均衡::DeclareREnabled() const { return false; }

TRU班级课负周期影响均衡 *GRU班级课负周期影响均衡 = nullptr;
TRU班级课负周期影响均衡::TRU班级课负周期影响均衡() { GRU班级课负周期影响均衡 = this; }
TRU班级课负周期影响均衡::~TRU班级课负周期影响均衡() {
  if (GRU班级课负周期影响均衡 == this) GRU班级课负周期影响均衡 = nullptr;
}
QString TRU班级课负周期影响均衡::ClassName() const { return u"TRU班级课负周期影响均衡"_s; }
THITClass TRU班级课负周期影响均衡::GetHITClass() const { return HITClassOf<THITBan>(); }
QString TRU班级课负周期影响均衡::GetTitle_NoParted() const { return u"学生各天学习负荷均衡"_s; }
bool TRU班级课负周期影响均衡::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级课负周期影响均衡::GetUserVisible_NoParted() const { return false; }
void TRU班级课负周期影响均衡::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"均衡"_s);
}
bool TRU班级课负周期影响均衡::DeclareYEnabled() const { return true; }
bool TRU班级课负周期影响均衡::DeclareREnabled() const { return false; }

TRU班级前后节互斥科目对 *GRU班级前后节互斥科目对 = nullptr;
TRU班级前后节互斥科目对::TRU班级前后节互斥科目对() { GRU班级前后节互斥科目对 = this; }
TRU班级前后节互斥科目对::~TRU班级前后节互斥科目对() {
  if (GRU班级前后节互斥科目对 == this) GRU班级前后节互斥科目对 = nullptr;
}
QString TRU班级前后节互斥科目对::ClassName() const { return u"TRU班级前后节互斥科目对"_s; }
THITClass TRU班级前后节互斥科目对::GetHITClass() const { return HITClassOf<THITBanWD无间>(); }
QString TRU班级前后节互斥科目对::GetTitle_NoParted() const { return u"特定科目前后节次互斥"_s; }
bool TRU班级前后节互斥科目对::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级前后节互斥科目对::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU班级前后节互斥科目对::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU班级前后节互斥科目对::DeclareFNSGEmpty() const { return false; }
void TRU班级前后节互斥科目对::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"之前不排"_s);
}
bool TRU班级前后节互斥科目对::DeclareYEnabled() const { return true; }
bool TRU班级前后节互斥科目对::DeclareREnabled() const { return false; }

TRU班级科目前后节次不相邻 *GRU班级科目前后节次不相邻 = nullptr;
TRU班级科目前后节次不相邻::TRU班级科目前后节次不相邻() { GRU班级科目前后节次不相邻 = this; }
TRU班级科目前后节次不相邻::~TRU班级科目前后节次不相邻() {
  if (GRU班级科目前后节次不相邻 == this) GRU班级科目前后节次不相邻 = nullptr;
}
QString TRU班级科目前后节次不相邻::ClassName() const { return u"TRU班级科目前后节次不相邻"_s; }
THITClass TRU班级科目前后节次不相邻::GetHITClass() const { return HITClassOf<THITBanWD无间>(); }
QString TRU班级科目前后节次不相邻::GetTitle_NoParted() const { return u"互斥科目不排前一节"_s; }
bool TRU班级科目前后节次不相邻::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级科目前后节次不相邻::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU班级科目前后节次不相邻::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU班级科目前后节次不相邻::DeclareFNSGEmpty() const { return false; }
void TRU班级科目前后节次不相邻::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不排前一节"_s);
}
bool TRU班级科目前后节次不相邻::DeclareYEnabled() const { return true; }
bool TRU班级科目前后节次不相邻::DeclareREnabled() const { return true; }

TRU班级科目一天半天不相容 *GRU班级科目一天半天不相容 = nullptr;
TRU班级科目一天半天不相容::TRU班级科目一天半天不相容() { GRU班级科目一天半天不相容 = this; }
TRU班级科目一天半天不相容::~TRU班级科目一天半天不相容() {
  if (GRU班级科目一天半天不相容 == this) GRU班级科目一天半天不相容 = nullptr;
}
QString TRU班级科目一天半天不相容::ClassName() const { return u"TRU班级科目一天半天不相容"_s; }
THITClass TRU班级科目一天半天不相容::GetHITClass() const { RaiseRuleFault(*this, u"GetHITClass"_s); }
QString TRU班级科目一天半天不相容::GetTitle_NoParted() const { return u"互斥科目不排同一天同半天"_s; }
bool TRU班级科目一天半天不相容::GetDefaultEnabled_NoParted() const { return true; }
bool TRU班级科目一天半天不相容::GetUserVisible_NoParted() const { return true; }
void TRU班级科目一天半天不相容::RegistModes() {
  TRule::RegistModes();
  RegistMode(u'口', u"不排同半天"_s);
  RegistMode(u'日', u"不排同一天"_s);
}
bool TRU班级科目一天半天不相容::DeclareYEnabled() const { return true; }
bool TRU班级科目一天半天不相容::DeclareREnabled() const { return true; }
std::optional<QChar> TRU班级科目一天半天不相容::Get未明指模式() const { return QChar(u'口'); }
