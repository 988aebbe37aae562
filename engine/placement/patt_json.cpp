// Writing and reading patterns with their pieces. Plan items are named by their position
// in the task's list; offsets, run lengths and weeks are single digits. Every reader
// checks the text before it uses it, so that a damaged or hand-edited document fails to
// load with a message instead of building a wrong timetable.
#include "engine/placement/patt_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "common/error2.h"
#include "common/json_text.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/placement/parket.h"
#include "engine/placement/placement_task.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/document_sections.h"
#include "model/elem.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using namespace placement;
using json = nlohmann::ordered_json;

namespace {

[[noreturn]] void Refuse(const QString &routine, const QString &what) { ZoRaise(routine + u": "_s + what); }

// A plan item named by its position: decimal digits only, inside the task's list.
TElem *ElemAt(const QString &text, const QString &routine) {
  TInst &inst = Task(routine);
  if (text.isEmpty() || text.size() > 9) Refuse(routine, u"教学计划序号“%1”不正确"_s.arg(EchoValue(text)));
  int n = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') Refuse(routine, u"教学计划序号“%1”不正确"_s.arg(EchoValue(text)));
    n = n * 10 + (c.unicode() - u'0');
  }
  if (n >= static_cast<int>(inst.FElems.size())) Refuse(routine, u"教学计划序号%1超出范围"_s.arg(n));
  return inst.FElems[static_cast<size_t>(n)];
}

int DigitOf(QChar c, const QString &routine, const QString &text) {
  if (c < u'0' || c > u'9') Refuse(routine, u"“%1”中应为数字"_s.arg(EchoValue(text)));
  return c.unicode() - u'0';
}

int WeekOf(QChar c, const QString &routine, const QString &text) {
  const int w = DigitOf(c, routine, text);
  if (w > 1 || w >= WeekCount()) Refuse(routine, u"“%1”中的周次不正确"_s.arg(EchoValue(text)));
  return w;
}

// Splits "position-rest" into the plan item and a rest of one or two characters.
TElem *SplitItem(const QString &item, QString &rest, const QString &routine) {
  const QStringList parts = item.split(u'-');
  if (parts.size() != 2 || parts[1].isEmpty() || parts[1].size() > 2)
    Refuse(routine, u"“%1”不是课型定义项"_s.arg(EchoValue(item)));
  rest = parts[1];
  return ElemAt(parts[0], routine);
}

// A shape holds one lesson per class (and so per plan item) at each week-period; the
// pattern refuses a second as an internal fault, so a document that asks for one is
// refused here with what is wrong.
void CheckOneLessonPerClassPeriod(const std::vector<PElean> &eleans, const QString &def, const QString &routine) {
  for (size_t i = 0; i < eleans.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      const TElean *a = eleans[i], *b = eleans[j];
      if (a->WHour != b->WHour) continue;
      if (a == b)
        Refuse(routine, u"课型定义“%1”中%2的同一节课出现了两次"_s.arg(EchoValue(def), a->Elem->ToString_CourseBans(false)));
      for (const TBan *ban : a->Elem->FBans)
        if (std::find(b->Elem->FBans.begin(), b->Elem->FBans.end(), ban) != b->Elem->FBans.end())
          Refuse(routine, u"课型定义“%1”中%2在同一周次节次有两节课"_s.arg(EchoValue(def), ban->Name()));
    }
}

// A run offset of the day: the calendar's periods, counted from 0.
void CheckOffset(int h, const QString &def, const QString &routine) {
  const int periods = CurrentCalen(routine).NUM_H();
  if (h >= periods)
    Refuse(routine, u"课型定义“%1”中的节次 %2 超出了日历一天的 %3 节（节次从 0 起）"_s.arg(EchoValue(def)).arg(h).arg(periods));
}

void CheckRunLength(int lll, const QString &def, const QString &routine) {
  if (lll < 1 || lll > 4) Refuse(routine, u"课型定义“%1”的连堂节数 %2 不正确（应为 1 到 4）"_s.arg(EchoValue(def)).arg(lll));
  const int periods = CurrentCalen(routine).NUM_H();
  if (lll > periods)
    Refuse(routine, u"课型定义“%1”的连堂节数 %2 超过了日历一天的 %3 节"_s.arg(EchoValue(def)).arg(lll).arg(periods));
}

// A plan item has one simple pattern per lesson kind, run length and week (w −1: every
// week); a document that defines one twice is refused here, naming the item that did.
void CheckSimpleSlotFree(TElem *elem, QType Q, int lll, int w, const QString &def, const QString &routine) {
  const TPatt *taken = w < 0 ? elem->FPattSimpleWell[Q][lll] : elem->FPattSimpleSided[Q][lll][w];
  if (!taken) return;
  const QString week = w < 0 ? QString() : w == 0 ? u"单周"_s : u"双周"_s;
  Refuse(routine, u"课型定义“%1”与第 %2 项重复：%3%4的%5只能有一个课型"_s.arg(EchoValue(def))
                      .arg(taken->GetIndex() + 1)
                      .arg(elem->ToString_CourseBans(false), week, QTypeHelper::ToUOS(Q) + LLLTypeHelper::ToUOS(lll, true)));
}

// Pieces of a lesson kind the calendar has no periods of: the plan items' reader takes no
// counts of such a kind and the pieces could never be placed. Earlier versions let the
// plan editor make them; their pattern is left out with a line saying whose they were, so
// that the task still opens. False for any other pattern (an empty one is read as ever),
// and for one LoadFromJosn refuses.
bool LeaveOutKindWithoutPeriods(const json &jo, QStringList &dropped) {
  const QString routine = u"TPatt.LoadFromJosn"_s;
  auto text = [&](const char *key, QString &v) {
    auto it = jo.is_object() ? jo.find(key) : jo.end();
    if (it == jo.end() || !it->is_string()) return false;
    v = QString::fromStdString(it->get<std::string>());
    return true;
  };
  QString q, def, parkets;
  QType Q = QType::正;
  if (!text("Q", q) || !text("def", def) || !text("Parkets", parkets)) return false;
  if (q.size() != 1 || !QTypeHelper::TryCHCHARTo(q[0], Q)) return false;
  const qsizetype pieces = parkets.isEmpty() ? 0 : parkets.count(u',') + 1;
  if (pieces == 0 || Task(routine).FCalen->QArray_Checked()[Q]) return false;
  QString kind = QTypeHelper::ToUOS(Q);
  std::vector<TElem *> elems;
  TJosnRead::Value(u"def"_s, def, [&] {
    QString rest;
    if (def.size() >= 2 && def.startsWith(u'(') && def.endsWith(u')')) {
      kind += u"组合关联课"_s;
      for (const QString &item : def.mid(1, def.size() - 2).split(u','))
        if (TElem *e = SplitItem(item, rest, routine); std::find(elems.begin(), elems.end(), e) == elems.end())
          elems.push_back(e);
    } else {
      elems.push_back(SplitItem(def, rest, routine));
      kind += LLLTypeHelper::ToUOS(DigitOf(rest[0], routine, def), true);
    }
  });
  QStringList items;
  for (const TElem *e : elems) items.append(e->ToString_CourseBans(false));
  dropped.append(u"%1的%2 %3 个"_s.arg(items.join(u'、'), kind).arg(pieces));
  return true;
}

}  // namespace

// ---- Writing

namespace {

// The patterns "Patts" holds, in its order. Simple patterns without pieces come back on
// demand; combined ones are kept even empty.
std::vector<const TPatt *> WrittenPatts(const QString &routine) {
  std::vector<const TPatt *> r;
  for (const TPatt *p : Task(routine).FPatts)
    if (!p->FParkets.empty() || p->FPTK == TPTK::xpt) r.push_back(p);
  return r;
}

}  // namespace

json TPatt::SaveItemsToJosn() {
  json ja = json::array();
  for (const TPatt *p : WrittenPatts(u"TPatt.SaveItemsToJosn"_s)) ja.push_back(p->SaveToJosn());
  return ja;
}

json TPatt::SaveToJosn() const {
  json jo = json::object();
  jo["Q"] = QTypeHelper::ToCHCHAR(FQ).toStdString();
  jo["def"] = CalcJoDef().toStdString();
  jo["Parkets"] = CalcJoParkets().toStdString();
  return jo;
}

QString TPatt::CalcJoDef() const {
  if (FPTK == TPTK::xpt) {
    QStringList items;
    for (const auto &i : FElems_) items += i.second->CalcJosnDefArray_XPT();
    return u"("_s + items.join(u',') + u")"_s;
  }
  QString def = QString::number(FElemNEO->Index()) + u"-"_s + QString::number(FNOH);
  if (FPTK == TPTK::sspt) def += QString::number(GetSidedW());
  return def;
}

QString TPatt::CalcJoParkets() const {
  QStringList tokens;
  for (const TParket *p : FParkets) {
    QString t = p->FFixed ? u"&"_s : u"~"_s;
    if (p->FPostime) t += p->FPostime->GetJoCode();
    tokens.append(t);
  }
  return tokens.join(u',');
}

// ---- Reading

void TPatt::LoadItemsFromJosn(const json &ja) {
  const QString routine = u"TPatt.LoadItemsFromJosn"_s;
  if (!ja.is_array()) Refuse(routine, u"不是数组"_s);
  QStringList dropped;
  TJosnRead::ForEachItem(ja, u"Patts"_s, [&dropped](const json &jo) {
    if (!LeaveOutKindWithoutPeriods(jo, dropped)) LoadFromJosn(jo);
  });
  // A piece more than the plan item counts is a lesson nobody planned, one less a lesson
  // lost; both would be arranged and scored as if the plan said so.
  QString what;
  for (const TElem *e : Task(routine).FElems)
    if (!e->CheckPiecesHoldCounts(what)) Refuse(routine, u"\"Patts\" 的课子与教学计划不符："_s + what);
  if (dropped.isEmpty()) return;
  const QString text = u"日历中没有以下课子所属课型的节次，这些课子排不进课表，未予载入（请核对这些教学计划后保存任务）：\n"_s +
                       dropped.join(u'\n');
  qWarning("%s", qUtf8Printable(text));
  GetNotifier().Notify(TNotifyKind::Warning, u"警告"_s, text);
}

TPatt *TPatt::LoadFromJosn(const json &jo) {
  const QString routine = u"TPatt.LoadFromJosn"_s;
  if (!jo.is_object()) Refuse(routine, u"课型项不是对象"_s);
  auto text = [&](const char *key) {
    auto it = jo.find(key);
    if (it == jo.end() || !it->is_string()) Refuse(routine, u"缺少文本项“%1”"_s.arg(QString::fromUtf8(key)));
    return QString::fromStdString(it->get<std::string>());
  };
  const QString q = text("Q");
  const QString def = text("def");
  const QString parkets = text("Parkets");
  const QType Q = TJosnRead::Value(u"Q"_s, q, [&] { return TJosnRead::LessonKind(q); });
  TPatt *patt = TJosnRead::Value(u"def"_s, def, [&] { return Create2(Q, def); });
  TJosnRead::Value(u"Parkets"_s, parkets, [&] { patt->LoadParketsFromJoStr(parkets); });
  return patt;
}

TPatt *TPatt::Create2(QType Q, const QString &JoDef) {
  const QString routine = u"TPatt.Create2"_s;
  if (JoDef.size() >= 2 && JoDef.startsWith(u'(') && JoDef.endsWith(u')')) {
    std::vector<PElean> eleans;
    for (const QString &item : JoDef.mid(1, JoDef.size() - 2).split(u',')) {
      QString rest;
      TElem *elem = SplitItem(item, rest, routine);
      const int h = DigitOf(rest[0], routine, item);
      CheckOffset(h, JoDef, routine);
      if (rest.size() == 1) {
        for (int w = 0; w < WeekCount(); ++w) eleans.push_back(TElean::GetItem(elem, w, h));
      } else {
        eleans.push_back(TElean::GetItem(elem, WeekOf(rest[1], routine, item), h));
      }
    }
    CheckOneLessonPerClassPeriod(eleans, JoDef, routine);
    // Whole runs of one plan item make its simple pattern, whatever the brackets say.
    int sidedW = -1;
    if (TPatt::KindOf(eleans, sidedW) != TPTK::xpt) {
      int noh = 0;
      for (PElean e : eleans) noh = std::max(noh, EleanH(e) + 1);
      if (noh > 4)
        Refuse(routine, u"课型定义“%1”中%2的连堂超过4节"_s.arg(EchoValue(JoDef), eleans.front()->Elem->ToString_CourseBans(false)));
      CheckSimpleSlotFree(eleans.front()->Elem, Q, noh, sidedW, JoDef, routine);
    }
    auto *patt = new TPatt(Q, eleans);
    const std::vector<TElem *> illegal = patt->GetElemsOfIllegalLLL();
    if (!illegal.empty()) {
      Free(patt);
      Refuse(routine, u"课型定义“%1”中%2的连堂超过4节"_s.arg(EchoValue(JoDef), illegal.front()->ToString_CourseBans(false)));
    }
    return patt;
  }
  QString rest;
  TElem *elem = SplitItem(JoDef, rest, routine);
  const int lll = DigitOf(rest[0], routine, JoDef);
  CheckRunLength(lll, JoDef, routine);
  const int w = rest.size() == 1 ? -1 : WeekOf(rest[1], routine, JoDef);
  CheckSimpleSlotFree(elem, Q, lll, w, JoDef, routine);
  if (w < 0) return CreateSimpleWell(Q, lll, elem);
  return CreateSimpleSided(Q, w, lll, elem);
}

// A token is "~" or "&" (unlocked or locked) and, for a placed piece, the join code of
// its start day-period: the day index, then the period in two digits ("~10400" is day
// 104, period 0). Anything else is refused, as is a start where the piece has no
// position or would meet another piece: the document is not what this program writes,
// and guessing would build a timetable nobody made.
void TPatt::LoadParketsFromJoStr(const QString &JoStr) {
  const QString routine = u"TPatt.LoadParketsFromJoStr"_s;
  if (JoStr.isEmpty()) return;
  for (const QString &token : JoStr.split(u',')) {
    const qsizetype n = token.size();
    if ((n != 1 && n < 4) || (token[0] != u'&' && token[0] != u'~'))
      Refuse(routine, u"课子“%1”的格式不正确"_s.arg(EchoValue(token)));
    TDHour *postime = nullptr;
    if (n > 1)
      try {
        postime = TDHour::GetItemByJoCode(token.mid(1));
      } catch (const EZoFault &) {
        Refuse(routine, u"课子“%1”的位置不在日历之内"_s.arg(EchoValue(token)));
      }
    TParket *p = AddParketAnyOne();
    if (postime) {
      TError2 err;
      if (!p->CheckPutOn(postime, err)) Refuse(routine, u"课子“%1”不能排入：%2"_s.arg(EchoValue(token), err.Text()));
      p->PutOn(postime);
    }
    if (token[0] == u'&') p->Fix();
  }
}

// ---- Locking info

namespace {

// A piece is named by its pattern's place in "Patts" and its own place in the pattern's
// "Parkets": what a reload of the task keeps, unlike the task's list of pieces, which a
// reload rebuilds pattern by pattern. "Q" and "def" make a text meant for other
// patterns fail rather than lock other pieces.
void WriteLocks(json &ja) {
  ja = json::array();
  for (const TPatt *p : WrittenPatts(u"TInst.WriteToJosn_锁定信息"_s)) {
    QString locks;
    for (const TParket *k : p->FParkets) locks += k->FFixed ? u'&' : u'~';
    ja.push_back({{"Q", U8(QTypeHelper::ToCHCHAR(p->FQ))}, {"def", U8(p->CalcJoDef())}, {"Locks", U8(locks)}});
  }
}

void ReadLocks(const json &ja) {
  const QString routine = u"TInst.ReadFromJosn_锁定信息"_s;
  const std::vector<const TPatt *> patts = WrittenPatts(routine);
  if (!ja.is_array() || ja.size() != patts.size())
    Refuse(routine,
           u"锁定信息与当前课表不符：记有 %1 个课型，课表中有 %2 个"_s.arg(ja.size()).arg(patts.size()));
  std::vector<QString> marks;
  marks.reserve(patts.size());
  for (size_t i = 0; i < patts.size(); ++i) {
    const TPatt *p = patts[i];
    const json &jo = ja[i];
    const auto text = [&](const char *key) {
      auto it = jo.is_object() ? jo.find(key) : jo.end();
      if (it == jo.end() || !it->is_string())
        Refuse(routine, u"锁定信息第 %1 项缺少文本项“%2”"_s.arg(i + 1).arg(QString::fromUtf8(key)));
      return QString::fromStdString(it->get<std::string>());
    };
    const QString q = text("Q"), def = text("def"), locks = text("Locks");
    const QString here = QTypeHelper::ToCHCHAR(p->FQ) + u' ' + p->CalcJoDef();
    if (const QString named = q + u' ' + def; named != here)
      Refuse(routine, u"锁定信息与当前课表不符：第 %1 项记为课型“%2”，课表中为“%3”"_s.arg(i + 1).arg(
                          EchoValue(named), here));
    if (locks.size() != static_cast<qsizetype>(p->FParkets.size()) ||
        std::any_of(locks.begin(), locks.end(), [](QChar c) { return c != u'&' && c != u'~'; }))
      Refuse(routine, u"锁定信息与当前课表不符：课型“%1”的锁定标记“%2”与其 %3 个课子不符"_s
                          .arg(here, EchoValue(locks))
                          .arg(p->FParkets.size()));
    marks.push_back(locks);
  }
  for (size_t i = 0; i < patts.size(); ++i)
    for (size_t k = 0; k < patts[i]->FParkets.size(); ++k) {
      TParket *piece = patts[i]->FParkets[k];
      marks[i][static_cast<qsizetype>(k)] == u'&' ? piece->Fix() : piece->UnFix();
    }
}

}  // namespace

// ---- Registration

void RegisterDocSectionPatts() {
  TDocSectionHooks h;
  h.Write = [](json &v) { v = TPatt::SaveItemsToJosn(); };
  h.Read = [](const json &v) {
    if (!v.is_null()) TPatt::LoadItemsFromJosn(v);
  };
  h.Free = [] {
    // Pieces hold links into the cells of every entity: they go first. A piece or pattern
    // that cannot be freed is an internal fault: it reaches the caller, which must not go
    // on to free the entities the patterns still point into.
    TParket::UnLoads();
    TPatt::UnLoads();
  };
  RegisterDocSection(TDocSection::Patts, std::move(h));
  RegisterParketLockHooks({.Write = WriteLocks, .Read = ReadLocks});
}
