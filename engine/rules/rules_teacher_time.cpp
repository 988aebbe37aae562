#include "engine/rules/rules_teacher_time.h"

#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rules_common.h"

using namespace Qt::StringLiterals;

TRU教师指定周日节预排 *GRU教师指定周日节预排 = nullptr;
TRU教师指定周日节预排::TRU教师指定周日节预排() { GRU教师指定周日节预排 = this; }
TRU教师指定周日节预排::~TRU教师指定周日节预排() {
  if (GRU教师指定周日节预排 == this) GRU教师指定周日节预排 = nullptr;
}
QString TRU教师指定周日节预排::ClassName() const { return u"TRU教师指定周日节预排"_s; }
THITClass TRU教师指定周日节预排::GetHITClass() const { return HITClassOf<THITTeacherWDHour>(); }
float TRU教师指定周日节预排::Strengthin_NoParted() const { return 5555.0f; }
QString TRU教师指定周日节预排::GetTitle_NoParted() const { return u"教师指定时间预排"_s; }
bool TRU教师指定周日节预排::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师指定周日节预排::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU教师指定周日节预排::DeclareFNSEQN() const { RaiseRuleFault(*this, u"DeclareFNSEQN"_s); }
bool TRU教师指定周日节预排::DeclareFNSGEmpty() const { RaiseRuleFault(*this, u"DeclareFNSGEmpty"_s); }
void TRU教师指定周日节预排::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"预排"_s);
}
bool TRU教师指定周日节预排::DeclareYEnabled() const { return false; }
bool TRU教师指定周日节预排::DeclareREnabled() const { return true; }
QString TRU教师指定周日节预排::违规提示(int) const { return u"教师指定时间预排违反"_s; }

TRU教师指定日节不排 *GRU教师指定日节不排 = nullptr;
TRU教师指定日节不排::TRU教师指定日节不排() { GRU教师指定日节不排 = this; }
TRU教师指定日节不排::~TRU教师指定日节不排() {
  if (GRU教师指定日节不排 == this) GRU教师指定日节不排 = nullptr;
}
QString TRU教师指定日节不排::ClassName() const { return u"TRU教师指定日节不排"_s; }
THITClass TRU教师指定日节不排::GetHITClass() const { return HITClassOf<THITTeacherWDHour>(); }
float TRU教师指定日节不排::Strengthin_NoParted() const { return 10.0f; }
QString TRU教师指定日节不排::GetTitle_NoParted() const { return u"教师指定时间不排课"_s; }
bool TRU教师指定日节不排::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师指定日节不排::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU教师指定日节不排::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU教师指定日节不排::DeclareFNSGEmpty() const { return false; }
void TRU教师指定日节不排::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不排"_s);
}
bool TRU教师指定日节不排::DeclareYEnabled() const { return true; }
bool TRU教师指定日节不排::DeclareREnabled() const { return true; }
QString TRU教师指定日节不排::违规提示(int) const { return u"教师指定时间不排违反"_s; }

TRU教师指定时间课数分布 *GRU教师指定时间课数分布 = nullptr;
TRU教师指定时间课数分布::TRU教师指定时间课数分布() { GRU教师指定时间课数分布 = this; }
TRU教师指定时间课数分布::~TRU教师指定时间课数分布() {
  if (GRU教师指定时间课数分布 == this) GRU教师指定时间课数分布 = nullptr;
}
QString TRU教师指定时间课数分布::ClassName() const { return u"TRU教师指定时间课数分布"_s; }
THITClass TRU教师指定时间课数分布::GetHITClass() const { return HITClassOf<THITTeacherTist>(); }
QString TRU教师指定时间课数分布::GetTitle_NoParted() const { return u"教师指定时间课时分布要求"_s; }
bool TRU教师指定时间课数分布::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师指定时间课数分布::GetUserVisible_NoParted() const { return true; }
bool TRU教师指定时间课数分布::DeclareNL() const { return true; }
void TRU教师指定时间课数分布::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(true);
}
bool TRU教师指定时间课数分布::DeclareNLAuto() const { return true; }
bool TRU教师指定时间课数分布::DeclareNL单双周乘除2() const { return true; }
bool TRU教师指定时间课数分布::DeclareYEnabled() const { return true; }
bool TRU教师指定时间课数分布::DeclareREnabled() const { return true; }
std::optional<QChar> TRU教师指定时间课数分布::Get未明指模式() const { return QChar(u'='); }

TRU教师同嫌课量上限 *GRU教师同嫌课量上限 = nullptr;
TRU教师同嫌课量上限::TRU教师同嫌课量上限() { GRU教师同嫌课量上限 = this; }
TRU教师同嫌课量上限::~TRU教师同嫌课量上限() {
  if (GRU教师同嫌课量上限 == this) GRU教师同嫌课量上限 = nullptr;
}
QString TRU教师同嫌课量上限::ClassName() const { return u"TRU教师同嫌课量上限"_s; }
THITClass TRU教师同嫌课量上限::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师同嫌课量上限::GetTitle_NoParted() const { return u"教师同嫌节次课时安排上限"_s; }
bool TRU教师同嫌课量上限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师同嫌课量上限::GetUserVisible_NoParted() const { return true; }
bool TRU教师同嫌课量上限::DeclareNL() const { return true; }
void TRU教师同嫌课量上限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU教师同嫌课量上限::DeclareNL单双周乘除2() const { return true; }
bool TRU教师同嫌课量上限::DeclareYEnabled() const { return true; }
bool TRU教师同嫌课量上限::DeclareREnabled() const { return true; }

TRU教师单时课数禁超一 *GRU教师单时课数禁超一 = nullptr;
TRU教师单时课数禁超一::TRU教师单时课数禁超一() { GRU教师单时课数禁超一 = this; }
TRU教师单时课数禁超一::~TRU教师单时课数禁超一() {
  if (GRU教师单时课数禁超一 == this) GRU教师单时课数禁超一 = nullptr;
}
QString TRU教师单时课数禁超一::ClassName() const { return u"TRU教师单时课数禁超一"_s; }
THITClass TRU教师单时课数禁超一::GetHITClass() const { return HITClassOf<THITTeacherWDHour>(); }
float TRU教师单时课数禁超一::Strengthin_NoParted() const { return 10.0f; }
QString TRU教师单时课数禁超一::GetTitle_NoParted() const { return u"教师同一时间不得多处上课"_s; }
bool TRU教师单时课数禁超一::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师单时课数禁超一::GetUserVisible_NoParted() const { return true; }
void TRU教师单时课数禁超一::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不同时多处上课"_s);
}
bool TRU教师单时课数禁超一::DeclareYEnabled() const { return false; }
bool TRU教师单时课数禁超一::DeclareREnabled() const { return true; }
QString TRU教师单时课数禁超一::违规提示(int) const { return u"教师同一时间不能多处上课"_s; }

TRU教师单趟课数上限 *GRU教师单趟课数上限 = nullptr;
TRU教师单趟课数上限::TRU教师单趟课数上限() { GRU教师单趟课数上限 = this; }
TRU教师单趟课数上限::~TRU教师单趟课数上限() {
  if (GRU教师单趟课数上限 == this) GRU教师单趟课数上限 = nullptr;
}
QString TRU教师单趟课数上限::ClassName() const { return u"TRU教师单趟课数上限"_s; }
THITClass TRU教师单趟课数上限::GetHITClass() const { return HITClassOf<THITTeacherWDSegment>(); }
QString TRU教师单趟课数上限::GetTitle_NoParted() const { return u"教师一次连续上课上限"_s; }
bool TRU教师单趟课数上限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师单趟课数上限::GetUserVisible_NoParted() const { return true; }
bool TRU教师单趟课数上限::DeclareNL() const { return true; }
void TRU教师单趟课数上限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU教师单趟课数上限::DeclareYEnabled() const { return true; }
bool TRU教师单趟课数上限::DeclareREnabled() const { return true; }

TRU教师区间不多趟 *GRU教师区间不多趟 = nullptr;
TRU教师区间不多趟::TRU教师区间不多趟() { GRU教师区间不多趟 = this; }
TRU教师区间不多趟::~TRU教师区间不多趟() {
  if (GRU教师区间不多趟 == this) GRU教师区间不多趟 = nullptr;
}
QString TRU教师区间不多趟::ClassName() const { return u"TRU教师区间不多趟"_s; }
THITClass TRU教师区间不多趟::GetHITClass() const { return HITClassOf<THITTeacherWDSegment>(); }
QString TRU教师区间不多趟::GetTitle_NoParted() const { return u"教师一天之内课时连续"_s; }
bool TRU教师区间不多趟::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师区间不多趟::GetUserVisible_NoParted() const { return true; }
void TRU教师区间不多趟::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"连续"_s);
}
bool TRU教师区间不多趟::DeclareYEnabled() const { return true; }
bool TRU教师区间不多趟::DeclareREnabled() const { return true; }

TRU教师单口课数上限 *GRU教师单口课数上限 = nullptr;
TRU教师单口课数上限::TRU教师单口课数上限() { GRU教师单口课数上限 = this; }
TRU教师单口课数上限::~TRU教师单口课数上限() {
  if (GRU教师单口课数上限 == this) GRU教师单口课数上限 = nullptr;
}
QString TRU教师单口课数上限::ClassName() const { return u"TRU教师单口课数上限"_s; }
THITClass TRU教师单口课数上限::GetHITClass() const { return HITClassOf<THITTeacherWDKob>(); }
QString TRU教师单口课数上限::GetTitle_NoParted() const { return u"教师半天上课节数上限"_s; }
bool TRU教师单口课数上限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师单口课数上限::GetUserVisible_NoParted() const { return true; }
bool TRU教师单口课数上限::DeclareNL() const { return true; }
void TRU教师单口课数上限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU教师单口课数上限::DeclareYEnabled() const { return true; }
bool TRU教师单口课数上限::DeclareREnabled() const { return true; }

TRU教师单日课数上限 *GRU教师单日课数上限 = nullptr;
TRU教师单日课数上限::TRU教师单日课数上限() { GRU教师单日课数上限 = this; }
TRU教师单日课数上限::~TRU教师单日课数上限() {
  if (GRU教师单日课数上限 == this) GRU教师单日课数上限 = nullptr;
}
QString TRU教师单日课数上限::ClassName() const { return u"TRU教师单日课数上限"_s; }
THITClass TRU教师单日课数上限::GetHITClass() const { return HITClassOf<THITTeacherWDay>(); }
QString TRU教师单日课数上限::GetTitle_NoParted() const { return u"教师一天上课节数上限"_s; }
bool TRU教师单日课数上限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师单日课数上限::GetUserVisible_NoParted() const { return true; }
bool TRU教师单日课数上限::DeclareNL() const { return true; }
void TRU教师单日课数上限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU教师单日课数上限::DeclareYEnabled() const { return true; }
bool TRU教师单日课数上限::DeclareREnabled() const { return true; }

TRU教师指定日节互斥 *GRU教师指定日节互斥 = nullptr;
TRU教师指定日节互斥::TRU教师指定日节互斥() { GRU教师指定日节互斥 = this; }
TRU教师指定日节互斥::~TRU教师指定日节互斥() {
  if (GRU教师指定日节互斥 == this) GRU教师指定日节互斥 = nullptr;
}
QString TRU教师指定日节互斥::ClassName() const { return u"TRU教师指定日节互斥"_s; }
THITClass TRU教师指定日节互斥::GetHITClass() const { return HITClassOf<THITTmx互斥WDHour>(); }
QString TRU教师指定日节互斥::GetTitle_NoParted() const { return u"互斥教师避免同时上课"_s; }
bool TRU教师指定日节互斥::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师指定日节互斥::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU教师指定日节互斥::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU教师指定日节互斥::DeclareFNSGEmpty() const { return false; }
void TRU教师指定日节互斥::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"互斥"_s);
}
bool TRU教师指定日节互斥::DeclareYEnabled() const { return true; }
bool TRU教师指定日节互斥::DeclareREnabled() const { return true; }
