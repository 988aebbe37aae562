/*
 * Turns school kinds and consecutive-lesson modes into their stored texts and back, and builds the
 * per-kind defaults from a JSON object. Both text tables are indexed by enum ordinal: ToName and
 * ToID index straight in, while the Try functions search and cast the index back. NameTo and IDTo
 * wrap those and raise when nothing matches. CreateFromJosn fetches its values through typed
 * readers that share Find, which makes an absent key and a JSON null look alike.
 */
#include "common/school_kind.h"

#include <array>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {

// The order must follow TSchoolKind: 初中 has ordinal 2 and so reads entry 2.
const std::array<QString, 5> KSchoolKindNames{u"学前"_s, u"小学"_s, u"初中"_s, u"高中"_s, u"院校"_s};
const std::array<QString, 3> K常规节连模式IDs{u"11"_s, u"12"_s, u"22"_s};

using ojson = nlohmann::ordered_json;

[[noreturn]] void BadJson() { ZoRaise(u"TSchoolKindAbout.CreateFromJosn"_s); }

// The result points into jo, so it is valid only while jo lives unchanged.
const ojson *Find(const ojson &jo, const char *key) {
  if (jo.is_null()) return nullptr;
  auto it = jo.find(key);
  if (it == jo.end() || it->is_null()) return nullptr;
  return &*it;
}

QString ReadText(const ojson &jo, const char *key) {
  const ojson *v = Find(jo, key);
  if (!v) return {};
  if (!v->is_string()) BadJson();
  return QString::fromStdString(v->get_ref<const std::string &>());
}

float ReadSingle(const ojson &jo, const char *key) {
  const ojson *v = Find(jo, key);
  if (!v) return 0;
  // Integers pass as well, so 1 and 1.0 are both accepted, but a number in quotes raises.
  if (!v->is_number()) BadJson();
  return v->get<float>();
}

bool ReadBool(const ojson &jo, const char *key) {
  const ojson *v = Find(jo, key);
  if (!v) return false;
  if (!v->is_boolean()) BadJson();
  return v->get<bool>();
}

TQECSetting ReadQEC(const ojson &jo, const char *k折算率, const char *k班级, const char *k教师) {
  TQECSetting r;
  r.SetValue(ReadSingle(jo, k折算率), ReadBool(jo, k班级), ReadBool(jo, k教师));
  return r;
}

}  // namespace

QString TSchoolKindHelper::ToName(TSchoolKind kind) { return KSchoolKindNames.at(static_cast<size_t>(kind)); }

// kind keeps its old value when no name matches.
bool TSchoolKindHelper::TryNameTo(const QString &text, TSchoolKind &kind) {
  for (size_t i = 0; i < KSchoolKindNames.size(); ++i)
    if (KSchoolKindNames[i] == text) {
      kind = static_cast<TSchoolKind>(i);
      return true;
    }
  return false;
}

TSchoolKind TSchoolKindHelper::NameTo(const QString &text) {
  TSchoolKind k;
  if (!TryNameTo(text, k)) ZoRaise(u"TSchoolKindHelper.NameTo"_s);
  return k;
}

QString TT常规节连模式Helper::ToID(T常规节连模式 mode) { return K常规节连模式IDs.at(static_cast<size_t>(mode)); }

bool TT常规节连模式Helper::TryIDTo(const QString &text, T常规节连模式 &mode) {
  for (size_t i = 0; i < K常规节连模式IDs.size(); ++i)
    if (K常规节连模式IDs[i] == text) {
      mode = static_cast<T常规节连模式>(i);
      return true;
    }
  return false;
}

T常规节连模式 TT常规节连模式Helper::IDTo(const QString &text) {
  T常规节连模式 m;
  if (!TryIDTo(text, m)) ZoRaise(u"TT常规节连模式Helper.IDTo"_s);
  return m;
}

void TQECSetting::SetValue(float v折算率, bool vEnabled_班级课量当作, bool vEnabled_教师课量当作) {
  折算率 = v折算率;
  Enabled_班级课量当作 = vEnabled_班级课量当作;
  Enabled_教师课量当作 = vEnabled_教师课量当作;
}

TSchoolKindAbout TSchoolKindAbout::CreateFromJosn(const ojson &jo) {
  // A null jo passes this test but still raises below, because its empty 常规节连模式 text matches none
  // of the ids.
  if (!jo.is_object() && !jo.is_null()) BadJson();
  TSchoolKindAbout r;
  r.常规节连模式 = TT常规节连模式Helper::IDTo(ReadText(jo, "常规节连模式"));
  r.班维权重 = ReadSingle(jo, "班维权重");
  r.师维权重 = ReadSingle(jo, "师维权重");
  r.资维权重 = ReadSingle(jo, "资维权重");
  r.补QECSetting = ReadQEC(jo, "补课折算系数", "补课折算计入班级课量", "补课折算计入教师课量");
  r.早QECSetting = ReadQEC(jo, "早课折算系数", "早课折算计入班级课量", "早课折算计入教师课量");
  r.晚QECSetting = ReadQEC(jo, "晚课折算系数", "晚课折算计入班级课量", "晚课折算计入教师课量");
  r.UcBook = ReadText(jo, "UcBook");
  return r;
}
