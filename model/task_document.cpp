#include "model/task_document.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "common/error2.h"
#include "common/json_text.h"
#include "common/json_value_builder.h"
#include "common/school_kind.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/calendar_json.h"
#include "model/document_sections.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "model/task_payload.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

const QString KTaskLoad = u"TInst.LoadFromJosn"_s;
bool GLoadsCmxs = true;

// The sections in the order of the reader's passes.
enum class TPass : uint8_t { Read, Later };
struct TStep {
  TDocSection Section;
  TPass Pass;
};
constexpr TStep KReadSteps[] = {
    {TDocSection::Xiaos, TPass::Read},
    {TDocSection::Grades, TPass::Read},
    {TDocSection::Courses, TPass::Read},
    {TDocSection::前后节互斥科目对s, TPass::Read},
    {TDocSection::Coursubs, TPass::Read},
    {TDocSection::Courses, TPass::Later},  // exception grids name subdivisions
    {TDocSection::Teachers, TPass::Read},
    {TDocSection::TeacherGroups, TPass::Read},
    {TDocSection::Bans, TPass::Read},
    {TDocSection::BanGroups, TPass::Read},
    {TDocSection::Teachers, TPass::Later},  // grids name groups and other entities
    {TDocSection::Bans, TPass::Later},
    {TDocSection::Reses, TPass::Read},
    {TDocSection::Elems, TPass::Read},
    {TDocSection::Cmxs, TPass::Read},
    {TDocSection::Tmxs, TPass::Read},
    {TDocSection::BistsCustom, TPass::Read},
    {TDocSection::TistsCustom, TPass::Read},
    {TDocSection::Bistls, TPass::Read},
    {TDocSection::Patts, TPass::Read},
};

// The sections read only when their key is present.
bool ReadOnlyWhenPresent(TDocSection s) {
  switch (s) {
    case TDocSection::Remarks:
    case TDocSection::Tmxs:
    case TDocSection::BistsCustom:
    case TDocSection::TistsCustom:
    case TDocSection::Bistls:
      return true;
    default:
      return false;
  }
}

bool SectionRead(TDocSection s) { return s != TDocSection::Cmxs || GLoadsCmxs; }

bool EmptyValue(const json &v) {
  return v.is_null() || (v.is_array() && v.empty()) || (v.is_string() && v.get_ref<const std::string &>().empty());
}

// A section holding more items than a task can: the first one past the limit.
struct ETooManyItems {
  TDocSection Section;
};

// A name longer than any entity takes, in a limited section: its item (1-based; 0 for
// the names of a text section), the start of the name and its length in characters.
struct ENameTooLong {
  TDocSection Section;
  size_t Item;
  std::string Name;
  size_t Chars;
};

QString NameTooLongMessage(const ENameTooLong &e) {
  const QString where = e.Item > 0 ? u"\" 第 %1 项: 名称 \""_s.arg(e.Item) : u"\" 中的名称 \""_s;
  return KTaskLoad + u": \""_s + DocSectionKey(e.Section) + where + EchoValue(std::string_view(e.Name)) +
         u"\" 有 %1 个字符，名称最多 %2 个字符"_s.arg(e.Chars).arg(KMaxEntityNameChars);
}

// Characters of UTF-8 text, counting no further than limit + 1.
size_t CharsUpTo(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();  // no fewer bytes than characters
  size_t n = 0;
  for (unsigned char b : text)
    if ((b & 0xC0) != 0x80 && ++n > limit) break;
  return n;
}

// Characters of UTF-8 text.
size_t Chars(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char b) { return (b & 0xC0) != 0x80; }));
}

QString TooManyItemsMessage(TDocSection s) {
  return KTaskLoad + u": \""_s + DocSectionKey(s) + u"\" 多于 %1 项：一个任务最多有 %1 个%2"_s
                                                      .arg(DocSectionMaxItems(s))
                                                      .arg(DocSectionItemNoun(s));
}

// The limited section a top-level key names.
bool LimitedSection(const std::string &key, TDocSection &section) {
  static const std::vector<std::pair<std::string, TDocSection>> keys = [] {
    std::vector<std::pair<std::string, TDocSection>> r;
    for (int i = 0; i < KDocSectionCount; ++i) {
      const auto s = static_cast<TDocSection>(i);
      if (DocSectionMaxItems(s) >= 0) r.emplace_back(U8(DocSectionKey(s)), s);
    }
    return r;
  }();
  for (const auto &[k, s] : keys)
    if (k == key) {
      section = s;
      return true;
    }
  return false;
}

// Names in a text section ("Xiaos", "Grades"): joined by ",".
size_t NameCount(const std::string &text) {
  return text.empty() ? 0 : static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1;
}

bool TooManyItems(TDocSection s, size_t n) {
  const int limit = DocSectionMaxItems(s);
  return limit >= 0 && n > static_cast<size_t>(limit);
}

// Checks what can be checked before anything is built: the document is an object, the
// required keys are there, every section has its JSON type and holds no more items than
// a task can, and no section that nobody can read yet holds data that the load would
// drop.
void ValidateDocument(const json &jo) {
  if (!jo.is_object()) ZoRaise(KTaskLoad + u": 文档不是 JSON 对象"_s);
  const json *calen = TJosnRead::Member(jo, u"Calen"_s, KTaskLoad);
  if (!calen) TJosnRead::Refuse(KTaskLoad, u"Calen"_s, u"缺失"_s);
  if (!calen->is_object()) TJosnRead::Refuse(KTaskLoad, u"Calen"_s, u"不是对象"_s);
  for (int i = 0; i < KDocSectionCount; ++i) {
    const auto s = static_cast<TDocSection>(i);
    const QString key = DocSectionKey(s);
    const json *v = TJosnRead::Member(jo, key, KTaskLoad);
    if (!v) {
      if (DocSectionRequired(s)) TJosnRead::Refuse(KTaskLoad, key, u"缺失"_s);
      continue;
    }
    if (DocSectionIsString(s) ? !v->is_string() : !v->is_array())
      TJosnRead::Refuse(KTaskLoad, key, DocSectionIsString(s) ? u"不是文本"_s : u"不是数组"_s);
    if (TooManyItems(s, v->is_string() ? NameCount(v->get_ref<const std::string &>()) : v->size()))
      ZoRaise(TooManyItemsMessage(s));
    if (SectionRead(s) && !FindDocSection(s) && !EmptyValue(*v))
      TJosnRead::Refuse(KTaskLoad, key, u"含有本程序尚不能读取的数据"_s);
  }
}

void ReadSection(TDocSection s, TPass pass, const json &jo) {
  if (!SectionRead(s)) return;
  const json *v = TJosnRead::Member(jo, DocSectionKey(s), KTaskLoad);
  if (!v && ReadOnlyWhenPresent(s)) return;
  const TDocSectionHooks *h = FindDocSection(s);
  if (!h) return;  // validated empty
  static const json KNull;
  const json &value = v ? *v : KNull;
  if (pass == TPass::Later) {
    if (h->ReadLater) h->ReadLater(value);
    return;
  }
  if (h->Prepare) h->Prepare();
  if (!h->Read) return;
  // The item sections name the item that failed; a text section names its text.
  if (!DocSectionIsString(s) || !value.is_string()) return h->Read(value);
  const QString text = QString::fromStdString(value.get_ref<const std::string &>());
  TJosnRead::Value(DocSectionKey(s), text, [&] { h->Read(value); });
}

json WriteSection(TDocSection s) {
  json v;
  if (const TDocSectionHooks *h = FindDocSection(s); h && h->Write) h->Write(v);
  if (v.is_null()) v = DocSectionIsString(s) ? json(std::string()) : json::array();
  return v;
}

struct TQECKeys {
  QType Q;
  const char *Factor, *Ban, *Teacher;
};
constexpr TQECKeys KQECKeys[] = {
    {QType::补, "补课折算系数", "补课折算计入班级课量", "补课折算计入教师课量"},
    {QType::早, "早课折算系数", "早课折算计入班级课量", "早课折算计入教师课量"},
    {QType::晚, "晚课折算系数", "晚课折算计入班级课量", "晚课折算计入教师课量"},
};

// A value taken from a short list only: the list's own fault, then what the key may say.
template <class F>
auto OneOf(const QString &allowed, F &&read) {
  try {
    return read();
  } catch (const EZoFault &e) {
    ZoRaise(e.message() + u": 应为"_s + allowed);
  }
}

json ParseOrRaise(const QString &text, const QString &routine) {
  json jo;
  QString error;
  if (!ParseJsonText(text, jo, error)) ZoRaise(routine + u": "_s + error);
  return jo;
}

}  // namespace

namespace {

// Builds the document as every parse of outside text does (a key twice in one object
// refused) and counts, on the way, the items of the sections that hold a limited number
// of them: one past the limit stops the parse there, before the rest of the document is
// built. (The library's parser callback would do the counting too, but it rescans an
// array at the end of each of its objects: quadratic in the size of a section.)
class TCountingSax : public TJsonValueBuilder {
  using Base = TJsonValueBuilder;

public:
  explicit TCountingSax(json &root) : Base(root), FRoot(root) {}

  bool null() { return Item() && Base::null(); }
  bool boolean(bool v) { return Item() && Base::boolean(v); }
  bool number_integer(number_integer_t v) { return Item() && Base::number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return Item() && Base::number_unsigned(v); }
  bool number_float(number_float_t v, const string_t &s) { return Item() && Base::number_float(v, s); }
  bool binary(binary_t &v) { return Item() && Base::binary(v); }
  bool string(string_t &v) {
    if (FOpen == 1 && FKeyLimited && DocSectionIsString(FSection)) CheckNames(v);
    if (FOpen == 3 && FInLimited && FNameKey && CharsUpTo(v, KMaxEntityNameChars) > KMaxEntityNameChars)
      throw ENameTooLong{FSection, FItems, Shown(v), Chars(v)};
    const bool ok = Item() && Base::string(v);
    // The document holds its copy now: a huge text's buffer goes at once rather than at
    // the end of the parse.
    if (v.capacity() > KKeptBuffer) string_t().swap(v);
    return ok;
  }
  bool key(string_t &k) {
    if (FOpen == 1) FKeyLimited = LimitedSection(k, FSection);
    if (FOpen == 3) FNameKey = k == "Name" || k == "NameSpecified";
    return Base::key(k);
  }
  bool start_object(std::size_t n) {
    Item();
    const bool root = FOpen++ == 0;
    const bool ok = Base::start_object(n);
    // The root holds a key per rule part and section: grown one by one, it would copy
    // the members before (the remarks, the calendar) at each step, the library's
    // ordered object keeping its keys const.
    if (root) FRoot.get_ref<json::object_t &>().reserve(KRootKeys);
    return ok;
  }
  bool start_array(std::size_t n) {
    Item();
    if (FOpen == 1) FInLimited = FKeyLimited, FItems = 0;
    ++FOpen;
    return Base::start_array(n);
  }
  bool end_object() {
    --FOpen;
    return Base::end_object();
  }
  bool end_array() {
    if (--FOpen == 1) FInLimited = false;
    return Base::end_array();
  }

private:
  static constexpr size_t KRootKeys = 128;
  static constexpr size_t KKeptBuffer = 1024 * 1024;

  // A value or container begins: an item of a limited section when it stands directly
  // in that section's array.
  bool Item() {
    if (FOpen == 2 && FInLimited) {
      if (TooManyItems(FSection, ++FItems)) throw ETooManyItems{FSection};
      FNameKey = false;
    }
    return true;
  }

  // As much of a name as a message shows (EchoValue), and a little more.
  static std::string Shown(std::string_view name) {
    return std::string(name.substr(0, 4 * static_cast<size_t>(KEchoChars) + 16));
  }

  // A text section ("Xiaos", "Grades") holds its names joined by ",".
  void CheckNames(const std::string &text) {
    if (TooManyItems(FSection, NameCount(text))) throw ETooManyItems{FSection};
    for (size_t from = 0; from <= text.size();) {
      const size_t to = std::min(text.find(',', from), text.size());
      const std::string_view name(text.data() + from, to - from);
      if (CharsUpTo(name, KMaxEntityNameChars) > KMaxEntityNameChars)
        throw ENameTooLong{FSection, 0, Shown(name), Chars(name)};
      from = to + 1;
    }
  }

  json &FRoot;
  int FOpen = 0;  // containers open around the parser's position
  TDocSection FSection{};
  bool FKeyLimited = false;  // the root's member being read is a limited section
  bool FInLimited = false;   // inside that member's array
  size_t FItems = 0;         // its items so far
  bool FNameKey = false;     // the item's member being read is its name
};

}  // namespace

bool ParseTaskDocumentUtf8(std::string_view text, json &jo, QString &error) {
  qsizetype line = 0, column = 0;
  if (FindJsonTooDeep(text, KMaxJsonDepth, line, column)) {
    error = JsonTooDeepMessage(line, column);
    return false;
  }
  try {
    json parsed;
    TCountingSax sax(parsed);
    json::sax_parse(text, &sax);
    jo = std::move(parsed);
    return true;
  } catch (const ETooManyItems &e) {
    error = TooManyItemsMessage(e.Section);
  } catch (const ENameTooLong &e) {
    error = NameTooLongMessage(e);
  } catch (const EJsonDuplicateKey &e) {
    error = e.Message;
  } catch (const EJsonSyntax &e) {
    error = JsonSyntaxMessage(text, e);
  } catch (const nlohmann::json::exception &) {
    // The parser reports its faults through the builder; anything else is no text of ours.
    error = u"JSON 文本无法解析。"_s;
  }
  return false;
}

bool DocumentLoadsCmxs() { return GLoadsCmxs; }
void SetDocumentLoadsCmxs(bool on) { GLoadsCmxs = on; }

// Typed reads.

QType TJosnRead::LessonKind(const QString &text) {
  if (text.size() != 1 || !u"正补早晚"_s.contains(text[0]))
    ZoRaise(u"QTypeHelper.CHCHARTo: 课类应为“正”、“补”、“早”或“晚”"_s);
  return QTypeHelper::CHCHARTo(text[0]);
}

void TJosnRead::Refuse(const QString &routine, const QString &key, const QString &what) {
  ZoRaise(routine + u": \""_s + key + u"\" "_s + what);
}

const json *TJosnRead::Member(const json &jo, const QString &key, const QString &routine) {
  if (!jo.is_object()) ZoRaise(routine + u": 不是 JSON 对象"_s);
  auto it = jo.find(U8(key));
  return it == jo.end() ? nullptr : &*it;
}

QString TJosnRead::Text(const json &jo, const QString &key, const QString &routine,
                        const QString &where) {
  const json *v = Member(jo, key, routine);
  if (!v) return QString();
  if (!v->is_string()) Refuse(routine, where + key, u"= "_s + Quote(*v) + u" 不是文本"_s);
  return QString::fromStdString(v->get_ref<const std::string &>());
}

bool TJosnRead::Bool(const json &jo, const QString &key, bool def, const QString &routine,
                     const QString &where) {
  const json *v = Member(jo, key, routine);
  if (!v) return def;
  if (!v->is_boolean()) Refuse(routine, where + key, u"= "_s + Quote(*v) + u" 不是布尔值"_s);
  return v->get<bool>();
}

float TJosnRead::Single(const json &jo, const QString &key, float def, const QString &routine,
                        const QString &where) {
  const json *v = Member(jo, key, routine);
  if (!v) return def;
  if (!v->is_number()) Refuse(routine, where + key, u"= "_s + Quote(*v) + u" 不是数值"_s);
  const double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    Refuse(routine, where + key, u"= "_s + Quote(*v) + u" 超出范围"_s);
  return static_cast<float>(d);
}

namespace {

// The JSON text of v, stopping soon after it has more than EchoValue shows: a huge value
// is never written out whole only to be cut.
void AppendQuoted(const json &v, std::string &out) {
  constexpr size_t KEnough = 4 * static_cast<size_t>(KEchoChars) + 8;
  if (out.size() > KEnough) return;
  switch (v.type()) {
    case json::value_t::string: {
      const std::string &s = v.get_ref<const std::string &>();
      out += json(s.substr(0, KEnough)).dump(-1, ' ', false, json::error_handler_t::replace);
      if (s.size() > KEnough) out += "…";
      return;
    }
    case json::value_t::array:
    case json::value_t::object: {
      const bool object = v.is_object();
      out += object ? '{' : '[';
      bool first = true;
      for (auto it = v.begin(); it != v.end() && out.size() <= KEnough; ++it, first = false) {
        if (!first) out += ',';
        if (object) {
          AppendQuoted(json(it.key()), out);
          out += ':';
        }
        AppendQuoted(it.value(), out);
      }
      out += object ? '}' : ']';
      return;
    }
    default:
      out += v.dump();
  }
}

}  // namespace

QString TJosnRead::Quote(const json &v) {
  std::string text;
  AppendQuoted(v, text);
  return EchoValue(std::string_view(text));
}

QString TJosnRead::Quote(const QString &text) { return EchoValue(QStringView(text)); }

QString TJosnRead::ItemLabel(const json &jo) {
  if (!jo.is_object()) return QString();
  if (auto it = jo.find("Name"); it != jo.end() && it->is_string() && !it->get_ref<const std::string &>().empty())
    return Quote(QString::fromStdString(it->get_ref<const std::string &>()));
  QStringList parts;
  for (auto it = jo.begin(); it != jo.end() && parts.size() < 2; ++it) {
    if (!it->is_string() || it.key().starts_with("RG")) continue;
    const QString text = QString::fromStdString(it->get_ref<const std::string &>());
    if (!text.isEmpty() && text.size() <= 20) parts.append(text);
  }
  return parts.join(u' ');
}

void TJosnRead::ForEachItem(const json &ja, const QString &section,
                            const std::function<void(const json &)> &read) {
  if (!ja.is_array()) ZoRaise(u"\""_s + section + u"\" 不是数组"_s);
  size_t i = 0;
  for (const json &jo : ja) {
    try {
      read(jo);
    } catch (const EZoFault &e) {
      const QString label = ItemLabel(jo);
      ZoRaise(u"\""_s + section + u"\" 第 %1 项"_s.arg(i + 1) +
              (label.isEmpty() ? QString() : u"“"_s + label + u"”"_s) + u": "_s + e.message());
    }
    ++i;
  }
}

namespace {

// The name look-ups refuse with their routine's name alone: a refused list of names (not a
// requirement grid, whose texts hold more than names) is told which name the task lacks.
QString MissingNameReason(const QString &key, const QString &value, const QString &fault) {
  if (!GInst || key.startsWith(u"RG"_s)) return {};
  const struct {
    const char16_t *Routine, *Noun;
    std::function<bool(const QString &)> Has;
  } kinds[] = {
      {u"TTeacher.GetItem", u"教师", [](const QString &n) { return GInst->FNames_Teacher.contains(n); }},
      {u"TBan.GetItem", u"班级", [](const QString &n) { return GInst->FNames_Ban.contains(n); }},
      // A subdivision's name starts with its subject's.
      {u"TCourse.GetItem", u"科目", [](const QString &n) { return GInst->FNames_Course.contains(n.section(u'-', 0, 0)); }},
      {u"TXiao.GetItem", u"校区", [](const QString &n) { return GInst->FNames_Xiao.contains(n); }},
      {u"TGrade.GetItem", u"年级", [](const QString &n) { return GInst->FNames_Grade.contains(n); }},
  };
  for (const auto &k : kinds) {
    if (fault != QStringView(k.Routine)) continue;
    const bool subject = QStringView(k.Routine) == u"TCourse.GetItem";
    for (const QString &name : value.split(u',')) {
      if (k.Has(name)) continue;
      if (name.isEmpty()) return u": 缺少%1名称"_s.arg(QStringView(k.Noun));
      return u": 任务中没有%1“%2”"_s.arg(QStringView(k.Noun), EchoValue(subject ? name.section(u'-', 0, 0) : name));
    }
  }
  return {};
}

// The readers of a few value notations refuse with their routine's name alone: what the
// value may be.
QString NotationReason(const QString &fault) {
  static const std::pair<QStringView, QStringView> reasons[] = {
      {u"DGType.FNSTo", u"应为“1”、“0”、空，或“↑”“↓”后跟级数，如“↑2”"},
      {u"TWTASInt.FNSTo", u"应为一个非负整数（每周相同），或按周次以“|”分隔的非负整数，如“3|2”"},
      {u"FNSToWArray", u"应为一个非负整数（每周相同），或按周次以“|”分隔的非负整数，如“3|2”"},
      {u"TBGKHelper.FNSTo", u"应为 ALL、XIAO、GRADE 或 CUSTOM"},
      {u"TTGKHelper.FNSTo", u"应为 ALL、ZHUREN、GRADE、COURSE、COURSUB 或 CUSTOM"},
  };
  for (const auto &[routine, reason] : reasons)
    if (fault == routine) return u": "_s + reason;
  return {};
}

}  // namespace

void TJosnRead::RefuseValue(const QString &key, const QString &value, const QString &what) {
  ZoRaise(u"\""_s + key + u"\" = \""_s + Quote(value) + u"\": "_s + what + MissingNameReason(key, value, what) +
          NotationReason(what));
}

// The multi-period switch text.

QString TInst::LLLEnabledToFNS() const {
  QStringList parts;
  for (QType q : AllQTypes)
    for (int lll = 2; lll <= 4; ++lll) parts << QTypeHelper::ToCHCHAR(q) + QString::number(lll);
  return parts.join(u',');
}

TQArray<TLLLArray<bool>> TInst::FNSToLLLEnabled(const QString &fns多节连课Enabled) const {
  if (!FCalen) ZoRaise(u"TInst.FNSToLLLEnabled"_s);
  TQArray<TLLLArray<bool>> r{};
  for (QType q : AllQTypes) {
    r[q].Fill(false);
    r[q][1] = FCalen->QArray_Checked()[q];
  }
  QStringList entries;
  SplitByChar(fns多节连课Enabled, u',', entries);
  for (const QString &e : entries) {
    const QType q = QTypeHelper::CHCHARTo(e.isEmpty() ? QChar() : e.at(0));
    bool ok = false;
    const int lll = e.mid(1).toInt(&ok);
    if (!ok || lll < 1 || lll > 4) ZoRaise(u"TInst.FNSToLLLEnabled"_s);
    r[q][lll] = true;
  }
  return r;
}

// The document.

json TInst::SaveToJosn(bool doBack0) {
  if (!FCalen) ZoRaise(u"TInst.SaveToJosn"_s);
  json jo = json::object();
  {
    TInstCurrentGuard current(this);
    jo["Remarks"] = WriteSection(TDocSection::Remarks);
    jo["SchoolKind"] = U8(TSchoolKindHelper::ToName(FSchoolKind));
    jo["Calen"] = TCalenJosn::SaveToJosn(*FCalen);
    jo["SS节次起止时间标签"] = U8(GetSSOf节次起止时间标签Array());
    jo["常规节连模式"] = U8(TT常规节连模式Helper::ToID(F常规节连模式));
    jo["多节连课Enabled"] = U8(LLLEnabledToFNS());
    jo["CSNEnabled"] = FCSNEnabled;
    jo["班维权重"] = F班维权重;
    jo["师维权重"] = F师维权重;
    jo["资维权重"] = F资维权重;
    for (const TQECKeys &k : KQECKeys) {
      jo[k.Factor] = FQECSetting[k.Q].折算率;
      jo[k.Ban] = FQECSetting[k.Q].Enabled_班级课量当作;
      jo[k.Teacher] = FQECSetting[k.Q].Enabled_教师课量当作;
    }
    WriteRUSettingsToJosn(*this, jo);
    for (int i = static_cast<int>(TDocSection::Xiaos); i < KDocSectionCount; ++i) {
      const auto s = static_cast<TDocSection>(i);
      jo[U8(DocSectionKey(s))] = WriteSection(s);
    }
  }
  if (doBack0) FBack0AsString = QString::fromStdString(jo.dump());
  return jo;
}

void TInst::LoadFromJosn(const json &jo) {
  if (GInst != this) ZoRaise(u"TInst.LoadFromJosn"_s);
  ValidateDocument(jo);

  ReadSection(TDocSection::Remarks, TPass::Read, jo);
  TCalenJosn::CreateFromJosn(jo.at("Calen"));
  Set节次起止时间标签ArrayBySS(TJosnRead::Text(jo, u"SS节次起止时间标签"_s, KTaskLoad));
  const QString lll = TJosnRead::Text(jo, u"多节连课Enabled"_s, KTaskLoad);
  FLLLEnabled = TJosnRead::Value(u"多节连课Enabled"_s, lll, [&] {
    return OneOf(u"以“,”分隔的课类与连堂节数，如“正2,正3,补2”（课类为正、补、早、晚，节数为 1 到 4）"_s,
                 [&] { return FNSToLLLEnabled(lll); });
  });
  GetArray周期影响波单元();
  FCSNEnabled = TJosnRead::Bool(jo, u"CSNEnabled"_s, false, KTaskLoad);
  const QString mode = TJosnRead::Text(jo, u"常规节连模式"_s, KTaskLoad);
  F常规节连模式 = TJosnRead::Value(u"常规节连模式"_s, mode, [&] {
    return OneOf(u"“11”、“12”或“22”"_s, [&] { return TT常规节连模式Helper::IDTo(mode); });
  });
  const QString kind = TJosnRead::Text(jo, u"SchoolKind"_s, KTaskLoad);
  FSchoolKind = TJosnRead::Value(u"SchoolKind"_s, kind, [&] {
    return OneOf(u"学校类型“学前”、“小学”、“初中”、“高中”或“院校”"_s, [&] { return TSchoolKindHelper::NameTo(kind); });
  });
  F班维权重 = TJosnRead::Single(jo, u"班维权重"_s, 0, KTaskLoad);
  F师维权重 = TJosnRead::Single(jo, u"师维权重"_s, 0, KTaskLoad);
  F资维权重 = TJosnRead::Single(jo, u"资维权重"_s, 0, KTaskLoad);
  for (const TQECKeys &k : KQECKeys) {
    FQECSetting[k.Q].SetValue(
        TJosnRead::Single(jo, QString::fromUtf8(k.Factor), 0, KTaskLoad),
        TJosnRead::Bool(jo, QString::fromUtf8(k.Ban), false, KTaskLoad),
        TJosnRead::Bool(jo, QString::fromUtf8(k.Teacher), false, KTaskLoad));
  }
  ReadRUSettingsFromJosn(*this, jo);
  for (const TStep &step : KReadSteps) ReadSection(step.Section, step.Pass, jo);
}

void TInst::LoadFromJostring(const QString &jos) {
  json jo;
  QString error;
  if (!ParseTaskDocumentUtf8(jos.toStdString(), jo, error)) ZoRaise(u"TInst.LoadFromJostring: "_s + error);
  LoadFromJosn(jo);
}

void TInst::ReloadFromJostring(const QString &jos, bool exact) {
  ReloadFromJosn(ParseOrRaise(jos, u"TInst.LoadFromJostring"_s), exact);
}

void RefuseUnlessReadBack(const json &read, const json &back, const QString &routine, const QString &what) {
  if (back == read) return;
  QString where = u"内容"_s;
  if (read.is_object() && back.is_object()) {
    where = u"键的顺序"_s;
    // A key either side lacks, or holding another value; only then the order.
    auto differing = [](const json &a, const json &b) -> const std::string * {
      for (auto it = a.begin(); it != a.end(); ++it)
        if (auto o = b.find(it.key()); o == b.end() || *o != it.value()) return &it.key();
      return nullptr;
    };
    const std::string *key = differing(read, back);
    if (!key) key = differing(back, read);
    if (key) where = u"\""_s + QString::fromStdString(*key) + u"\""_s;
  } else if (read.is_array() && back.is_array()) {
    const size_t n = std::min(read.size(), back.size());
    size_t i = 0;
    while (i < n && read[i] == back[i]) ++i;
    where = u"第 %1 项"_s.arg(i + 1);
  }
  ZoRaise(routine + u": 记录的"_s + what + u"载入后不能原样复现（"_s + where + u"不同）"_s);
}

// Locking info.

json TInst::WriteToJosn_锁定信息() const {
  json ja = json::array();
  TInstCurrentGuard current(const_cast<TInst *>(this));
  if (const TParketLockHooks *h = FindParketLockHooks(); h && h->Write) h->Write(ja);
  return ja;
}

void TInst::ReadFromJosn_锁定信息(const json &jo) {
  const QString routine = u"TInst.ReadFromJosn_锁定信息"_s;
  if (!jo.is_array()) ZoRaise(routine + u": 锁定信息不是数组"_s);
  const TParketLockHooks *h = FindParketLockHooks();
  if (!h || !h->Read) {
    if (jo.empty()) return;  // nothing can be locked without the placement model
    ZoRaise(routine + u": 含有本程序尚不能读取的数据"_s);
  }
  TInstCurrentGuard current(this);
  h->Read(jo);
}

void TInst::ReadFromJostring_锁定信息(const QString &jos) {
  ReadFromJosn_锁定信息(ParseOrRaise(jos, u"TInst.ReadFromJostring_锁定信息"_s));
}

// Patterns with their pieces.

json TInst::SaveToJosn_PattsParkets() const {
  TInstCurrentGuard current(const_cast<TInst *>(this));
  return WriteSection(TDocSection::Patts);
}

void TInst::LoadFromJosn_PattsParkets(const json &joPattsParkets, bool exact) {
  const QString routine = u"TInst.LoadFromJosn_PattsParkets"_s;
  if (!joPattsParkets.is_array()) ZoRaise(routine + u": 不是数组"_s);
  const TDocSectionHooks *h = FindDocSection(TDocSection::Patts);
  if (!h || !h->Read) {
    if (!joPattsParkets.empty()) ZoRaise(routine + u": 含有本程序尚不能读取的数据"_s);
    Clear_PattsParkets();
    return;
  }
  // Keep what the task has, so that a refused array can be undone.
  const json before = SaveToJosn_PattsParkets();
  Clear_PattsParkets();
  try {
    h->Read(joPattsParkets);
    if (exact) RefuseUnlessReadBack(joPattsParkets, SaveToJosn_PattsParkets(), routine, u"排课结果"_s);
  } catch (...) {
    Clear_PattsParkets();
    h->Read(before);
    throw;
  }
}

void TInst::LoadFromJostring_PattsParkets(const QString &josPattsParkets, bool exact) {
  LoadFromJosn_PattsParkets(ParseOrRaise(josPattsParkets, u"TInst.LoadFromJostring_PattsParkets"_s), exact);
}
