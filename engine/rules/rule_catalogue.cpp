/*
 * Holds the declarations of the 43 rules as a constant table and answers a rule object's questions
 * about itself from its row. The rule's number picks the row once, at construction; the object
 * keeps a reference to it and counts its titled and named parts. After that an override reads a
 * field, checks a part index or hands the question to TRule. Which of these happens mostly depends
 * on whether the rule has parts: the row's own title, strength and switches serve rules without
 * them, the Parts entries serve the others. Faults in a row or an index are raised when the
 * question is asked.
 */
#include "engine/rules/rule_catalogue.h"

#include "common/enum_helpers.h"
#include "common/zo_fault.h"
#include "engine/rules/rule_hit_class.h"
#include "engine/rules/rules_common.h"

using namespace Qt::StringLiterals;

namespace rule_catalogue {

using enum TRuleNotation;

// Rows in registration order. Unlisted fields keep their defaults: strength 1, on,
// flexible in hand moves, shown, the default violation text, notation GYR.
// clang-format off
const TRuleRow KRows[] = {
    {.Class = u"TRU科目单时班数上限", .Title = u"科目同一时间上课班数上限", .Y = true, .R = true,
     .Modes = {u" ≤"}, .NLTends = u"≤", .NL除数 = true, .HIT = &HITClassOf<THITCourseWDHour>},
    {.Class = u"TRU科目指定日节不排", .Title = u"科目指定时间不排课", .Strength = 50,
     .Violation = u"科目指定时间不排违反", .Y = true, .R = true, .Modes = {u" 不排"},
     .Notation = TickRingCross, .HIT = &HITClassOf<THITElemWDHour>},
    {.Class = u"TRU班级指定时间不排节连", .Title = u"指定时间不排节连",
     .Violation = u"指定时间不排节连违反", .Y = true, .R = true, .Modes = {u" 不排"},
     .Notation = TickRingCross, .HIT = &HITClassOf<THITBanWDHour>},
    {.Class = u"TRU课素时区分布", .Y = true, .R = true, .Modes = {u"≥≥", u"==", u"≤≤"},
     .NLTends = u"≥=≤", .NLAuto = true, .NL单双周乘除2 = true, .Unstated = u'=',
     .Parts = {{{u"好节次自动", u"好节次课时分配", 200, true, false},
                {u"最好节次自动", u"最好节次课时分配", 1000, true, false},
                {u"自定义", u"班级指定时间课时分布要求", 100, true, true}}}},
    {.Class = u"TRU班级指定时间节连分布", .Title = u"班级指定时间节连分布", .Y = true, .R = true,
     .Modes = {u"≥≥", u"==", u"≤≤"}, .NLTends = u"≥=≤", .NLAuto = true, .NL单双周乘除2 = true,
     .Unstated = u'=', .HIT = &HITClassOf<THITBanBistl>},
    {.Class = u"TRU课素不得非法连堂", .Title = u"禁止非法连课", .R = true, .Modes = {u" 不非法连堂"},
     .HIT = &HITClassOf<THITElemWDSegmenta>},
    {.Class = u"TRU课素周期影响均衡", .Title = u"一周之内同一科目均衡安排", .Strength = 999999,
     .Shown = false, .Y = true, .Modes = {u" 均衡"}, .HIT = &HITClassOf<THITElem>},
    {.Class = u"TRU课素一天半天不多堂", .Title = u"一天半天同科不排多次", .Y = true, .R = true,
     .Modes = {u"口不排同半天", u"日不排同一天"}, .Unstated = u'口', .HIT = &HITClassOf<THITElem>},
    {.Class = u"TRU课素一周安排天数", .Title = u"课程一周安排天数", .R = true, .Modes = {u" ="},
     .NLTends = u"=", .NLAuto = true, .NL单双周乘除2 = true, .HIT = &HITClassOf<THITElem>},
    {.Class = u"TRU课素一天安排节数上限", .Title = u"课程一天安排节数上限", .R = true,
     .Modes = {u" ≤"}, .NLTends = u"≤", .NL除数 = true, .HIT = &HITClassOf<THITElem>},
    // The lower limit divides only a count between 0 and the limit: a limit of 0 is
    // never reached and needs no refusal.
    {.Class = u"TRU课素一天安排节数下限", .Title = u"课程一天安排节数下限", .R = true,
     .Modes = {u" ≥"}, .NLTends = u"≥", .HIT = &HITClassOf<THITElem>},
    {.Class = u"TRU班级指定周日节预排", .Title = u"班级指定时间预排", .Strength = 5555,
     .Manual = false, .Violation = u"班级指定时间预排违反", .R = true, .Modes = {u" 预排"},
     .Notation = NotAGate, .HIT = &HITClassOf<THITBanWDHour>},
    {.Class = u"TRU班级指定日节不排", .Title = u"班级指定时间不排课", .Strength = 9999,
     .Manual = false, .Violation = u"班级指定时间不排违反", .Y = true, .R = true,
     .Modes = {u" 不排"}, .Notation = TickRingCross, .HIT = &HITClassOf<THITBanWDHour>},
    {.Class = u"TRU班级非法空课尽量少", .Title = u"课时充分安排,避免空课", .Shown = false, .Y = true,
     .Modes = {u" 不空课"}, .HIT = &HITClassOf<THITBan>},
    {.Class = u"TRU班级课性周期影响均衡", .Y = true, .Modes = {u" 均衡"},
     .HIT = &HITClassOf<THITBanKex>,
     .Parts = {{{u"文", u"文科各天均衡兼排", 1, true, false},
                {u"理", u"理科各天均衡兼排", 1, true, false},
                {u"体", u"体育活动类课各天均衡兼排", 1, true, false},
                {u"趣", u"趣味类课各天均衡兼排", 1, true, false}}}},
    {.Class = u"TRU班级课负周期影响均衡", .Title = u"学生各天学习负荷均衡", .Shown = false, .Y = true,
     .Modes = {u" 均衡"}, .HIT = &HITClassOf<THITBan>},
    {.Class = u"TRU班级前后节互斥科目对", .Title = u"特定科目前后节次互斥", .Y = true,
     .Modes = {u" 之前不排"}, .Notation = TickRingCross, .HIT = &HITClassOf<THITBanWD无间>},
    {.Class = u"TRU班级科目前后节次不相邻", .Title = u"互斥科目不排前一节", .Y = true, .R = true,
     .Modes = {u" 不排前一节"}, .Notation = TickRingCross, .HIT = &HITClassOf<THITBanWD无间>},
    {.Class = u"TRU班级科目一天半天不相容", .Title = u"互斥科目不排同一天同半天", .Y = true, .R = true,
     .Modes = {u"口不排同半天", u"日不排同一天"}, .Unstated = u'口'},
    {.Class = u"TRU教师指定周日节预排", .Title = u"教师指定时间预排", .Strength = 5555,
     .Violation = u"教师指定时间预排违反", .R = true, .Modes = {u" 预排"}, .Notation = NotAGate,
     .HIT = &HITClassOf<THITTeacherWDHour>},
    {.Class = u"TRU教师指定日节不排", .Title = u"教师指定时间不排课", .Strength = 10,
     .Violation = u"教师指定时间不排违反", .Y = true, .R = true, .Modes = {u" 不排"},
     .Notation = TickRingCross, .HIT = &HITClassOf<THITTeacherWDHour>},
    {.Class = u"TRU教师指定时间课数分布", .Title = u"教师指定时间课时分布要求", .Y = true, .R = true,
     .Modes = {u"≥≥", u"==", u"≤≤"}, .NLTends = u"≥=≤", .NLAuto = true, .NL单双周乘除2 = true,
     .Unstated = u'=', .HIT = &HITClassOf<THITTeacherTist>},
    {.Class = u"TRU教师同嫌课量上限", .Title = u"教师同嫌节次课时安排上限", .Y = true, .R = true,
     .Modes = {u" ≤"}, .NLTends = u"≤", .NL单双周乘除2 = true, .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师单时课数禁超一", .Title = u"教师同一时间不得多处上课", .Strength = 10,
     .Violation = u"教师同一时间不能多处上课", .R = true, .Modes = {u" 不同时多处上课"},
     .HIT = &HITClassOf<THITTeacherWDHour>},
    {.Class = u"TRU教师单趟课数上限", .Title = u"教师一次连续上课上限", .Y = true, .R = true,
     .Modes = {u" ≤"}, .NLTends = u"≤", .HIT = &HITClassOf<THITTeacherWDSegment>},
    {.Class = u"TRU教师区间不多趟", .Title = u"教师一天之内课时连续", .Y = true, .R = true,
     .Modes = {u" 连续"}, .HIT = &HITClassOf<THITTeacherWDSegment>},
    {.Class = u"TRU教师单口课数上限", .Title = u"教师半天上课节数上限", .Y = true, .R = true,
     .Modes = {u" ≤"}, .NLTends = u"≤", .NL除数 = true, .HIT = &HITClassOf<THITTeacherWDKob>},
    {.Class = u"TRU教师单日课数上限", .Title = u"教师一天上课节数上限", .Y = true, .R = true,
     .Modes = {u" ≤"}, .NLTends = u"≤", .NL除数 = true, .HIT = &HITClassOf<THITTeacherWDay>},
    {.Class = u"TRU教师正课进度对齐", .Title = u"教师各班教学进度一致", .R = true, .Modes = {u" ≤"},
     .NLTends = u"≤", .NLAuto = true, .NL单双周乘除2 = true, .HIT = &HITClassOf<THITTeacherTPG>},
    {.Class = u"TRU教师同组正课一天不多头", .Title = u"教师教案平齐", .On = false, .R = true,
     .HIT = &HITClassOf<THITTeacherTPG>},
    {.Class = u"TRU教师有课口数多少", .Title = u"教师一周有课半天数要求", .Y = true, .R = true,
     .Modes = {u"≥≥", u"==", u"≤≤"}, .NLTends = u"≥=≤", .NLAuto = true, .NL单双周乘除2 = true,
     .Unstated = u'=', .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师有课日数多少", .Title = u"教师一周上课天数要求", .Y = true, .R = true,
     .Modes = {u"≥≥", u"==", u"≤≤"}, .NLTends = u"≥=≤", .NLAuto = true, .NL单双周乘除2 = true,
     .Unstated = u'=', .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师有课日课数尽量均衡", .Title = u"教师各天课数均衡", .Y = true, .R = true,
     .Modes = {u" 均衡"}, .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师一天不多口", .Title = u"教师同一天内避免上下半天都有课", .Violation = u"",
     .Y = true, .R = true, .Modes = {u" 不要都排"}, .HIT = &HITClassOf<THITTeacher>},
    // Parts follow T午晚间; IndexToPart also names the other two break kinds.
    {.Class = u"TRU教师饭从容", .Y = true, .R = true, .Modes = {u" 不要都排"},
     .HIT = &HITClassOf<THITTeacher>,
     .Parts = {{{u"午间", u"教师上午末节下午首节不要都排", 1, true, true},
                {u"晚间", u"教师下午末节晚上首节不要都排", 0.5f, true, true},
                {u"大间"},
                {u"无间"}}}},
    {.Class = u"TRU教师一天不多强备课组", .Title = u"主科教师同一天内避免跨科跨级", .Y = true,
     .R = true, .Modes = {u" 不排同一天"}, .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师一天半天不多校", .Title = u"教师同一天或半天内避免跨校区", .Y = true,
     .R = true, .Modes = {u"口不排同半天", u"日不排同一天"}, .Unstated = u'口',
     .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师一天之内课时跨度上限", .Title = u"教师一天之内课时跨度上限", .Y = true,
     .R = true, .Modes = {u" ≤"}, .NLTends = u"≤", .NL除数 = true, .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师周末周首不都有课", .Title = u"教师周末周首不都有课", .Y = true, .R = true,
     .Modes = {u" 不要都排"}, .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU教师主科所教各班连上", .Title = u"各班连上", .Shown = false, .R = true,
     .Modes = {u"Ⅰ连上", u"Ⅱ连上+"}, .HIT = &HITClassOf<THITTeacher>},
    {.Class = u"TRU资源指定日节不排", .Title = u"场地指定时间不排课", .Strength = 10,
     .Violation = u"场地指定时间不排违反", .Y = true, .R = true, .Modes = {u" 不排"},
     .Notation = TickRingCross, .HIT = &HITClassOf<THITResWDHour>},
    {.Class = u"TRU资源单时用量不超限", .Title = u"场地同一时间占用上限", .Violation = u"场地占用超出上限",
     .Y = true, .R = true, .Modes = {u" ≤"}, .NLTends = u"≤", .NL除数 = true,
     .HIT = &HITClassOf<THITResWDHour>},
    {.Class = u"TRU教师指定日节互斥", .Title = u"互斥教师避免同时上课", .Y = true, .R = true,
     .Modes = {u" 互斥"}, .Notation = TickRingCross, .HIT = &HITClassOf<THITTmx互斥WDHour>},
};
// clang-format on

QString Text(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

}  // namespace rule_catalogue

// The span refers to the constant table itself, so a row keeps its address for the whole run and a
// reference to it stays valid. A row's position is the rule's number less one: inserting or moving
// a row renumbers those after it, and rule_nao_items::Collect switches on these numbers.
std::span<const TRuleRow> RuleCatalogue() { return rule_catalogue::KRows; }

// Numbers count from 1: 1 gives the first row and 43 the last, while 0 and 44 raise.
const TRuleRow &RuleRow(int Number) {
  const std::span<const TRuleRow> rows = RuleCatalogue();
  // The lower bound is tested before the cast, because a negative number turned into size_t would
  // become a huge one. Past this line Number - 1 is a valid index.
  if (Number < 1 || static_cast<size_t>(Number) > rows.size()) ZoRaise(u"RuleRow"_s);
  return rows[static_cast<size_t>(Number - 1)];
}

// FRow is bound first because the class name is read from it. Members are initialised in the order
// the class declares them, so FRow must stay ahead of FClassName there. A number out of range
// raises here and no object comes to exist.
TCatalogueRule::TCatalogueRule(int Number)
    : FRow(RuleRow(Number)), FNumber(Number), FClassName(rule_catalogue::Text(FRow.Class)) {
  // Titles and names are counted apart, since a row may name more parts than it titles: 教师饭从容
  // names four and titles two, giving FPartCount 2 and FPartNameCount 4. Only the counts are kept,
  // so in Parts the titled rows must come first and the named ones must leave no gap, or an index
  // below the count would reach the wrong row.
  int titled = 0;
  int named = 0;
  for (const TRulePartRow &p : FRow.Parts) {
    if (p.Title) ++titled;
    if (p.Name) ++named;
  }
  // A rule without titled parts counts as one, so a loop up to PartCount goes round once for it
  // and not zero times.
  FPartCount = titled > 0 ? titled : 1;
  FPartNameCount = named;
}

// Serves the _Parted getters below. Asking a rule without parts is a fault; otherwise the index is
// checked against FPartCount, so for 教师饭从容 index 2 is refused here although IndexToPart accepts
// it. Routine is passed along so that the fault tells which question failed.
const TRulePartRow &TCatalogueRule::Part(int PartIndex, const char16_t *Routine) const {
  if (!Parted()) RaiseRuleFault(*this, QString::fromUtf16(Routine));
  CheckRulePart(*this, PartIndex, FPartCount, QString::fromUtf16(Routine));
  return FRow.Parts[static_cast<size_t>(PartIndex)];
}

QString TCatalogueRule::ClassName() const { return FClassName; }

// The row holds a function and not a value, so the class reference is made on request. The rows of
// 课素时区分布 and 班级科目一天半天不相容 give none, and asking through this method raises for them.
THITClass TCatalogueRule::GetHITClass() const {
  if (!FRow.HIT) RaiseRuleFault(*this, u"GetHITClass"_s);
  return FRow.HIT();
}

// Bounded by the names and not by the parts: 教师饭从容 answers index 3 with 无间 though it has two
// parts. A row that names no part leaves the answer to TRule.
QString TCatalogueRule::IndexToPart(int RulePartIndex) const {
  if (FPartNameCount == 0) return TRule::IndexToPart(RulePartIndex);
  CheckRulePart(*this, RulePartIndex, FPartNameCount, u"IndexToPart"_s);
  return rule_catalogue::Text(FRow.Parts[static_cast<size_t>(RulePartIndex)].Name);
}

// The paired getters follow one pattern: the _NoParted form reads the row's own field unless the
// rule has parts, the _Parted form reads the part's field unless the rule has none, and the form
// that does not fit goes to TRule. Setting Strength on the row of a rule with parts therefore has
// no effect here.
float TCatalogueRule::Strengthin_NoParted() const {
  return Parted() ? TRule::Strengthin_NoParted() : FRow.Strength;
}

// For 课素时区分布 the answers are 200, 1000 and 100 for the indexes 0, 1 and 2.
float TCatalogueRule::Strengthin_Parted(int PartIndex) const {
  if (!Parted()) return TRule::Strengthin_Parted(PartIndex);
  return Part(PartIndex, u"Strengthin_Parted").Strength;
}

// The rows with parts leave Title null, since their titles sit in Parts.
QString TCatalogueRule::GetTitle_NoParted() const {
  return Parted() ? TRule::GetTitle_NoParted() : rule_catalogue::Text(FRow.Title);
}

QString TCatalogueRule::GetTitle_Parted(int PartIndex) const {
  if (!Parted()) return TRule::GetTitle_Parted(PartIndex);
  return rule_catalogue::Text(Part(PartIndex, u"GetTitle_Parted").Title);
}

// Of the 43 rows just 教师同组正课一天不多头 is off by default.
bool TCatalogueRule::GetDefaultEnabled_NoParted() const {
  return Parted() ? TRule::GetDefaultEnabled_NoParted() : FRow.On;
}

bool TCatalogueRule::GetDefaultEnabled_Parted(int PartIndex) const {
  if (!Parted()) return TRule::GetDefaultEnabled_Parted(PartIndex);
  return Part(PartIndex, u"GetDefaultEnabled_Parted").On;
}

bool TCatalogueRule::GetUserVisible_NoParted() const {
  return Parted() ? TRule::GetUserVisible_NoParted() : FRow.Shown;
}

// Visibility is settled part by part: 课素时区分布 hides its two automatic parts and shows the third,
// 自定义.
bool TCatalogueRule::GetUserVisible_Parted(int PartIndex) const {
  if (!Parted()) return TRule::GetUserVisible_Parted(PartIndex);
  return Part(PartIndex, u"GetUserVisible_Parted").Shown;
}

// A rule has a number target exactly when its row lists tendencies, so there is no separate flag
// to keep in step with them.
bool TCatalogueRule::DeclareNL() const { return FRow.NLTends != nullptr; }

// Each character of the row's text switches on the tendency it stands for: "≥=≤" sets all three,
// "≤" sets LE alone. The flags are cleared first, so nothing the caller left in them survives and
// a rule without a target gives all false.
void TCatalogueRule::DeclareNLTends(TRNLTendArray<bool> &flags) const {
  flags.Fill(false);
  if (!FRow.NLTends) return;
  for (const char16_t *c = FRow.NLTends; *c; ++c) {
    bool known = false;
    for (TRNLTend t : {TRNLTend::GE, TRNLTend::EQ, TRNLTend::LE}) {
      if (TRNLTendHelper::ToChar(t) != QChar(*c)) continue;
      flags[t] = true;
      known = true;
    }
    // A character that matches no tendency is a slip in the row; raising shows it at once, where
    // skipping it would leave the target short of a tendency.
    if (!known) RaiseRuleFault(*this, u"DeclareNLTends"_s);
  }
}

bool TCatalogueRule::DeclareNLAuto() const { return FRow.NLAuto; }

bool TCatalogueRule::DeclareNL单双周乘除2() const { return FRow.NL单双周乘除2; }

bool TCatalogueRule::DeclareNL除数() const { return FRow.NL除数; }

// The two 预排 rules are NotAGate, so asking them for a gate notation raises. The switch has no
// default branch, which lets a compiler warn when a notation is added and not handled.
TEQNotation TCatalogueRule::DeclareFNSEQN() const {
  switch (FRow.Notation) {
    case TRuleNotation::GYR: return TEQNotation::enGYR;
    case TRuleNotation::TickRingCross: return TEQNotation::enTickRingCross;
    case TRuleNotation::NotAGate: break;
  }
  // RaiseRuleFault must not return, as nothing after it supplies a result.
  RaiseRuleFault(*this, u"DeclareFNSEQN"_s);
}

// Tells whether green is written as an empty text. It must agree with DeclareFNSEQN, so a new
// notation needs a case in both switches.
bool TCatalogueRule::DeclareFNSGEmpty() const {
  switch (FRow.Notation) {
    case TRuleNotation::GYR: return true;
    case TRuleNotation::TickRingCross: return false;
    case TRuleNotation::NotAGate: break;
  }
  RaiseRuleFault(*this, u"DeclareFNSGEmpty"_s);
}

// TRule registers the number target's modes from the tendencies; the row lists them too,
// and a listed mode that TRule registered under another name is a fault of the catalogue.
void TCatalogueRule::RegistModes() {
  // TRule goes first so that the modes of the number target are already in FModes_功名 when the
  // row's list is compared with them.
  TRule::RegistModes();
  for (const char16_t *m : FRow.Modes) {
    // Modes has three slots and the unused ones are null.
    if (!m) continue;
    const QString text = QString::fromUtf16(m);
    // The first character is the key and the rest is the name: "口不排同半天" becomes key 口 with name
    // 不排同半天, and " ≤" becomes a space with name ≤. A mode text must therefore hold at least one
    // character.
    const QChar key = text.at(0);
    const QString name = text.mid(1);
    if (const auto it = FModes_功名.constFind(key); it != FModes_功名.constEnd()) {
      if (it.value() != name) RaiseRuleFault(*this, u"RegistModes"_s);
      continue;
    }
    RegistMode(key, name);
  }
}

bool TCatalogueRule::DeclareYEnabled() const { return FRow.Y; }

bool TCatalogueRule::DeclareREnabled() const { return FRow.R; }

// A zero in the row leaves the choice to TRule. 课素一天半天不多堂 answers 口, so a text that names no mode
// is taken as the half-day form.
std::optional<QChar> TCatalogueRule::Get未明指模式() const {
  if (FRow.Unstated) return QChar(FRow.Unstated);
  return TRule::Get未明指模式();
}

// The length equals FPartCount either way: one entry without parts, else one for each titled part,
// so 教师饭从容 gives two entries and not four. The braces matter: they make a list holding the flag,
// while std::vector<bool>(FRow.On) would take the flag as a length.
std::vector<bool> TCatalogueRule::GetEnables_新建任务() const {
  if (!Parted()) return {FRow.On};
  std::vector<bool> r;
  for (int i = 0; i < FPartCount; ++i) r.push_back(FRow.Parts[static_cast<size_t>(i)].On);
  return r;
}

// Parts carry no such field, so a rule with parts asks TRule. 班级指定周日节预排 and 班级指定日节不排 are the two
// rows that answer false.
bool TCatalogueRule::Get手动灵活Default_NoParted() const {
  return Parted() ? TRule::Get手动灵活Default_NoParted() : FRow.Manual;
}

// The pointer is tested and not the length, so a row may replace TRule's message with a text of no
// characters. The row's text is the same for every part; PartIndex counts only when TRule answers.
QString TCatalogueRule::违规提示(int PartIndex) const {
  if (FRow.Violation) return QString::fromUtf16(FRow.Violation);
  return TRule::违规提示(PartIndex);
}
