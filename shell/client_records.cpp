/*
 * Turns what the service sends into records. ReadServiceAnswer inflates an attachment, decodes its
 * text and hands out the JSON object; the two CreateFromJosn methods then fill a record from such
 * an object, the account record reading its brand through the brand's own method. The small
 * readers Text, Bool, Int and FirstChar share one rule, kept by Present: a member that is null
 * reads like one that is missing. The login mode's text form at the end is what the settings file
 * stores.
 */
#include "shell/client_records.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>

#include "common/basic_utils.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/task_document.h"
#include "model/task_payload.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace client_records {
namespace {

// Answers are small; a hostile one must not inflate without bound.
constexpr qsizetype KMaxAnswerInflated = 64 * 1024 * 1024;

// Passed down to each reader so that a refused value is reported under the record it belongs to.
const QString KBrandRoutine = u"TBrandInfo.CreateFromJosn"_s;
const QString KUserRoutine = u"TClientUser.CreateFromJosn"_s;

// Reads one member as TJosnRead does, a null member counting as a missing one.
bool Present(const ojson &jo, const char *key, const QString &routine) {
  const ojson *v = TJosnRead::Member(jo, QString::fromUtf8(key), routine);
  return v && !v->is_null();
}
QString Text(const ojson &jo, const char *key, const QString &routine) {
  return Present(jo, key, routine) ? TJosnRead::Text(jo, QString::fromUtf8(key), routine) : QString();
}
// The && ends the read at a missing or null member, so TJosnRead::Bool is asked about present
// values only.
bool Bool(const ojson &jo, const char *key, const QString &routine) {
  return Present(jo, key, routine) && TJosnRead::Bool(jo, QString::fromUtf8(key), false, routine);
}
int Int(const ojson &jo, const char *key, const QString &routine) {
  // Missing and null give 0; a present value has to be a whole number, so 2.5 and "2" are both
  // refused.
  if (!Present(jo, key, routine)) return 0;
  const ojson &v = jo.at(key);
  if (!v.is_number_integer()) TJosnRead::Refuse(routine, QString::fromUtf8(key), u"不是整数"_s);
  // Read into the wider type first, so that the range is checked before narrowing: 3000000000 is
  // refused here, where a direct cast to int would give a negative number.
  const auto n = v.get<long long>();
  if (n < INT_MIN || n > INT_MAX) TJosnRead::Refuse(routine, QString::fromUtf8(key), u"超出范围"_s);
  return static_cast<int>(n);
}
// Takes the first UTF-16 unit of the text and ignores the rest; missing, null and empty text all
// give #0.
QChar FirstChar(const ojson &jo, const char *key, const QString &routine) {
  const QString s = Text(jo, key, routine);
  return s.isEmpty() ? QChar(u'\0') : s[0];
}

QString RandomOf(const QString &list) {
  // Returns before the draw, so no index is asked for an empty list; "a,b,c" is split into three
  // parts and one of them is drawn.
  if (list.isEmpty()) return {};
  QStringList parts;
  SplitByChar(list, u',', parts);
  return parts.at(RandomIndex(static_cast<int>(parts.size())));
}

}  // namespace
}  // namespace client_records

// Works in steps that each set error and return false. The result is built in a local and moved
// into jo last, so a failed read leaves the caller's object as it was.
bool ReadServiceAnswer(const QByteArray &attachment, ojson &jo, QString &error) {
  QByteArray raw;
  if (!InflatePayload(attachment, raw, error, client_records::KMaxAnswerInflated)) {
    error = u"服务的应答无法解压：%1"_s.arg(error);
    return false;
  }
  QString text;
  if (raw.startsWith("\xFF\xFE")) {
    // The mark takes two bytes itself, so the whole size has the parity of the text: 7 bytes would
    // leave 5, two units and half a one.
    if (raw.size() % 2 != 0) {
      error = u"服务的应答不是完整的 UTF-16 文本。"_s;
      return false;
    }
    QStringDecoder dec(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    text = dec.decode(raw.mid(2));
    if (dec.hasError()) {
      error = u"服务的应答含有无效的 UTF-16 字符。"_s;
      return false;
    }
  } else {
    // Stateless makes a character cut off at the end of the data an error; otherwise the decoder
    // would hold it back for a next call that never comes.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = dec.decode(raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw);
    if (dec.hasError()) {
      error = u"服务的应答既不是 UTF-16 也不是有效的 UTF-8 文本。"_s;
      return false;
    }
  }
  ojson parsed;
  if (!ParseJsonText(text, parsed, error)) {
    error = u"服务的应答不是有效的 JSON：%1"_s.arg(error);
    return false;
  }
  // An array or a bare number is valid JSON too, but the record readers look members up by key.
  if (!parsed.is_object()) {
    error = u"服务的应答不是 JSON 对象。"_s;
    return false;
  }
  jo = std::move(parsed);
  return true;
}

TBrandInfo TBrandInfo::CreateFromJosn(const ojson &jo) {
  using namespace client_records;
  TBrandInfo b;
  // The account reader passes null when it has no "BrandInfo", so such an account gets a record of
  // defaults.
  if (jo.is_null()) return b;
  const QString &r = KBrandRoutine;
  b.NameCH = Text(jo, "NameCH", r);
  b.NameEN = Text(jo, "NameEN", r);
  b.PageHome = Text(jo, "PageHome", r);
  b.PageWelcome = Text(jo, "PageWelcome", r);
  b.PageHelp = Text(jo, "PageHelp", r);
  b.PageFenban = Text(jo, "PageFenban", r);
  b.Producer = Text(jo, "Producer", r);
  b.ServiceCall = Text(jo, "ServiceCall", r);
  b.ServiceQQ1 = Text(jo, "ServiceQQ1", r);
  b.ServiceQQ2 = Text(jo, "ServiceQQ2", r);
  b.YunpianEnabled = Bool(jo, "YunpianEnabled", r);
  return b;
}

QString TBrandInfo::GetServiceQQ1_random() const { return client_records::RandomOf(ServiceQQ1); }
QString TBrandInfo::GetServiceQQ2_random() const { return client_records::RandomOf(ServiceQQ2); }
// NameCH alone decides, compared with case, so a default record gives false.
bool TBrandInfo::isQuirra() const { return NameCH == u"Quirra"_s; }

TClientUser TClientUser::CreateFromJosn(const ojson &jo) {
  using namespace client_records;
  TClientUser u;
  const QString &r = KUserRoutine;
  if (!jo.is_null() && !jo.is_object()) TJosnRead::Refuse(r, u"ClientUser"_s, u"不是 JSON 对象"_s);
  const ojson empty = ojson::object();
  // Null is read as an empty object, which lets the same readers supply the defaults. Both
  // branches are lvalues, so o refers to one of them without a copy.
  const ojson &o = jo.is_null() ? empty : jo;
  u.UserCode = Text(o, "UserCode", r);
  u.PW = Text(o, "PW", r);
  u.UserKind = Text(o, "UserKind", r);
  u.Region = Text(o, "Region", r);
  u.School = Text(o, "School", r);
  u.BrandInfo = TBrandInfo::CreateFromJosn(Present(o, "BrandInfo", r) ? o.at("BrandInfo") : ojson());
  u.NewInstStoraged = Bool(o, "NewInstStoraged", r);
  u.ImmedAutoZoAfterNewTask = Bool(o, "ImmedAutoZoAfterNewTask", r);
  u.ForceSubmitMP = Bool(o, "ForceSubmitMP", r);
  u.ForceChangePW = Bool(o, "ForceChangePW", r);
  u.自动加载最近任务 = Bool(o, "自动加载最近任务", r);
  u.存储位置 = FirstChar(o, "存储位置", r);
  u.默认存储位置 = FirstChar(o, "默认存储位置", r);
  u.任务存档容量 = Int(o, "任务存档容量", r);
  u.任务存档存满处理方式 = Int(o, "任务存档存满处理方式", r);
  u.输出班级总表含教师 = Bool(o, "输出班级总表含教师", r);
  u.输出班级分表含教师 = Bool(o, "输出班级分表含教师", r);
  u.未启用规则监察显示 = Int(o, "未启用规则监察显示", r);
  u.EXP班表总详 = Text(o, "EXP班表总详", r);
  u.EXP班表分详 = Text(o, "EXP班表分详", r);
  u.EXP师表总详 = Text(o, "EXP师表总详", r);
  u.EXP师表分详 = Text(o, "EXP师表分详", r);
  // The school kinds stand under "SchoolKindAbouts" or, in older answers, directly here.
  const ojson &kinds = Present(o, "SchoolKindAbouts", r) ? o.at("SchoolKindAbouts") : o;
  if (!kinds.is_object()) TJosnRead::Refuse(r, u"SchoolKindAbouts"_s, u"不是 JSON 对象"_s);
  // 0 to 4 are the bounds of TSchoolKindAboutArray. A kind without a key is still passed on, as
  // null, so that TSchoolKindAbout decides what a missing one means.
  for (int k = 0; k <= 4; ++k) {
    const auto kind = static_cast<TSchoolKind>(k);
    const std::string key = TSchoolKindHelper::ToName(kind).toStdString();
    auto it = kinds.find(key);
    u.SchoolKindAbouts[kind] = TSchoolKindAbout::CreateFromJosn(it == kinds.end() ? ojson() : *it);
  }
  return u;
}

QString TLoginVerifyModeHelper::ToString(TLoginVerifyMode mode) {
  return mode == TLoginVerifyMode::lvm手机 ? u"手机"_s : u"帐号"_s;
}

// Must accept both texts ToString gives, since the settings file keeps the mode in that form.
TLoginVerifyMode TLoginVerifyModeHelper::StringTo(const QString &text) {
  if (text.compare(u"手机"_s, Qt::CaseInsensitive) == 0) return TLoginVerifyMode::lvm手机;
  if (text.compare(u"帐号"_s, Qt::CaseInsensitive) == 0) return TLoginVerifyMode::lvm帐号;
  ZoRaise(u"TLoginVerifyModeHelper.StringTo"_s);
}
