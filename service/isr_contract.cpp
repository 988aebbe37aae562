/*
 * Builds the table of SOAP operations once, on first use, and answers lookups by name from it. A
 * request's operation name leads through FindIsrOperation to an entry, whose parameters say what
 * to read and write. The decoded values then sit in a TSoapValues, whose typed readers share one
 * lookup that falls back to a default rather than failing. The only shared state is the table,
 * which is constant once built, so pointers into it stay valid until the program exits.
 */
#include "service/isr_contract.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace isr_contract {
namespace {

using D = TSoapDir;
using T = TSoapType;

// An operation without a result. Its Return is mere filler and means nothing while HasReturn is
// false; the local service reports a failure of such a call as a SOAP fault.
TSoapOperation Op(const QString &name, std::vector<TSoapParam> params) {
  return TSoapOperation{name, std::move(params), false, T::Bool};
}
TSoapOperation Fn(const QString &name, std::vector<TSoapParam> params, TSoapType ret = T::Bool) {
  return TSoapOperation{name, std::move(params), true, ret};
}

// The credentials every task and account call passes first.
const TSoapParam KUser{"UserCode", T::Text, D::In};
// Holds either the account's password or the session token a login handed out; the local service
// tries it as a token first.
const TSoapParam KPW{"PW", T::Text, D::In};
// Plays no part in proving the caller: the local service identifies by UserCode and PW, and logs
// this text as the client's location in LeaveWord and ExecInst.
const TSoapParam KCIPC{"CIPC", T::Text, D::In};

// An operation added here also needs an entry under the same name in TImpl::Handlers(), since
// HandleSoap looks it up with at(), which throws for a missing key.
std::vector<TSoapOperation> BuildOperations() {
  return {
      Fn(u"TryQueryFirst"_s, {{"BrandName", T::Text, D::In}, {"Attachment", T::Attachment, D::Var}}),
      Fn(u"QueryClientIPCity"_s, {}, T::Text),
      Fn(u"TrySendDuanxin_VerificationCode"_s,
         {{"BrandName", T::Text, D::In}, {"MP", T::Text, D::In}, {"Purpose", T::Text, D::In},
          {"Note", T::Text, D::In}}),
      Fn(u"RetrieveUCPW"_s,
         {{"BrandName", T::Text, D::In}, {"MP", T::Text, D::In}, {"VC", T::Text, D::In},
          {"UserCode", T::Text, D::Var}, {"Kind", T::Int, D::Var}}),
      Fn(u"SubmitMP"_s, {{"VerifyText", T::Text, D::In}}),
      Fn(u"Login2022帐号"_s,
         {{"BrandName", T::Text, D::In}, {"UserCode", T::Text, D::In}, {"PW", T::Text, D::In},
          {"CIPC", T::Text, D::In}, {"Reserved1", T::Text, D::In}, {"Reserved2", T::Text, D::In},
          {"Answer", T::Text, D::Var}, {"Attachment", T::Attachment, D::Var}}),
      Fn(u"Login2022手机"_s,
         {{"BrandName", T::Text, D::In}, {"MP", T::Text, D::In}, {"VC", T::Text, D::In},
          {"CIPC", T::Text, D::In}, {"Reserved1", T::Text, D::In}, {"Reserved2", T::Text, D::In},
          {"Kind", T::Int, D::Var}, {"Kind2", T::Int, D::Var}, {"Attachment", T::Attachment, D::Var}}),
      Op(u"Logout"_s, {KUser, KPW, KCIPC}),
      Op(u"ChangePassword"_s, {KUser, KPW, KCIPC, {"NewPW", T::Text, D::In}}),
      Op(u"LeaveWord"_s, {KUser, KPW, KCIPC, {"Message", T::Text, D::In}}),
      Op(u"LLIALSwitch"_s, {KUser, KPW, KCIPC}),
      Op(u"任务存档存满处理方式Set"_s, {KUser, KPW, KCIPC, {"Mode", T::Int, D::In}}),
      Fn(u"QueryInstInfos"_s, {KUser, KPW, KCIPC}, T::InstInfoArray),
      Fn(u"NewInst"_s,
         {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}, {"Living", T::Bool, D::In},
          {"Purpose", T::Text, D::In}, {"Attachment", T::Attachment, D::In}, {"Answer", T::Text, D::Var}}),
      Fn(u"NewInstNoStoraged"_s,
         {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}, {"Names", T::TextArray, D::In},
          {"NewName", T::Text, D::Var}}),
      Fn(u"LoadInst"_s,
         {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}, {"Purpose", T::Text, D::In},
          {"Attachment", T::Attachment, D::Out}}),
      Fn(u"LoadInstLatest"_s,
         {KUser, KPW, KCIPC, {"Purpose", T::Text, D::In}, {"CTID", T::Text, D::Var},
          {"InstName", T::Text, D::Var}, {"Living", T::Bool, D::Var}, {"Attachment", T::Attachment, D::Out}}),
      Fn(u"SaveInst"_s,
         {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}, {"Attachment", T::Attachment, D::In},
          {"Answer", T::Text, D::Var}}),
      Fn(u"MakeInstLiving"_s, {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}, {"Answer", T::Text, D::Var}}),
      Fn(u"CopyInst"_s,
         {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}, {"NewName", T::Text, D::In},
          {"Answer", T::Text, D::Var}}),
      Op(u"DeleteInst"_s, {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}}),
      Op(u"ExecInst"_s, {KUser, KPW, KCIPC, {"InstName", T::Text, D::In}, {"Note", T::Text, D::In}}),
  };
}

template <class V>
V Get(const std::map<QString, TSoapValue> &values, const QString &name) {
  auto it = values.find(name);
  if (it == values.end()) return V{};
  // The stored alternative must be exactly V, with no conversion: an int 1 read through Bool gives
  // false, just as a missing name does. Has tells a missing value from a default one.
  if (const V *v = std::get_if<V>(&it->second)) return *v;
  return V{};
}

}  // namespace
}  // namespace isr_contract

const std::vector<TSoapOperation> &IsrOperations() {
  static const std::vector<TSoapOperation> ops = isr_contract::BuildOperations();
  return ops;
}

// The match is exact and case-sensitive. The pointer refers into the static table, so the caller
// must not free it.
const TSoapOperation *FindIsrOperation(const QString &name) {
  for (const TSoapOperation &op : IsrOperations())
    if (op.Name == name) return &op;
  return nullptr;
}

QByteArray IsrSoapAction(const QString &operation) {
  // Only the name is encoded, so the prefix keeps its ':' and '#'. Login2022手机 gives
  // urn:srIntf-ISr#Login2022%E6%89%8B%E6%9C%BA, which ActionNames decodes before comparing.
  return QString::fromUtf16(isr::KActionPrefix).toUtf8() + QUrl::toPercentEncoding(operation);
}

QString TSoapValues::Text(const QString &name) const { return isr_contract::Get<QString>(Values, name); }
int TSoapValues::Int(const QString &name) const { return isr_contract::Get<int>(Values, name); }
bool TSoapValues::Bool(const QString &name) const { return isr_contract::Get<bool>(Values, name); }
QByteArray TSoapValues::Attachment(const QString &name) const {
  return isr_contract::Get<TSoapAttachment>(Values, name).Data;
}
QStringList TSoapValues::Texts(const QString &name) const { return isr_contract::Get<QStringList>(Values, name); }
std::vector<TInstInfo> TSoapValues::InstInfos(const QString &name) const {
  return isr_contract::Get<std::vector<TInstInfo>>(Values, name);
}

// Each case must yield the alternative that the matching TSoapValues reader asks for, or that
// reader would take the value for one of another type.
TSoapValue DefaultSoapValue(TSoapType type) {
  switch (type) {
    case TSoapType::Text: return QString();
    case TSoapType::Int: return 0;
    case TSoapType::Bool: return false;
    case TSoapType::Attachment: return TSoapAttachment{};
    case TSoapType::TextArray: return QStringList();
    case TSoapType::InstInfoArray: return std::vector<TInstInfo>();
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return QString();
}
