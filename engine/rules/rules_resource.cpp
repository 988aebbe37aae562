#include "engine/rules/rules_resource.h"

#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rules_common.h"

using namespace Qt::StringLiterals;

TRU资源指定日节不排 *GRU资源指定日节不排 = nullptr;
TRU资源指定日节不排::TRU资源指定日节不排() { GRU资源指定日节不排 = this; }
TRU资源指定日节不排::~TRU资源指定日节不排() {
  if (GRU资源指定日节不排 == this) GRU资源指定日节不排 = nullptr;
}
QString TRU资源指定日节不排::ClassName() const { return u"TRU资源指定日节不排"_s; }
THITClass TRU资源指定日节不排::GetHITClass() const { return HITClassOf<THITResWDHour>(); }
float TRU资源指定日节不排::Strengthin_NoParted() const { return 10.0f; }
QString TRU资源指定日节不排::GetTitle_NoParted() const { return u"场地指定时间不排课"_s; }
bool TRU资源指定日节不排::GetDefaultEnabled_NoParted() const { return true; }
bool TRU资源指定日节不排::GetUserVisible_NoParted() const { return true; }
TEQNotation TRU资源指定日节不排::DeclareFNSEQN() const { return TEQNotation::enTickRingCross; }
bool TRU资源指定日节不排::DeclareFNSGEmpty() const { return false; }
void TRU资源指定日节不排::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不排"_s);
}
bool TRU资源指定日节不排::DeclareYEnabled() const { return true; }
bool TRU资源指定日节不排::DeclareREnabled() const { return true; }
QString TRU资源指定日节不排::违规提示(int) const { return u"场地指定时间不排违反"_s; }

TRU资源单时用量不超限 *GRU资源单时用量不超限 = nullptr;
TRU资源单时用量不超限::TRU资源单时用量不超限() { GRU资源单时用量不超限 = this; }
TRU资源单时用量不超限::~TRU资源单时用量不超限() {
  if (GRU资源单时用量不超限 == this) GRU资源单时用量不超限 = nullptr;
}
QString TRU资源单时用量不超限::ClassName() const { return u"TRU资源单时用量不超限"_s; }
THITClass TRU资源单时用量不超限::GetHITClass() const { return HITClassOf<THITResWDHour>(); }
QString TRU资源单时用量不超限::GetTitle_NoParted() const { return u"场地同一时间占用上限"_s; }
bool TRU资源单时用量不超限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU资源单时用量不超限::GetUserVisible_NoParted() const { return true; }
bool TRU资源单时用量不超限::DeclareNL() const { return true; }
void TRU资源单时用量不超限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU资源单时用量不超限::DeclareYEnabled() const { return true; }
bool TRU资源单时用量不超限::DeclareREnabled() const { return true; }
QString TRU资源单时用量不超限::违规提示(int) const { return u"场地占用超出上限"_s; }
