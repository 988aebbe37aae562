// zotool new NTKO.json OUT: fills a new-task wizard model from a JSON file in the order
// the wizard fills it, builds the task from it and writes the task document.
//
// The wizard model has no file form of its own; this is a plain JSON form of its fields
// (every key but the names of classes and courses may be left out):
//   "SchoolKind"       "学前" | "小学" | "初中" | "高中" | "院校"
//   "SchoolKindAbout"  the account's settings of the school kind, in the login's form
//                      ("常规节连模式", the three weights, the conversion settings, "UcBook")
//   "UcBooks"          the course knowledge base, in the login's form
//   "NXH"              0 provisional N days, 1 weekly, 2 odd and even weeks
//   "Days"             [{"ID": "1", "Title": "周一"}, …]: the days of one week
//   "Periods"          [early, morning, afternoon, evening] periods of a day
//   "补课日次A", "补课日次P", "RestTimes"   texts of the make-up days and rest times
//                      (none: every day a regular working day)
//   "LongBreaks", "GoodPeriods", "BestPeriods", "DislikedPeriods"   period indexes
//   "Classes"          [{"Name", "Grade", "Xiao", "Zhuren", "Priority", "GroupsCustom": […]}]
//   "Courses"          [{"Name", "SimplestName"}]
//   "Plan"             [{"Class", "Course", "Counts": {"正": "5", "早": "1|0"}, "Teachers": […]}]
//   "Teachers"         [{"Name", "Priority", "KJMSpecified", "GroupsCustom": […],
//                        "RG有课日数多少": {"zidong", "Level", "Mode", "NWant", "NAuto"}, …}]
//                      teachers first named in the plan keep their defaults unless listed
//   "科目指定时间不排课", "班级指定时间不排课", "教师指定时间不排课"
//                      {head: ["0000200", …]}: per day one digit per period, 0 G, 1 Y, 2 R
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "common/enum_helpers.h"
#include "common/error2.h"
#include "common/json_text.h"
#include "common/uc_books.h"
#include "common/zo_fault.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "setup/ntk_model.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_file.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// 64 MiB, that is 67108864 bytes: the size limit ReadWholeFile is given for the model file.
constexpr qsizetype KMaxNtkoFile = 64 * 1024 * 1024;

const char kNewUsage[] = "usage: zotool new NTKO.json OUT";

// A fault of the model file, with the place it was found.
struct TBadNtko : std::runtime_error {
  // The text is kept as UTF-8, which CmdNew turns back with fromUtf8 when it prints the refusal.
  explicit TBadNtko(const QString &what) : std::runtime_error(what.toStdString()) {}
};

QString FromU8(const std::string &s) { return QString::fromStdString(s); }

// Throws and never returns, so the code after a failed check can rely on the value having passed
// it.
[[noreturn]] void Bad(const QString &where, const QString &what) { throw TBadNtko(where + u"："_s + what); }

// Gives nullptr for a missing key and for an explicit null alike. On a value that is not an object
// find also ends at end(), so a list entry such as 5 reads as having no keys. The pointer leads
// into jo and lasts only as long as jo is unchanged.
const ordered_json *Member(const ordered_json &jo, const char *key) {
  auto it = jo.find(key);
  return it == jo.end() || it->is_null() ? nullptr : &*it;
}

// An optional key that is missing gives an empty text. With required set, a missing or null key is
// refused, while a key present with "" still passes.
QString Text(const ordered_json &jo, const char *key, const QString &where, bool required = false) {
  const ordered_json *v = Member(jo, key);
  if (!v) {
    if (required) Bad(where, u"缺少“%1”"_s.arg(QString::fromUtf8(key)));
    return {};
  }
  if (!v->is_string()) Bad(where, u"“%1”须为文本"_s.arg(QString::fromUtf8(key)));
  return FromU8(v->get<std::string>());
}

// Both bounds are included. The range is checked on the wide type before the cast, so 4294967297
// is refused instead of being cut down to 1. A number written as 5.0 is a floating-point value in
// the parser and is refused too.
int Int(const ordered_json &v, const QString &where, int lo, int hi) {
  if (!v.is_number_integer()) Bad(where, u"须为整数"_s);
  const long long n = v.get<long long>();
  if (n < lo || n > hi) Bad(where, u"须在 %1 至 %2 之间"_s.arg(lo).arg(hi));
  return static_cast<int>(n);
}

// Returns a reference into jo, or to a static empty array when the key is missing, so callers can
// loop without a test. The empty value must be static because the reference outlives the call.
const ordered_json &Array(const ordered_json &jo, const char *key, const QString &where) {
  static const ordered_json empty = ordered_json::array();
  const ordered_json *v = Member(jo, key);
  if (!v) return empty;
  if (!v->is_array()) Bad(where, u"“%1”须为数组"_s.arg(QString::fromUtf8(key)));
  return *v;
}

const ordered_json &Object(const ordered_json &jo, const char *key, const QString &where) {
  static const ordered_json empty = ordered_json::object();
  const ordered_json *v = Member(jo, key);
  if (!v) return empty;
  if (!v->is_object()) Bad(where, u"“%1”须为对象"_s.arg(QString::fromUtf8(key)));
  return *v;
}

// Keeps the order and any repeated entries; callers that need distinct names have to sort that out
// themselves.
QStringList TextList(const ordered_json &jo, const char *key, const QString &where) {
  QStringList r;
  for (const ordered_json &v : Array(jo, key, where)) {
    if (!v.is_string()) Bad(where, u"“%1”的成员须为文本"_s.arg(QString::fromUtf8(key)));
    r.append(FromU8(v.get<std::string>()));
  }
  return r;
}

// Indexes count from 0: with 8 periods a day the entries may run from 0 to 7, and an 8 is refused.
// A missing key gives an empty list.
TArrayEx<int8_t> Indexes(const ordered_json &jo, const char *key, int periods) {
  const QString where = QString::fromUtf8(key);
  TArrayEx<int8_t> r;
  for (const ordered_json &v : Array(jo, key, where))
    r.Append(static_cast<int8_t>(Int(v, where, 0, periods - 1)));
  return r;
}

// Without the key the priority is 中. A key that is present must parse, so a bad text is refused
// instead of falling back to that default.
DGType Priority(const ordered_json &jo, const QString &where) {
  DGType dg;
  dg.Set中();
  if (!Member(jo, "Priority")) return dg;
  if (!DGType::TryFNSTo(Text(jo, "Priority", where), dg)) Bad(where, u"“Priority”无效"_s);
  return dg;
}

// A gate as plain fields; a key that is not there keeps the default.
void ReadGate(const ordered_json &jo, const char *key, const QString &where, TRuleGate &rg) {
  const ordered_json *v = Member(jo, key);
  if (!v) return;
  const QString at = where + u"."_s + QString::fromUtf8(key);
  if (!v->is_object()) Bad(at, u"须为对象"_s);
  // The fields are gathered in a fresh green gate and copied to rg only at the end. Once the
  // object is present, a field left out therefore takes its value from CreateGreen and not from
  // what rg held before.
  TRuleGate g = TRuleGate::CreateGreen();
  if (const ordered_json *z = Member(*v, "zidong")) {
    if (!z->is_boolean()) Bad(at, u"“zidong”须为真假值"_s);
    g.zidong = z->get<bool>();
  }
  const QString level = Text(*v, "Level", at);
  // "G" and a missing level assign nothing and keep the level CreateGreen gave.
  if (level == u"Y"_s) g.Level = EType::Y;
  else if (level == u"R"_s) g.Level = EType::R;
  else if (!level.isEmpty() && level != u"G"_s) Bad(at, u"“Level”须为 G、Y 或 R"_s);
  const QString mode = Text(*v, "Mode", at);
  // size() counts UTF-16 units, so a character that needs a surrogate pair counts as two and is
  // refused.
  if (mode.size() > 1) Bad(at, u"“Mode”须为一个字符"_s);
  if (!mode.isEmpty()) g.Mode = mode[0];
  if (const ordered_json *n = Member(*v, "NWant")) {
    if (!n->is_number()) Bad(at, u"“NWant”须为数"_s);
    g.NWant = n->get<float>();
  }
  if (const ordered_json *a = Member(*v, "NAuto")) {
    if (!a->is_boolean()) Bad(at, u"“NAuto”须为真假值"_s);
    g.NAuto = a->get<bool>();
  }
  rg = g;
}

// Splits weekly counts at "|": in a two-week cycle "1|0" gives {1, 0}. A single number is accepted
// for any cycle and stays a list of one, so "5" gives {5} even with two weeks. An empty text
// splits into one empty part, which is not a number and is refused.
std::vector<int> Counts(const QString &text, int weeks, const QString &where) {
  const QStringList parts = text.split(u'|');
  if (parts.size() != 1 && parts.size() != weeks) Bad(where, u"周数不符：“%1”"_s.arg(EchoValue(text)));
  std::vector<int> r;
  for (const QString &p : parts) {
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 0 || n > 127) Bad(where, u"节数无效：“%1”"_s.arg(EchoValue(text)));
    r.push_back(n);
  }
  return r;
}

// Per day one digit per period.
void ReadLevels(const ordered_json &rows, const QString &where, int days, int periods,
                TDArray<THArray<TGYR>> &grid) {
  // The number of rows is compared before any is indexed, and each row's length before its
  // characters are, so the loops below stay within the input.
  if (!rows.is_array() || static_cast<int>(rows.size()) != days) Bad(where, u"须为每天一行"_s);
  for (int d = 0; d < days; ++d) {
    if (!rows[static_cast<size_t>(d)].is_string()) Bad(where, u"每行须为文本"_s);
    const QString row = FromU8(rows[static_cast<size_t>(d)].get<std::string>());
    if (row.size() != periods) Bad(where, u"第 %1 行须为每节一个数字"_s.arg(d + 1));
    for (int h = 0; h < periods; ++h) {
      const char16_t ch = row[h].unicode();
      if (ch < u'0' || ch > u'2') Bad(where, u"第 %1 行只可有 0、1、2"_s.arg(d + 1));
      // The cast relies on EType being numbered in the order of the digits: '2' - '0' is 2, which
      // is R.
      grid[d][h] = static_cast<EType>(ch - u'0');
    }
  }
}

// A template because the three time-rule tables are filled alike; Table needs Contains, and an Add
// that returns the new row with its DAHArray_GYR grid. The row is added before its levels are
// checked, but a refusal throws and the whole model is dropped with it.
template <class Table>
void ReadTable(const ordered_json &root, const char *key, Table &table, int days, int periods) {
  const QString where = QString::fromUtf8(key);
  for (const auto &[head, rows] : Object(root, key, where).items()) {
    const QString name = FromU8(head);
    if (table.Contains(name)) Bad(where, u"重复的行“%1”"_s.arg(EchoValue(name)));
    ReadLevels(rows, where + u"."_s + EchoValue(name), days, periods, table.Add(name)->DAHArray_GYR);
  }
}

// Fills the model in the wizard's order: calendar, account settings, the overall plan
// and its subdivision, class and teacher settings, the time-rule tables.
std::unique_ptr<TNTKO> ReadNtko(const ordered_json &root, TSchoolKindAbouts &abouts) {
  // Checked first, because on any other JSON value Member would report each key as missing and the
  // message would mislead.
  if (!root.is_object()) Bad(u"NTKO"_s, u"须为对象"_s);
  std::vector<QString> ids, titles;
  for (const ordered_json &day : Array(root, "Days", u"Days"_s)) {
    if (!day.is_object()) Bad(u"Days"_s, u"成员须为对象"_s);
    ids.push_back(Text(day, "ID", u"Days"_s));
    titles.push_back(Text(day, "Title", u"Days"_s));
  }
  // A missing "Days" reads as an empty list and is refused here, before the model is constructed
  // from the day titles and IDs.
  if (ids.empty() || ids.size() > 31) Bad(u"Days"_s, u"须有 1 至 31 天"_s);
  const ordered_json *nxh = Member(root, "NXH");
  // Weekly is the default when the key is missing.
  const int NXH = nxh ? Int(*nxh, u"NXH"_s, 0, 2) : 1;
  auto m = std::make_unique<TNTKO>(NXH, titles, ids, static_cast<int>(ids.size()));

  if (!TSchoolKindHelper::TryNameTo(Text(root, "SchoolKind", u"SchoolKind"_s, true), m->SchoolKind))
    Bad(u"SchoolKind"_s, u"未知的学校类别"_s);
  const ordered_json &periods = Array(root, "Periods", u"Periods"_s);
  // The four counts are always needed, since a missing "Periods" has size 0. A part of the day
  // without lessons is written as 0.
  if (periods.size() != 4) Bad(u"Periods"_s, u"须为早、上午、下午、晚四个节数"_s);
  TSArray<int> mapn{};
  // Ord(s) picks the entry, so the order in the JSON array has to match the order of SType.
  for (SType s : AllSTypes)
    mapn[s] = Int(periods[static_cast<size_t>(Ord(s))], u"Periods"_s, 0, KMaxPeriodsPerDay);
  // Each count may reach the daily limit by itself, so the sum needs its own check; four zeros
  // fail at the lower bound.
  const int perDay = mapn[SType::M] + mapn[SType::A] + mapn[SType::P] + mapn[SType::N];
  if (perDay < 1 || perDay > KMaxPeriodsPerDay)
    Bad(u"Periods"_s, u"一天合计 %1 节，须为 1 至 %2 节"_s.arg(perDay).arg(KMaxPeriodsPerDay));
  m->Timaking.Decide一天节数MAPN(mapn[SType::M], mapn[SType::A], mapn[SType::P], mapn[SType::N]);
  // Read back only after the period counts are set. H limits the period indexes below, and D and H
  // together give the size the level tables must have.
  const int H = m->Timaking.F一天节数Total;
  const int D = m->Timaking.Fddnum;
  // Without make-up days or rest times every day is a regular working day.
  const QString none(D, u'0');
  // The default is one "0" per day, "0000000" for D = 7. The key's presence decides, not its
  // content, so an explicit "" is passed on as it is.
  const QString makeupA = Member(root, "补课日次A") ? Text(root, "补课日次A", u"补课日次A"_s) : none;
  const QString makeupP = Member(root, "补课日次P") ? Text(root, "补课日次P", u"补课日次P"_s) : none;
  m->Timaking.DecideDAP正补表By补课日次(makeupA, makeupP);
  if (Member(root, "RestTimes")) m->Timaking.DecideDH作息表ByFNS(Text(root, "RestTimes", u"RestTimes"_s));
  else m->Timaking.DecideDH作息表By公休时间({});
  m->Timaking.Decide大间(Indexes(root, "LongBreaks", H));
  m->Timaking.Decide好节次(Indexes(root, "GoodPeriods", H));
  m->Timaking.Decide最好节次(Indexes(root, "BestPeriods", H));
  m->Timaking.FHIndexs师同嫌 = Indexes(root, "DislikedPeriods", H);

  const TSchoolKindAbout about = TSchoolKindAbout::CreateFromJosn(Object(root, "SchoolKindAbout", u"SchoolKindAbout"_s));
  // The settings go to two places: the abouts table, which CmdNew hands to CreateNTK, and the
  // model's own fields below. A change to one usually needs the other.
  abouts[m->SchoolKind] = about;
  m->Decide常规节连模式(about.常规节连模式);
  m->班维权重 = about.班维权重;
  m->师维权重 = about.师维权重;
  m->资维权重 = about.资维权重;
  m->补QECSetting = about.补QECSetting;
  m->早QECSetting = about.早QECSetting;
  m->晚QECSetting = about.晚QECSetting;
  m->UcBook = about.UcBook;
  // This assigns a global and not a model field, so the books stay replaced after the function
  // returns. A missing key builds them from an empty array.
  GUcBooks = TUcBooks::CreateFromJosn(Array(root, "UcBooks", u"UcBooks"_s));

  const int weeks = m->Timaking.F周数;
  // The first of three passes over "Classes" takes only the names, so that the plan can look them
  // up; the later passes need the plan in place.
  for (const ordered_json &c : Array(root, "Classes", u"Classes"_s)) {
    const QString name = Text(c, "Name", u"Classes"_s, true);
    if (m->Bans().Contains(name)) Bad(u"Classes"_s, u"重复的班级“%1”"_s.arg(EchoValue(name)));
    m->Bans().Add(name);
  }
  for (const ordered_json &c : Array(root, "Courses", u"Courses"_s)) {
    const QString name = Text(c, "Name", u"Courses"_s, true);
    if (m->Courses().Contains(name)) Bad(u"Courses"_s, u"重复的科目“%1”"_s.arg(EchoValue(name)));
    m->Courses().Add(name, Text(c, "SimplestName", u"Courses"_s));
  }
  for (const ordered_json &p : Array(root, "Plan", u"Plan"_s)) {
    const QString ban = Text(p, "Class", u"Plan"_s, true);
    const QString course = Text(p, "Course", u"Plan"_s, true);
    const QString where = u"Plan.%1.%2"_s.arg(EchoValue(ban), EchoValue(course));
    TNTKBan *b = m->Bans().Find(ban);
    TNTKCourse *c = m->Courses().Find(course);
    // The plan cannot introduce a class or course. Both pointers are tested here before either is
    // dereferenced.
    if (!b || !c) Bad(where, u"未列出的班级或科目"_s);
    TNTKBCAbout &cell = b->BcAbout(*c);
    for (const auto &[q, v] : Object(p, "Counts", where).items()) {
      QType kind = QType::正;
      const QString k = FromU8(q);
      // The length is tested first, so an empty key is refused before k[0] is read.
      if (k.size() != 1 || !QTypeHelper::TryCHCHARTo(k[0], kind)) Bad(where, u"未知的课型“%1”"_s.arg(EchoValue(k)));
      if (!v.is_string()) Bad(where, u"节数须为文本"_s);
      cell.Decide一周节数(kind, Counts(FromU8(v.get<std::string>()), weeks, where));
    }
    // Also called with an empty list when the entry names no teachers.
    cell.Decide教师(TextList(p, "Teachers", where));
  }
  // Second pass, after the plan because the homeroom teacher must be found among its teachers. The
  // names were checked in the first pass, so Get is given one that was added there. An empty or
  // missing text leaves the field as it was.
  for (const ordered_json &c : Array(root, "Classes", u"Classes"_s)) {
    TNTKBan *b = m->Bans().Get(Text(c, "Name", u"Classes"_s));
    const QString where = u"Classes."_s + EchoValue(b->Name);
    if (const QString g = Text(c, "Grade", where); !g.isEmpty()) b->DecideGrade(g);
    if (const QString x = Text(c, "Xiao", where); !x.isEmpty()) b->DecideXiao(x);
    if (const QString z = Text(c, "Zhuren", where); !z.isEmpty()) {
      // The "Teachers" list is read further down, so a teacher who appears only there is not
      // accepted here.
      if (!m->Teachers().Contains(z)) Bad(where, u"班主任“%1”不是计划中的教师"_s.arg(EchoValue(z)));
      b->DecideZhuren(z);
    }
  }
  // Follows the plan and the grades, as in the wizard, and precedes the group names.
  for (TNTKCourse *c : m->Courses()) {
    if (m->Graded()) c->DecideCoursubs_Graded();
    else c->DecideCoursubs_NoGrade();
  }
  // The third pass sets priorities and custom groups, once the grade and subdivision steps are
  // done.
  for (const ordered_json &c : Array(root, "Classes", u"Classes"_s)) {
    TNTKBan *b = m->Bans().Get(Text(c, "Name", u"Classes"_s));
    const QString where = u"Classes."_s + EchoValue(b->Name);
    b->Priority = Priority(c, where);
    // Starts with the groups the class already has, so a name is added once: ["A", "A"] calls
    // AddGroupCustom a single time. The clash check still runs for the repeat.
    QSet<QString> joined(b->GroupsCustom().begin(), b->GroupsCustom().end());
    for (const QString &g : TextList(c, "GroupsCustom", where)) {
      if (m->CheckBanGroupNameInner(g) || m->Bans().Contains(g)) Bad(where, u"班级组名“%1”已被占用"_s.arg(EchoValue(g)));
      if (!joined.contains(g)) b->AddGroupCustom(g);
      joined.insert(g);
    }
  }
  for (const ordered_json &t : Array(root, "Teachers", u"Teachers"_s)) {
    const QString name = Text(t, "Name", u"Teachers"_s, true);
    // A teacher from the plan is found and given further settings; any other name is added, so a
    // teacher without lessons can be listed.
    TNTKTeacher *x = m->Teachers().Find(name);
    if (!x) x = m->Teachers().Add(name);
    const QString where = u"Teachers."_s + EchoValue(name);
    // Unlike the gates, these two are assigned in any case: a listed teacher without the keys gets
    // priority 中 and an empty KJMSpecified.
    x->Priority = Priority(t, where);
    x->KJMSpecified = Text(t, "KJMSpecified", where);
    ReadGate(t, "RG有课口数多少", where, x->RG有课口数多少);
    ReadGate(t, "RG有课日数多少", where, x->RG有课日数多少);
    ReadGate(t, "RG有课日聚散", where, x->RG有课日聚散);
    ReadGate(t, "RG有课日课数尽量均衡", where, x->RG有课日课数尽量均衡);
    ReadGate(t, "RG单日课数上限", where, x->RG单日课数上限);
    // The model keeps this limit as an array over KType, which the JSON form spreads over two keys
    // ending in 上 and 下.
    ReadGate(t, "RG单口课数上限上", where, x->RG单口课数上限[KType::上]);
    ReadGate(t, "RG单口课数上限下", where, x->RG单口课数上限[KType::下]);
    ReadGate(t, "RG单趟课数上限上", where, x->RG单趟课数上限[KType::上]);
    ReadGate(t, "RG单趟课数上限下", where, x->RG单趟课数上限[KType::下]);
    ReadGate(t, "RG同嫌课量上限", where, x->RG同嫌课量上限);
    ReadGate(t, "RG一天之内不多口", where, x->RG一天之内不多口);
    ReadGate(t, "RG一天之内不多强备课组", where, x->RG一天之内不多强备课组);
    ReadGate(t, "RG半天一天之内不多校", where, x->RG半天一天之内不多校);
    ReadGate(t, "RG午饭从容", where, x->RG午饭从容);
    ReadGate(t, "RG晚饭从容", where, x->RG晚饭从容);
    QSet<QString> joined(x->GroupsCustom().begin(), x->GroupsCustom().end());
    for (const QString &g : TextList(t, "GroupsCustom", where)) {
      // A group may not share its name with a teacher. As teachers are added in list order, this
      // sees the plan's teachers and the entries read so far.
      if (m->CheckTeacherGroupNameInner(g) || m->Teachers().Contains(g))
        Bad(where, u"教师组名“%1”已被占用"_s.arg(EchoValue(g)));
      if (!joined.contains(g)) x->AddGroupCustom(g);
      joined.insert(g);
    }
  }
  // The tables come last, as in the wizard; each row must have D lines of H digits.
  ReadTable(root, "科目指定时间不排课", m->科目指定时间不排课(), D, H);
  ReadTable(root, "班级指定时间不排课", m->班级指定时间不排课(), D, H);
  ReadTable(root, "教师指定时间不排课", m->教师指定时间不排课(), D, H);
  return m;
}

}  // namespace

// Reads the JSON into a wizard model, builds the task from the model, saves the task to a document
// and writes that to OUT. Bad arguments and an unreadable or malformed input end the command
// before any model or task is made.
int CmdNew(const QStringList &args) {
  if (args.size() != 2) return ZoFail("new", QString::fromLatin1(kNewUsage));
  const QString in = args[0], out = args[1];
  if (!IsTaskFileName(out))
    return ZoFail("new", u"“%1”：文件扩展名须为 .json 或 .jsz"_s.arg(out));
  QString err;
  QByteArray data;
  if (!ReadWholeFile(in, KMaxNtkoFile, data, err)) return ZoFail("new", err);
  // Drops a UTF-8 byte order mark, which some editors put at the start, so the parser begins at
  // the JSON itself.
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
  ordered_json root;
  if (!ParseJsonText(QString::fromUtf8(data), root, err)) return ZoFail("new", u"“%1”：%2"_s.arg(in, err));

  // Declared before the model and the task, so it is destroyed after both on each way out.
  TInstCurrentGuard before(GInst);
  // Lives outside the try block so that the handlers can free it. By the time a handler runs,
  // unwinding has already destroyed inst.
  std::unique_ptr<TNTKO> model;
  try {
    // ReadNtko fills only the entry of the chosen school kind; the others stay value-initialized.
    TSchoolKindAbouts abouts{};
    model = ReadNtko(root, abouts);
    // Raised as TBadNtko so that the message names the input file, like the other faults of the
    // model.
    if (!model->CheckWritable(err)) throw TBadNtko(err);
    std::unique_ptr<TInst> inst = TInst::CreateNTK(u' ', *model, false, abouts);
    model.reset();
    const ordered_json jo = inst->SaveToJosn(false);
    // The counts are taken now because the task is gone when they are printed; jo is a separate
    // value and survives it too.
    const int classes = static_cast<int>(inst->FBans.size());
    const int teachers = static_cast<int>(inst->FTeachers.size());
    const int elems = static_cast<int>(inst->FElems.size());
    const int pieces = static_cast<int>(inst->FParkets.size());
    inst.reset();
    if (!WriteTaskFile(out, jo, err)) return ZoFail("new", err);
    std::printf("classes=%d teachers=%d elems=%d pieces=%d\n", classes, teachers, elems, pieces);
    return 0;
  } catch (const TBadNtko &e) {
    model.reset();
    return ZoFail("new", u"“%1”：%2"_s.arg(in, QString::fromUtf8(e.what())));
  } catch (const EZoFault &e) {
    model.reset();
    return ZoFail("new", e.message());
  } catch (const std::exception &e) {
    model.reset();
    return ZoFail("new", QString::fromUtf8(e.what()));
  }
}
