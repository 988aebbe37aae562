/*
 * Builds the JSON records a client receives: the brand, the configuration and the login answer.
 * The login answer joins values from the account row with fixed defaults, nests the same brand
 * record the configuration carries, and adds the course knowledge base, which is read from the
 * program's resources once and then shared.
 */
#include "service/client_answers.h"

#include <QCryptographicHash>
#include <QFile>
#include <nlohmann/json.hpp>

#include "common/basic_utils.h"
#include "common/json_text.h"
#include "common/school_kind.h"
#include "common/zo_fault.h"
#include "service/service_store.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace client_answers {
namespace {

// The JSON library makes an object of a braced list only when each element is a pair starting with
// a string; one malformed entry would turn the whole record into an array. The ordered type keeps
// the entries as written.
ojson SchoolKindAbout(const char *book) {
  return {{"常规节连模式", "11"},
          {"班维权重", 1.0},
          {"师维权重", 1.0},
          {"资维权重", 0.5},
          {"补课折算系数", 1.0},
          {"补课折算计入班级课量", true},
          {"补课折算计入教师课量", true},
          {"早课折算系数", 0.5},
          {"早课折算计入班级课量", true},
          {"早课折算计入教师课量", true},
          {"晚课折算系数", 0.5},
          {"晚课折算计入班级课量", true},
          {"晚课折算计入教师课量", true},
          {"UcBook", book}};
}

// Raises when the resource cannot be opened, and the parser throws on malformed JSON, so no
// partial knowledge base is returned.
ojson LoadUcBooks() {
  QFile f(u":/service/uc_books.json"_s);
  if (!f.open(QIODevice::ReadOnly)) ZoRaise(u"ShippedUcBooks"_s);
  return ojson::parse(f.readAll().toStdString());
}

}  // namespace
}  // namespace client_answers

ojson ServiceBrandInfo(const QString &brandName) {
  return {{"NameCH", U8(brandName.isEmpty() ? u"本地排课服务"_s : brandName)},
          {"NameEN", "Local"},
          {"PageHome", ""},
          {"PageWelcome", ""},
          {"PageHelp", ""},
          {"PageFenban", ""},
          {"Producer", "本地服务"},
          {"ServiceCall", ""},
          {"ServiceQQ1", ""},
          {"ServiceQQ2", ""},
          {"YunpianEnabled", true}};
}

ojson ClientConfiguration(const QString &brandName, const QByteArray &welcomePage, const QString &welcomeUrl) {
  TFileInfo info;
  TryGetFileInfo(u"/proc/self/exe"_s, info);  // the running program's own version record
  // The digest is 32 upper-case hex digits over the exact bytes of the page, so changing even one
  // byte gives clients a different value.
  const QByteArray digest = QCryptographicHash::hash(welcomePage, QCryptographicHash::Md5).toHex().toUpper();
  return {{"ClientExeLegalVersion", U8(info.FileVersion)},
          {"ClientExeDownloadURL", ""},
          {"ClientWelcomeLegalVersion", digest.toStdString()},
          {"ClientWelcomeDownloadURL", U8(welcomeUrl)},
          {"BrandInfo", ServiceBrandInfo(brandName)}};
}

// Loaded on the first call; the language makes that safe when several threads arrive together. If
// loading throws, nothing is stored and the next call tries again.
const ojson &ShippedUcBooks() {
  static const ojson books = client_answers::LoadUcBooks();
  return books;
}

ojson LoginAnswer(const TAccountRow &a, const QString &brandName, const QString &sessionToken) {
  ojson kinds = ojson::object();
  // Covers the enum values 0 to 4, keyed by name and all with the same settings; a kind added
  // after 4 needs this bound raised.
  for (int k = 0; k <= 4; ++k)
    kinds[U8(TSchoolKindHelper::ToName(static_cast<TSchoolKind>(k)))] = client_answers::SchoolKindAbout("标准");
  ojson user = {{"UserCode", U8(a.Code)},
                {"PW", U8(sessionToken)},
                {"UserKind", U8(a.UserKind)},
                {"Region", U8(a.Region)},
                {"School", U8(a.School)},
                {"BrandInfo", ServiceBrandInfo(brandName)},
                {"NewInstStoraged", true},
                {"ImmedAutoZoAfterNewTask", false},
                {"ForceSubmitMP", a.ForceSubmitMP},
                {"ForceChangePW", a.MustChangePW},
                {"自动加载最近任务", a.AutoLoadLatest},
                {"存储位置", U8(a.Storage)},
                {"默认存储位置", U8(a.DefaultStorage)},
                {"任务存档容量", a.Capacity},
                {"任务存档存满处理方式", a.FullPolicy},
                {"输出班级总表含教师", true},
                {"输出班级分表含教师", true},
                {"未启用规则监察显示", 0},
                {"EXP班表总详", "科/师"},
                {"EXP班表分详", "科/师"},
                {"EXP师表总详", "科/班"},
                {"EXP师表分详", "科/班"},
                {"SchoolKindAbouts", kinds}};
  return {{"ClientUser", user}, {"UcBooks", ShippedUcBooks()}};
}
