#include "engine/rules/rules_teacher_day.h"

#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rules_common.h"

using namespace Qt::StringLiterals;

TRU教师正课进度对齐 *GRU教师正课进度对齐 = nullptr;
TRU教师正课进度对齐::TRU教师正课进度对齐() { GRU教师正课进度对齐 = this; }
TRU教师正课进度对齐::~TRU教师正课进度对齐() {
  if (GRU教师正课进度对齐 == this) GRU教师正课进度对齐 = nullptr;
}
QString TRU教师正课进度对齐::ClassName() const { return u"TRU教师正课进度对齐"_s; }
THITClass TRU教师正课进度对齐::GetHITClass() const { return HITClassOf<THITTeacherTPG>(); }
QString TRU教师正课进度对齐::GetTitle_NoParted() const { return u"教师各班教学进度一致"_s; }
bool TRU教师正课进度对齐::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师正课进度对齐::GetUserVisible_NoParted() const { return true; }
bool TRU教师正课进度对齐::DeclareNL() const { return true; }
void TRU教师正课进度对齐::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU教师正课进度对齐::DeclareNLAuto() const { return true; }
bool TRU教师正课进度对齐::DeclareNL单双周乘除2() const { return true; }
bool TRU教师正课进度对齐::DeclareYEnabled() const { return false; }
bool TRU教师正课进度对齐::DeclareREnabled() const { return true; }

TRU教师同组正课一天不多头 *GRU教师同组正课一天不多头 = nullptr;
TRU教师同组正课一天不多头::TRU教师同组正课一天不多头() { GRU教师同组正课一天不多头 = this; }
TRU教师同组正课一天不多头::~TRU教师同组正课一天不多头() {
  if (GRU教师同组正课一天不多头 == this) GRU教师同组正课一天不多头 = nullptr;
}
QString TRU教师同组正课一天不多头::ClassName() const { return u"TRU教师同组正课一天不多头"_s; }
THITClass TRU教师同组正课一天不多头::GetHITClass() const { return HITClassOf<THITTeacherTPG>(); }
QString TRU教师同组正课一天不多头::GetTitle_NoParted() const { return u"教师教案平齐"_s; }
bool TRU教师同组正课一天不多头::GetDefaultEnabled_NoParted() const { return false; }
bool TRU教师同组正课一天不多头::GetUserVisible_NoParted() const { return true; }
bool TRU教师同组正课一天不多头::DeclareYEnabled() const { return false; }
bool TRU教师同组正课一天不多头::DeclareREnabled() const { return true; }
std::vector<bool> TRU教师同组正课一天不多头::GetEnables_新建任务() const { return {false}; }

TRU教师有课口数多少 *GRU教师有课口数多少 = nullptr;
TRU教师有课口数多少::TRU教师有课口数多少() { GRU教师有课口数多少 = this; }
TRU教师有课口数多少::~TRU教师有课口数多少() {
  if (GRU教师有课口数多少 == this) GRU教师有课口数多少 = nullptr;
}
QString TRU教师有课口数多少::ClassName() const { return u"TRU教师有课口数多少"_s; }
THITClass TRU教师有课口数多少::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师有课口数多少::GetTitle_NoParted() const { return u"教师一周有课半天数要求"_s; }
bool TRU教师有课口数多少::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师有课口数多少::GetUserVisible_NoParted() const { return true; }
bool TRU教师有课口数多少::DeclareNL() const { return true; }
void TRU教师有课口数多少::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(true);
}
bool TRU教师有课口数多少::DeclareNLAuto() const { return true; }
bool TRU教师有课口数多少::DeclareNL单双周乘除2() const { return true; }
bool TRU教师有课口数多少::DeclareYEnabled() const { return true; }
bool TRU教师有课口数多少::DeclareREnabled() const { return true; }
std::optional<QChar> TRU教师有课口数多少::Get未明指模式() const { return QChar(u'='); }

TRU教师有课日数多少 *GRU教师有课日数多少 = nullptr;
TRU教师有课日数多少::TRU教师有课日数多少() { GRU教师有课日数多少 = this; }
TRU教师有课日数多少::~TRU教师有课日数多少() {
  if (GRU教师有课日数多少 == this) GRU教师有课日数多少 = nullptr;
}
QString TRU教师有课日数多少::ClassName() const { return u"TRU教师有课日数多少"_s; }
THITClass TRU教师有课日数多少::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师有课日数多少::GetTitle_NoParted() const { return u"教师一周上课天数要求"_s; }
bool TRU教师有课日数多少::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师有课日数多少::GetUserVisible_NoParted() const { return true; }
bool TRU教师有课日数多少::DeclareNL() const { return true; }
void TRU教师有课日数多少::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(true);
}
bool TRU教师有课日数多少::DeclareNLAuto() const { return true; }
bool TRU教师有课日数多少::DeclareNL单双周乘除2() const { return true; }
bool TRU教师有课日数多少::DeclareYEnabled() const { return true; }
bool TRU教师有课日数多少::DeclareREnabled() const { return true; }
std::optional<QChar> TRU教师有课日数多少::Get未明指模式() const { return QChar(u'='); }

TRU教师有课日课数尽量均衡 *GRU教师有课日课数尽量均衡 = nullptr;
TRU教师有课日课数尽量均衡::TRU教师有课日课数尽量均衡() { GRU教师有课日课数尽量均衡 = this; }
TRU教师有课日课数尽量均衡::~TRU教师有课日课数尽量均衡() {
  if (GRU教师有课日课数尽量均衡 == this) GRU教师有课日课数尽量均衡 = nullptr;
}
QString TRU教师有课日课数尽量均衡::ClassName() const { return u"TRU教师有课日课数尽量均衡"_s; }
THITClass TRU教师有课日课数尽量均衡::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师有课日课数尽量均衡::GetTitle_NoParted() const { return u"教师各天课数均衡"_s; }
bool TRU教师有课日课数尽量均衡::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师有课日课数尽量均衡::GetUserVisible_NoParted() const { return true; }
void TRU教师有课日课数尽量均衡::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"均衡"_s);
}
bool TRU教师有课日课数尽量均衡::DeclareYEnabled() const { return true; }
bool TRU教师有课日课数尽量均衡::DeclareREnabled() const { return true; }

TRU教师一天不多口 *GRU教师一天不多口 = nullptr;
TRU教师一天不多口::TRU教师一天不多口() { GRU教师一天不多口 = this; }
TRU教师一天不多口::~TRU教师一天不多口() {
  if (GRU教师一天不多口 == this) GRU教师一天不多口 = nullptr;
}
QString TRU教师一天不多口::ClassName() const { return u"TRU教师一天不多口"_s; }
THITClass TRU教师一天不多口::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师一天不多口::GetTitle_NoParted() const { return u"教师同一天内避免上下半天都有课"_s; }
bool TRU教师一天不多口::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师一天不多口::GetUserVisible_NoParted() const { return true; }
void TRU教师一天不多口::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不要都排"_s);
}
bool TRU教师一天不多口::DeclareYEnabled() const { return true; }
bool TRU教师一天不多口::DeclareREnabled() const { return true; }
QString TRU教师一天不多口::违规提示(int) const { return QString(); }

TRU教师饭从容 *GRU教师饭从容 = nullptr;
TRU教师饭从容::TRU教师饭从容() { GRU教师饭从容 = this; }
TRU教师饭从容::~TRU教师饭从容() {
  if (GRU教师饭从容 == this) GRU教师饭从容 = nullptr;
}
QString TRU教师饭从容::ClassName() const { return u"TRU教师饭从容"_s; }
THITClass TRU教师饭从容::GetHITClass() const { return HITClassOf<THITTeacher>(); }
int TRU教师饭从容::PartCount() const { return 2; }
// Every gap kind has a name here, though only the first 2 are parts of the rule.
QString TRU教师饭从容::IndexToPart(int RulePartIndex) const {
  static const QString names[] = {u"午间"_s, u"晚间"_s, u"大间"_s, u"无间"_s};
  CheckRulePart(*this, RulePartIndex, 4, u"IndexToPart"_s);
  return names[RulePartIndex];
}
float TRU教师饭从容::Strengthin_Parted(int PartIndex) const {
  static const float strengths[] = {1.0f, 0.5f};
  CheckRulePart(*this, PartIndex, 2, u"Strengthin_Parted"_s);
  return strengths[PartIndex];
}
QString TRU教师饭从容::GetTitle_Parted(int PartIndex) const {
  static const QString titles[] = {
      u"教师上午末节下午首节不要都排"_s,
      u"教师下午末节晚上首节不要都排"_s,
  };
  CheckRulePart(*this, PartIndex, 2, u"GetTitle_Parted"_s);
  return titles[PartIndex];
}
bool TRU教师饭从容::GetDefaultEnabled_Parted(int PartIndex) const {
  CheckRulePart(*this, PartIndex, 2, u"GetDefaultEnabled_Parted"_s);
  return true;
}
bool TRU教师饭从容::GetUserVisible_Parted(int PartIndex) const {
  CheckRulePart(*this, PartIndex, 2, u"GetUserVisible_Parted"_s);
  return true;
}
void TRU教师饭从容::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不要都排"_s);
}
bool TRU教师饭从容::DeclareYEnabled() const { return true; }
bool TRU教师饭从容::DeclareREnabled() const { return true; }

TRU教师一天不多强备课组 *GRU教师一天不多强备课组 = nullptr;
TRU教师一天不多强备课组::TRU教师一天不多强备课组() { GRU教师一天不多强备课组 = this; }
TRU教师一天不多强备课组::~TRU教师一天不多强备课组() {
  if (GRU教师一天不多强备课组 == this) GRU教师一天不多强备课组 = nullptr;
}
QString TRU教师一天不多强备课组::ClassName() const { return u"TRU教师一天不多强备课组"_s; }
THITClass TRU教师一天不多强备课组::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师一天不多强备课组::GetTitle_NoParted() const { return u"主科教师同一天内避免跨科跨级"_s; }
bool TRU教师一天不多强备课组::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师一天不多强备课组::GetUserVisible_NoParted() const { return true; }
void TRU教师一天不多强备课组::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不排同一天"_s);
}
bool TRU教师一天不多强备课组::DeclareYEnabled() const { return true; }
bool TRU教师一天不多强备课组::DeclareREnabled() const { return true; }

TRU教师一天半天不多校 *GRU教师一天半天不多校 = nullptr;
TRU教师一天半天不多校::TRU教师一天半天不多校() { GRU教师一天半天不多校 = this; }
TRU教师一天半天不多校::~TRU教师一天半天不多校() {
  if (GRU教师一天半天不多校 == this) GRU教师一天半天不多校 = nullptr;
}
QString TRU教师一天半天不多校::ClassName() const { return u"TRU教师一天半天不多校"_s; }
THITClass TRU教师一天半天不多校::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师一天半天不多校::GetTitle_NoParted() const { return u"教师同一天或半天内避免跨校区"_s; }
bool TRU教师一天半天不多校::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师一天半天不多校::GetUserVisible_NoParted() const { return true; }
void TRU教师一天半天不多校::RegistModes() {
  TRule::RegistModes();
  RegistMode(u'口', u"不排同半天"_s);
  RegistMode(u'日', u"不排同一天"_s);
}
bool TRU教师一天半天不多校::DeclareYEnabled() const { return true; }
bool TRU教师一天半天不多校::DeclareREnabled() const { return true; }
std::optional<QChar> TRU教师一天半天不多校::Get未明指模式() const { return QChar(u'口'); }

TRU教师一天之内课时跨度上限 *GRU教师一天之内课时跨度上限 = nullptr;
TRU教师一天之内课时跨度上限::TRU教师一天之内课时跨度上限() { GRU教师一天之内课时跨度上限 = this; }
TRU教师一天之内课时跨度上限::~TRU教师一天之内课时跨度上限() {
  if (GRU教师一天之内课时跨度上限 == this) GRU教师一天之内课时跨度上限 = nullptr;
}
QString TRU教师一天之内课时跨度上限::ClassName() const { return u"TRU教师一天之内课时跨度上限"_s; }
THITClass TRU教师一天之内课时跨度上限::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师一天之内课时跨度上限::GetTitle_NoParted() const { return u"教师一天之内课时跨度上限"_s; }
bool TRU教师一天之内课时跨度上限::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师一天之内课时跨度上限::GetUserVisible_NoParted() const { return true; }
bool TRU教师一天之内课时跨度上限::DeclareNL() const { return true; }
void TRU教师一天之内课时跨度上限::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  flags[TRNLTend::LE] = true;
}
bool TRU教师一天之内课时跨度上限::DeclareYEnabled() const { return true; }
bool TRU教师一天之内课时跨度上限::DeclareREnabled() const { return true; }

TRU教师周末周首不都有课 *GRU教师周末周首不都有课 = nullptr;
TRU教师周末周首不都有课::TRU教师周末周首不都有课() { GRU教师周末周首不都有课 = this; }
TRU教师周末周首不都有课::~TRU教师周末周首不都有课() {
  if (GRU教师周末周首不都有课 == this) GRU教师周末周首不都有课 = nullptr;
}
QString TRU教师周末周首不都有课::ClassName() const { return u"TRU教师周末周首不都有课"_s; }
THITClass TRU教师周末周首不都有课::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师周末周首不都有课::GetTitle_NoParted() const { return u"教师周末周首不都有课"_s; }
bool TRU教师周末周首不都有课::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师周末周首不都有课::GetUserVisible_NoParted() const { return true; }
void TRU教师周末周首不都有课::RegistModes() {
  TRule::RegistModes();
  RegistMode(u' ', u"不要都排"_s);
}
bool TRU教师周末周首不都有课::DeclareYEnabled() const { return true; }
bool TRU教师周末周首不都有课::DeclareREnabled() const { return true; }

TRU教师主科所教各班连上 *GRU教师主科所教各班连上 = nullptr;
TRU教师主科所教各班连上::TRU教师主科所教各班连上() { GRU教师主科所教各班连上 = this; }
TRU教师主科所教各班连上::~TRU教师主科所教各班连上() {
  if (GRU教师主科所教各班连上 == this) GRU教师主科所教各班连上 = nullptr;
}
QString TRU教师主科所教各班连上::ClassName() const { return u"TRU教师主科所教各班连上"_s; }
THITClass TRU教师主科所教各班连上::GetHITClass() const { return HITClassOf<THITTeacher>(); }
QString TRU教师主科所教各班连上::GetTitle_NoParted() const { return u"各班连上"_s; }
bool TRU教师主科所教各班连上::GetDefaultEnabled_NoParted() const { return true; }
bool TRU教师主科所教各班连上::GetUserVisible_NoParted() const { return false; }
// No evaluation formula exists for this rule: the evaluation tree scores it nowhere and
// the delta tree gives it no change in any move. So its totals and every move's change
// are 0, no move changes its trend, and it lists no offending item.
float TRU教师主科所教各班连上::GetVITO错值(TVITO *, int) const { return 0.0f; }
float TRU教师主科所教各班连上::GetHITO孬值(int, TYR) const { return 0.0f; }
void TRU教师主科所教各班连上::RegistModes() {
  TRule::RegistModes();
  RegistMode(u'Ⅰ', u"连上"_s);
  RegistMode(u'Ⅱ', u"连上+"_s);
}
bool TRU教师主科所教各班连上::DeclareYEnabled() const { return false; }
bool TRU教师主科所教各班连上::DeclareREnabled() const { return true; }
void TRU教师主科所教各班连上::GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &) const {}
bool TRU教师主科所教各班连上::TryGetVITO黄红变化趋势ID(TVITO *, TEQ黄红变化趋势 &) const { return false; }
