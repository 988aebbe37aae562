// The plan item's document item (section "Elems") and its texts of counts and venue needs.
#include <nlohmann/json.hpp>

#include "common/basic_utils.h"
#include "common/enum_helpers.h"
#include "common/json_text.h"
#include "common/text_split.h"
#include "common/timaking.h"
#include "engine/rules/rules_course.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/document_sections.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/task_document.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// Given to the field readers below as the name of the reading routine, and to EntityTask and
// CurrentCalen when an item is read.
const QString KElemRead = u"TElem.CreateItemsFromJosn"_s;

// These four rules serve both directions: SaveToJosn formats each gate with the rule that
// CreateFromJosn parses it with. Changing the rule on one side alone would make saved gates read
// differently.
const TRule &Rule一天半天不多堂() { return GateRule(GRU课素一天半天不多堂, u"TRU课素一天半天不多堂"_s); }
const TRule &Rule一周安排天数() { return GateRule(GRU课素一周安排天数, u"TRU课素一周安排天数"_s); }
const TRule &Rule一天安排节数上限() { return GateRule(GRU课素一天安排节数上限, u"TRU课素一天安排节数上限"_s); }
const TRule &Rule一天安排节数下限() { return GateRule(GRU课素一天安排节数下限, u"TRU课素一天安排节数下限"_s); }

// The writer and the reader both build their keys here, so a change of wording cuts off every
// document already saved. For run length 3 the key is the kind's character followed by 课3连数.
QString CountKey(QType q) { return QTypeHelper::ToCHCHAR(q) + u"课节数"_s; }
QString RunKey(QType q, int l) { return QTypeHelper::ToCHCHAR(q) + u"课"_s + QString::number(l) + u"连数"_s; }

// Empty in a one-week cycle, so that messages name a week only where there are two to tell apart.
// Index 0 is 单周 and index 1 is 双周.
QString WeekName(int nw, int w) { return nw == 1 ? QString() : w == 0 ? u"单周"_s : u"双周"_s; }

// A week's count of lessons fits some calendar: no more than the periods of the longest
// week there can be. Not this task's calendar: the plan editor lets a count pass the
// periods it has (the arrangement then leaves lessons waiting), and such a task saved
// must open again.
TWTASInt LessonCounts(int nw, const QString &text) {
  const TWTASInt v = TWTASInt::FNSTo(nw, text);
  for (int w = 0; w < nw; ++w)
    if (v.Seprs[w] > KMaxWeekLessons) {
      const QString week = WeekName(nw, w);
      ZoRaise(u"%1%2 节，任何日历的一周都容纳不下（一周至多 %3 节）"_s.arg(
          week.isEmpty() ? QString() : week + u" "_s, QString::number(v.Seprs[w]), QString::number(KMaxWeekLessons)));
    }
  return v;
}

// Runs are made of the week's lessons: the periods of the runs read so far (used, per
// week) must not pass the lessons.
TWTASInt RunCounts(int nw, const QString &text, QType q, int l, const TWTASInt &lessons, TWArray<int> &used) {
  const TWTASInt v = TWTASInt::FNSTo(nw, text);
  for (int w = 0; w < nw; ++w) {
    // The caller passes the same used for lengths 2, 3 and 4 of a kind, so the sum grows from call
    // to call. With 10 lessons in a week, two runs of 2 take 4 and two runs of 3 bring it to 10,
    // which still passes; one run of 4 more makes 14 and is refused.
    used[w] += l * v.Seprs[w];
    if (used[w] > lessons.Seprs[w]) {
      const QString week = WeekName(nw, w);
      ZoRaise(u"%1连课占 %2 节，超过了%3%4节数 %5"_s.arg(week, QString::number(used[w]),
                                                       week.isEmpty() ? QString() : week + u"的"_s,
                                                       QTypeHelper::ToUOS(q), QString::number(lessons.Seprs[w])));
    }
  }
  return v;
}

// What the item would refuse as its caller's fault, refused with the reason: a class or a
// venue named twice, a class that has an item of the subject already.
void CheckSeedOfDocument(const TElem::TSeedInfo &s, const ordered_json &jo) {
  // The whole text of the field is fetched again only to be quoted in the refusals below; the
  // comparisons work on the resolved classes in the seed.
  const QString bans = TJosnRead::Text(jo, u"Bans"_s, KElemRead);
  for (size_t i = 0; i < s.Bans.size(); ++i) {
    for (size_t j = 0; j < i; ++j)
      if (s.Bans[j] == s.Bans[i])
        TJosnRead::RefuseValue(u"Bans"_s, bans, u"班级“%1”出现了两次"_s.arg(s.Bans[i]->Name()));
    // Matches by subject alone, so a second item with another subdivision of the same subject is
    // refused too. The new item does not exist yet, so whatever is found here is an earlier one.
    for (const TElem *e : s.Bans[i]->FElems)
      if (e->FCourse == s.Course)
        TJosnRead::RefuseValue(u"Bans"_s, bans,
                               u"班级“%1”已有科目“%2”的教学计划（\"Elems\" 第 %3 项），一个班级的一门科目只能有一项"_s.arg(
                                   s.Bans[i]->Name(), s.Course->Name())
                                   .arg(e->Index() + 1));
  }
  // Compares the venue and not its number: a venue listed twice is refused even when the two
  // numbers differ.
  for (size_t i = 0; i < s.ResNeeds.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (s.ResNeeds[j].first == s.ResNeeds[i].first)
        TJosnRead::RefuseValue(u"ResNeeds"_s, TJosnRead::Text(jo, u"ResNeeds"_s, KElemRead),
                               u"场地“%1”出现了两次"_s.arg(s.ResNeeds[i].first->Name()));
}

}  // namespace

// Parses the form that ResNeedsToString writes, for example “A~2,B~1” for two of venue A and one
// of B. Names are resolved against the open task, so the venues must have been read before. The
// first bad part raises and nothing is returned; repeated venues are left to CheckSeedOfDocument.
std::vector<TElem::TResNeed> TElem::StringToResNeeds(const QString &Str) {
  const QString routine = u"TElem.StringToResNeeds"_s;
  TInst &inst = EntityTask(routine);
  QStringList parts;
  SplitByChar(Str, u',', parts);
  std::vector<TResNeed> r;
  for (const QString &part : parts) {
    QString name, num;
    if (!SplitAtChar(part, u'~', name, num))
      ZoRaise(routine + u": “%1”应写作“场地名~数量”"_s.arg(EchoValue(part)));
    auto it = inst.FNames_Res.constFind(name);
    if (it == inst.FNames_Res.constEnd()) ZoRaise(routine + u": 任务中没有场地“%1”"_s.arg(EchoValue(name)));
    bool ok = false;
    const int n = num.toInt(&ok);
    // The bounds are those of int16_t, so the cast below keeps the value. Without them 40000 would
    // be stored as -25536.
    if (!ok || n < -32768 || n > 32767) ZoRaise(routine + u": 场地“%1”的数量“%2”不正确"_s.arg(name, EchoValue(num)));
    r.emplace_back(it.value(), static_cast<int16_t>(n));
  }
  return r;
}

QString TElem::ResNeedsToString(const std::vector<TResNeed> &ResNeeds) {
  QStringList r;
  for (const auto &need : ResNeeds) r.append(need.first->Name() + u"~"_s + QString::number(need.second));
  return r.join(u',');
}

// An ordered_json keeps keys in the order they are added, so the order of these lines is the order
// of fields in the document. Every lesson kind is written, also one the calendar has no periods
// of; the reader skips those.
ordered_json TElem::SaveToJosn() const {
  ordered_json jo = ordered_json::object();
  jo["Coursub"] = U8(GetCoursubTitle());
  jo["Bans"] = U8(CalcStringOfBanNames());
  jo["Teachers"] = U8(CalcStringOfTeacherNames());
  jo["ResNeeds"] = U8(ResNeedsToString(FResNeeds));
  for (QType q : AllQTypes) jo[U8(CountKey(q))] = U8(CalcStringOf一周节数(q));
  // Starts at 2 because single lessons follow from the rest: 10 lessons with two runs of 2 and one
  // run of 3 leave 10 - 4 - 3 = 3 singles.
  for (QType q : AllQTypes)
    for (int l = 2; l <= 4; ++l) jo[U8(RunKey(q, l))] = U8(CalcStringOf多节连数(q, l));
  jo["RG一天半天不多堂"] = U8(FRG一天半天不多堂.ToFNS(Rule一天半天不多堂()));
  jo["RG一周安排天数"] = U8(FRG一周安排天数.ToFNS(Rule一周安排天数()));
  jo["RG一天安排节数上限"] = U8(FRG一天安排节数上限.ToFNS(Rule一天安排节数上限()));
  jo["RG一天安排节数下限"] = U8(FRG一天安排节数下限.ToFNS(Rule一天安排节数下限()));
  return jo;
}

ordered_json TElem::WriteItemsToJosnArray() {
  ordered_json ja = ordered_json::array();
  // Without an open task the section is an empty array and nothing is raised, unlike the reading
  // side, which demands a task.
  if (!GInst) return ja;
  for (const TElem *e : GInst->FElems) ja.push_back(e->SaveToJosn());
  return ja;
}

// Fills a seed field by field, checks it, and only then constructs the item, so a field refused on
// the way leaves no half-made item behind. Subject, classes, teachers and venues are looked up by
// name and must already be in the task.
TElem *TElem::CreateFromJosn(const ordered_json &jo) {
  TInst &inst = EntityTask(KElemRead);
  const TCalen &c = CurrentCalen(KElemRead);
  const int nw = c.NUM_W();
  TSeedInfo s = TSeedInfo::CreateEmpty();

  const QString coursub = TJosnRead::Text(jo, u"Coursub"_s, KElemRead);
  // Preset to the whole text for a value without a dash, which names the subject alone.
  QString courseName = coursub, ext;
  const bool hasDash = SplitAtChar(coursub, u'-', courseName, ext);
  auto course = inst.FNames_Course.constFind(courseName);
  if (course == inst.FNames_Course.constEnd())
    TJosnRead::RefuseValue(u"Coursub"_s, coursub,
                           courseName.isEmpty() ? u"缺少科目（应为科目名，或“科目名-分型”）"_s
                                                : u"任务中没有科目“%1”"_s.arg(EchoValue(courseName)));
  s.Course = course.value();
  // Three forms are told apart. A bare subject, or one with nothing after the dash, takes the
  // subject's first subdivision; “-?” means no subdivision, kept as null; other text must be a
  // known subdivision. The emptiness test must precede front(), which is undefined on an empty
  // list.
  if (!hasDash || ext.isEmpty()) {
    if (s.Course->FCoursubs.empty())
      TJosnRead::RefuseValue(u"Coursub"_s, coursub, u"科目“%1”没有分型，应写作“%1-?”"_s.arg(courseName));
    s.Coursub = s.Course->FCoursubs.front();
  } else if (ext == u"?"_s) {
    s.Coursub = nullptr;
  } else {
    auto sub = s.Course->FExts_Coursub.constFind(ext);
    if (sub == s.Course->FExts_Coursub.constEnd())
      TJosnRead::RefuseValue(u"Coursub"_s, coursub, u"科目“%1”没有分型“%2”"_s.arg(courseName, EchoValue(ext)));
    s.Coursub = sub.value();
  }
  s.Bans = TJosnRead::TextTo(jo, u"Bans"_s, KElemRead, [](const QString &t) { return TBan::ToItemArray(t, u','); });
  s.Teachers = TJosnRead::TextTo(jo, u"Teachers"_s, KElemRead,
                                 [](const QString &t) { return TTeacher::ToItemArray(t, u','); });
  s.ResNeeds = TJosnRead::TextTo(jo, u"ResNeeds"_s, KElemRead, [](const QString &t) { return StringToResNeeds(t); });
  for (QType q : AllQTypes) {
    // The keys of such a kind are not even parsed, so the seed keeps the counts it got from
    // CreateEmpty.
    if (!c.QArray_Checked()[q]) continue;
    s.课节数[q] = TJosnRead::TextTo(jo, CountKey(q), KElemRead, [&](const QString &t) {
      return LessonCounts(nw, t);
    });
    // One tally per kind, declared outside the loop over run lengths so that all lengths draw on
    // the same lessons. The lesson counts are read first because RunCounts compares against them.
    TWArray<int> used(nw);
    for (int l = 2; l <= 4; ++l)
      if (inst.FLLLEnabled[q][l])
        s.课多节连数[q][l] = TJosnRead::TextTo(jo, RunKey(q, l), KElemRead, [&](const QString &t) {
          return RunCounts(nw, t, q, l, s.课节数[q], used);
        });
  }
  const QString item = s.Course->Name();
  const auto gate = [&](const QString &key, const TRule &rule) {
    return TJosnRead::TextTo(jo, key, KElemRead, [&](const QString &t) { return TRuleGate::FNSTo(rule, t, item); });
  };
  s.RG一天半天不多堂 = gate(u"RG一天半天不多堂"_s, Rule一天半天不多堂());
  s.RG一周安排天数 = gate(u"RG一周安排天数"_s, Rule一周安排天数());
  s.RG一天安排节数上限 = gate(u"RG一天安排节数上限"_s, Rule一天安排节数上限());
  s.RG一天安排节数下限 = gate(u"RG一天安排节数下限"_s, Rule一天安排节数下限());
  // Must come after the subject, classes and venues are resolved and before construction, since it
  // compares the seed with items the classes already have.
  CheckSeedOfDocument(s, jo);
  return new TElem(s);
}

void TElem::CreateItemsFromJosn(const ordered_json &joArray) {
  // A null section means no items and is accepted; anything else that is not an array is refused.
  if (joArray.is_null()) return;
  if (!joArray.is_array()) TJosnRead::Refuse(KElemRead, u"Elems"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"Elems"_s, [](const ordered_json &jo) { CreateFromJosn(jo); });
}

// Items are read whole in the one Read step, so Prepare and ReadLater stay empty.
void RegisterDocSectionElems() {
  RegisterDocSection(TDocSection::Elems,
                     {.Write = [](ordered_json &v) { v = TElem::WriteItemsToJosnArray(); },
                      .Read = [](const ordered_json &v) { TElem::CreateItemsFromJosn(v); },
                      .Prepare = {},
                      .ReadLater = {},
                      .Free = [] { FreeElems(); }});
}
