#include "model/calendar_json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "common/error2.h"
#include "common/fns.h"
#include "common/json_text.h"
#include "common/text_split.h"
#include "common/timaking.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/inst.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

QString Joined(const TDArray<QString> &items) {
  QStringList parts(items.begin(), items.end());
  QString s;
  JoinWithChar(parts, u',', s);
  return s;
}

// Refusals name the key and the value read: "TCalen.CreateFromJosn.天数 = 0：须为 1 到 127".
[[noreturn]] void Refuse(const char16_t *key, const QString &value, const QString &why) {
  ZoRaise(u"TCalen.CreateFromJosn."_s + QString::fromUtf16(key) + u" = "_s + EchoValue(value) + u"："_s + why);
}
[[noreturn]] void Refuse(const char16_t *key, const ordered_json &jo, const QString &why) {
  const auto it = jo.find(QString::fromUtf16(key).toStdString());
  Refuse(key, it == jo.end() ? u"（缺失）"_s : TJosnRead::Quote(*it), why);
}
[[noreturn]] void RefuseRange(const char16_t *key, int64_t value, int low, int high) {
  Refuse(key, QString::number(value), u"须为 %1 到 %2"_s.arg(low).arg(high));
}

// Runs a step that reads the text of key; a fault it raises names the key and the text.
template <class F>
void Step(const ordered_json &jo, const char16_t *key, F step) {
  try {
    step();
  } catch (const EZoFault &e) {
    Refuse(key, jo, e.message());
  }
}

// An integer key; `missing` when absent. Any other JSON type, or a value beyond int,
// is refused under the key's name.
int64_t IntOf(const ordered_json &jo, const char16_t *key, int64_t missing) {
  const auto it = jo.find(QString::fromUtf16(key).toStdString());
  if (it == jo.end()) return missing;
  if (!it->is_number_integer()) Refuse(key, jo, u"不是整数"_s);
  if (it->is_number_unsigned()) {
    const auto u = it->get<uint64_t>();
    if (u > 1000000) Refuse(key, jo, u"超出范围"_s);
    return static_cast<int64_t>(u);
  }
  return it->get<int64_t>();
}

bool Has(const ordered_json &jo, const char16_t *key) {
  return jo.contains(QString::fromUtf16(key).toStdString());
}

// A text key; empty when absent.
QString TextOf(const ordered_json &jo, const char16_t *key) {
  const auto it = jo.find(QString::fromUtf16(key).toStdString());
  if (it == jo.end()) return {};
  if (!it->is_string()) Refuse(key, jo, u"不是文本"_s);
  return QString::fromStdString(it->get_ref<const std::string &>());
}

// An index list whose every entry lies in 0..count-1.
TArrayEx<int8_t> IndexesOf(const ordered_json &jo, const char16_t *key, int count) {
  TArrayEx<int8_t> list;
  Step(jo, key, [&] { CommaTextToShortInts(TextOf(jo, key), list); });
  for (int8_t i : list)
    if (i < 0 || i >= count) Refuse(key, jo, u"序号 %1 不在 0 到 %2 之间"_s.arg(i).arg(count - 1));
  return list;
}

// Reads and checks every key and makes the timing record; builds nothing.
TTimaking ReadTiming(const ordered_json &jo) {
  if (!jo.is_object()) ZoRaise(u"TCalen.CreateFromJosn"_s);

  const int64_t weeks = IntOf(jo, u"周数", 0);
  if (Has(jo, u"周数") && (weeks < 1 || weeks > 2)) RefuseRange(u"周数", weeks, 1, 2);
  const int64_t c = Has(jo, u"NXH") ? IntOf(jo, u"NXH", 0) : weeks;
  if (c < 0 || c > 2) RefuseRange(u"NXH", c, 0, 2);
  const int64_t n = IntOf(jo, u"天数", 7);
  if (n < 1 || n > KMaxCycleDays) RefuseRange(u"天数", n, 1, KMaxCycleDays);
  const int nxh = static_cast<int>(c), days = static_cast<int>(n);

  const std::vector<QString> ids = TDay::FNS_TO_IDArray(nxh, days, TextOf(jo, u"DayIDs"));
  if (static_cast<int>(ids.size()) != days) Refuse(u"DayIDs", jo, u"须有 %1 天的代号"_s.arg(days));
  const std::vector<QString> titles =
      TDay::FNS_TO_TitleArray(nxh, days, TextOf(jo, u"DayTitles"));
  if (static_cast<int>(titles.size()) != days)
    Refuse(u"DayTitles", jo, u"须有 %1 天的名称"_s.arg(days));

  const char16_t *stageKeys[] = {u"早节数", u"上午节数", u"下午节数", u"晚节数"};
  int64_t counts[4];
  int64_t total = 0;
  for (int s = 0; s < 4; ++s) {
    counts[s] = IntOf(jo, stageKeys[s], 0);
    if (counts[s] < 0 || counts[s] > KMaxPeriodsPerDay)
      RefuseRange(stageKeys[s], counts[s], 0, KMaxPeriodsPerDay);
    total += counts[s];
  }
  if (total < 1 || total > KMaxPeriodsPerDay) RefuseRange(u"节数", total, 1, KMaxPeriodsPerDay);
  // Each half-day needs a period: the calendar tallies work and rest per half-day.
  if (counts[0] + counts[1] == 0 || counts[2] + counts[3] == 0)
    Refuse(u"节数", QString::number(total), u"上半天和下半天都须有课节"_s);

  TTimaking t = TTimaking::Create(nxh, days, ids, titles);
  // The decisions after the period counts read them: the order binds.
  t.Decide一天节数MAPN(static_cast<int>(counts[0]), static_cast<int>(counts[1]),
                      static_cast<int>(counts[2]), static_cast<int>(counts[3]));
  const QString makeupA = TextOf(jo, u"上午补课日次"), makeupP = TextOf(jo, u"下午补课日次");
  try {
    t.DecideDAP正补表By补课日次(makeupA, makeupP);
  } catch (const EZoFault &e) {
    Refuse(u"上午补课日次/下午补课日次", u"\""_s + makeupA + u"\"/\""_s + makeupP + u"\""_s, e.message());
  }
  t.Decide大间(IndexesOf(jo, u"大间", t.FNUM_J));
  Step(jo, u"作息时间", [&] { t.DecideDH作息表ByFNS(TextOf(jo, u"作息时间")); });
  const int hnum = t.F一天节数Total;
  t.Decide好节次(IndexesOf(jo, u"好节次", hnum));
  t.Decide最好节次(IndexesOf(jo, u"最好节次", hnum));
  t.FHIndexs师同嫌 = IndexesOf(jo, u"师同嫌节次", hnum);
  return t;
}

}  // namespace

ordered_json TCalenJosn::SaveToJosn(const TCalen &Calen) {
  ordered_json jo = ordered_json::object();
  jo["NXH"] = Calen.NXH();
  jo[U8(u"周数"_s)] = Calen.NUM_W();
  jo[U8(u"天数"_s)] = Calen.NUM_D();
  jo["DayIDs"] = U8(Joined(Calen.DayIDArray()));
  jo["DayTitles"] = U8(Joined(Calen.DayTitleArray()));
  jo[U8(u"早节数"_s)] = Calen.SArray_NOH()[SType::M];
  jo[U8(u"上午节数"_s)] = Calen.SArray_NOH()[SType::A];
  jo[U8(u"下午节数"_s)] = Calen.SArray_NOH()[SType::P];
  jo[U8(u"晚节数"_s)] = Calen.SArray_NOH()[SType::N];
  jo[U8(u"上午补课日次"_s)] = U8(Calen.DAP正补表().SaveTo补课日次FNS(SType::A));
  jo[U8(u"下午补课日次"_s)] = U8(Calen.DAP正补表().SaveTo补课日次FNS(SType::P));
  jo[U8(u"大间"_s)] = U8(ShortIntsToCommaText(Calen.JIndexs大间()));
  jo[U8(u"作息时间"_s)] = U8(Calen.DH作息表().ToFNS());
  jo[U8(u"好节次"_s)] = U8(ShortIntsToCommaText(Calen.GH12Array_Indexs()[1]));
  jo[U8(u"最好节次"_s)] = U8(ShortIntsToCommaText(Calen.GH12Array_Indexs()[2]));
  jo[U8(u"师同嫌节次"_s)] = U8(ShortIntsToCommaText(Calen.HIndexs师同嫌()));
  return jo;
}

TCalen *TCalenJosn::CreateFromJosn(const ordered_json &jo) {
  if (!GInst) ZoRaise(u"TCalen.Create"_s);
  const TTimaking t = ReadTiming(jo);
  // Built detached: the calendar constructor would free the task's calendar before
  // building, and a build that fails must leave the task with the calendar it had.
  TCalen *old = GInst->FCalen;
  GInst->FCalen = nullptr;
  TCalen *made = nullptr;
  try {
    made = new TCalen(t);
  } catch (...) {
    GInst->FCalen = old;
    throw;
  }
  delete old;
  return made;
}
