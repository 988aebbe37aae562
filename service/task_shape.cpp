/*
 * Decides from the top-level keys alone whether parsed JSON has the form of a task document.
 * CheckTaskShape goes from the fixed key table to the document's sections, then the rule settings,
 * and last the two strings whose text must convert to a known value. The first failure ends the
 * check with its message in error; array elements and the insides of objects are not looked at.
 */
#include "service/task_shape.h"

#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/school_kind.h"
#include "model/document_sections.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace task_shape {
namespace {

enum class TKind { Object, Array, String, Number, Boolean };

struct TKey {
  const char *Name;
  TKind Kind;
  bool Required;
};

// The task's own keys; the sections come from the document's section table.
constexpr TKey KInstanceKeys[] = {
    {"Calen", TKind::Object, true},
    {"SchoolKind", TKind::String, true},
    {"常规节连模式", TKind::String, true},
    {"SS节次起止时间标签", TKind::String, false},
    {"多节连课Enabled", TKind::String, false},
    {"CSNEnabled", TKind::Boolean, false},
    {"班维权重", TKind::Number, false},
    {"师维权重", TKind::Number, false},
    {"资维权重", TKind::Number, false},
    {"补课折算系数", TKind::Number, false},
    {"补课折算计入班级课量", TKind::Boolean, false},
    {"补课折算计入教师课量", TKind::Boolean, false},
    {"早课折算系数", TKind::Number, false},
    {"早课折算计入班级课量", TKind::Boolean, false},
    {"早课折算计入教师课量", TKind::Boolean, false},
    {"晚课折算系数", TKind::Number, false},
    {"晚课折算计入班级课量", TKind::Boolean, false},
    {"晚课折算计入教师课量", TKind::Boolean, false},
};

bool IsKind(const ojson &v, TKind kind) {
  switch (kind) {
    case TKind::Object: return v.is_object();
    case TKind::Array: return v.is_array();
    case TKind::String: return v.is_string();
    case TKind::Number: return v.is_number();
    case TKind::Boolean: return v.is_boolean();
  }
  return false;
}

QString KindName(TKind kind) {
  switch (kind) {
    case TKind::Object: return u"对象"_s;
    case TKind::Array: return u"数组"_s;
    case TKind::String: return u"文本"_s;
    case TKind::Number: return u"数值"_s;
    case TKind::Boolean: return u"真假值"_s;
  }
  return {};
}

// An absent key passes unless required, but a present one must have the right kind even when
// optional: CSNEnabled may be left out, while 0 or null there is refused, since neither is a JSON
// boolean.
bool CheckKey(const ojson &jo, const std::string &key, TKind kind, bool required, QString &error) {
  const auto it = jo.find(key);
  if (it == jo.end()) {
    if (required) error = u"任务数据不是任务文档：缺少“%1”。"_s.arg(QString::fromStdString(key));
    return !required;
  }
  if (IsKind(*it, kind)) return true;
  error = u"任务数据不是任务文档：“%1”应为%2。"_s.arg(QString::fromStdString(key), KindName(kind));
  return false;
}

// Both at() and get() throw, on a missing key or a value that is not a string, so call this only
// for keys that CheckKey has passed as required strings.
QString Text(const ojson &jo, const char *key) { return QString::fromStdString(jo.at(key).get<std::string>()); }

}  // namespace
}  // namespace task_shape

bool CheckTaskShape(const ojson &jo, QString &error) {
  using namespace task_shape;
  if (!jo.is_object()) {
    error = u"任务数据不是任务文档。"_s;
    return false;
  }
  for (const TKey &k : KInstanceKeys)
    if (!CheckKey(jo, k.Name, k.Kind, k.Required, error)) return false;
  for (int i = 0; i < KDocSectionCount; ++i) {
    const auto s = static_cast<TDocSection>(i);
    if (!CheckKey(jo, DocSectionKey(s).toStdString(), DocSectionIsString(s) ? TKind::String : TKind::Array,
                  DocSectionRequired(s), error))
      return false;
  }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // Other keys that the tables don't know pass without a message.
  for (const auto &[key, value] : jo.items())
    if (key.rfind("RU", 0) == 0 && !value.is_object()) {
      error = u"任务数据不是任务文档：规则设置“%1”应为对象。"_s.arg(EchoValue(std::string_view(key)));
      return false;
    }
  // The converted value is dropped; what counts here is whether the text converts at all.
  TSchoolKind kind;
  if (!TSchoolKindHelper::TryNameTo(Text(jo, "SchoolKind"), kind)) {
    error = u"任务数据不是任务文档：“SchoolKind”不是学段名称。"_s;
    return false;
  }
  T常规节连模式 mode;
  if (!TT常规节连模式Helper::TryIDTo(Text(jo, "常规节连模式"), mode)) {
    error = u"任务数据不是任务文档：“常规节连模式”应为 11、12 或 22。"_s;
    return false;
  }
  return true;
}
