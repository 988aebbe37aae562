#include "service/soap_envelope_scan.h"

#include <algorithm>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace soap_envelope_scan {
namespace {

constexpr size_t KNone = std::string_view::npos;
constexpr std::string_view KUtf8Bom = "\xEF\xBB\xBF";

// Texts may hold line ends and tabs (a message of several lines); no other control.
bool IsForbiddenControl(char32_t c) { return c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D; }

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Where a construct ends: past its terminator, or at the end of an unterminated one,
// which the parser then refuses.
size_t EndAfter(size_t found, size_t terminatorSize, size_t size) {
  return found == KNone ? size : std::min(found + terminatorSize, size);
}

class TEnvelopeScanner {
public:
  TEnvelopeScanner(const QByteArray &xml, const TEnvelopeLimits &limits)
      : S(xml.constData(), static_cast<size_t>(xml.size())), L(limits) {}

  bool Run() {
    if (static_cast<qsizetype>(S.size()) > L.Bytes)
      return Fail(u"SOAP 信封过大（%1 字节，上限 %2 字节），已被拒绝；任务数据应作为附件发送。"_s.arg(S.size()).arg(L.Bytes));
    if (!Utf8()) return false;
    size_t i = 0;
    while (i < S.size()) {
      const size_t lt = S.find('<', i);
      if (!Text(i, lt == KNone ? S.size() : lt)) return false;
      if (lt == KNone) break;
      const std::string_view rest = S.substr(lt);
      bool ok = true;
      if (rest.starts_with("<!--")) ok = Skip(i, lt + 4, "-->");
      else if (rest.starts_with("<![CDATA[")) ok = Skip(i, lt + 9, "]]>");
      else if (rest.starts_with("<!")) return Fail(u"SOAP 消息不得含有文档类型声明（位置 %1），已被拒绝。"_s.arg(lt));
      else if (rest.starts_with("<?")) ok = Skip(i, lt + 2, "?>", !IsDeclaration(lt));
      else if (rest.starts_with("</")) ok = EndTag(i, lt);
      else ok = StartTag(i, lt);
      if (!ok) return false;
    }
    return true;
  }

  QString Error;

private:
  std::string_view S;
  const TEnvelopeLimits &L;
  int Elements = 0;
  int Attributes = 0;
  std::vector<std::string_view> Open;  // names of the elements open at the scan's place

  bool Fail(const QString &message) {
    Error = message;
    return false;
  }

  // The parser reads the envelope as UTF-8: one in UTF-16 or UTF-32 (a byte-order mark,
  // or zero bytes in its first character) would be refused for those zero bytes, which
  // tells the sender nothing.
  bool Utf8() {
    const std::string_view head = S.substr(0, 4);
    if (!head.starts_with("\xFE\xFF") && !head.starts_with("\xFF\xFE") && head.find('\0') == KNone) return true;
    return Fail(u"SOAP 消息不是 UTF-8 编码（看来是 UTF-16 或 UTF-32），已被拒绝，请改用 UTF-8 编码发送。"_s);
  }

  // The XML declaration, first in the envelope (after a byte-order mark), makes no node.
  bool IsDeclaration(size_t lt) const {
    return lt == (S.starts_with(KUtf8Bom) ? KUtf8Bom.size() : 0) && S.substr(lt).starts_with("<?xml") &&
           lt + 5 < S.size() && IsXmlSpace(S[lt + 5]);
  }

  bool Count() {
    if (++Elements <= L.Elements) return true;
    return Fail(u"SOAP 消息的元素过多（上限 %1 个），已被拒绝。"_s.arg(L.Elements));
  }

  // "元素“x”的内容" for the innermost open element, for messages.
  QString Place() const {
    if (Open.empty()) return {};
    std::string_view name = Open.back();
    if (const size_t colon = name.rfind(':'); colon != KNone) name.remove_prefix(colon + 1);
    const QString local = QString::fromUtf8(name.data(), static_cast<qsizetype>(std::min<size_t>(name.size(), 80)));
    return u"中元素“%1”的内容"_s.arg(local.left(40));
  }

  // Markup, where no reference is decoded: raw controls only.
  bool Raw(size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const auto b = static_cast<unsigned char>(S[k]);
      if (IsForbiddenControl(b))
        return Fail(u"SOAP 消息%1含有控制字符 U+%2（位置 %3），已被拒绝，请去掉该字符后重新发送。"_s.arg(Place())
                        .arg(QString::number(b, 16).toUpper().rightJustified(4, u'0'))
                        .arg(k));
    }
    return true;
  }

  // A text or an attribute value, where the parser decodes "&#n;" and "&#xh;": a
  // reference it would decode to a control (or, past the last character, wrap around to
  // one) is refused like the raw character.
  bool Text(size_t from, size_t to) {
    if (!Raw(from, to)) return false;
    const std::string_view text = S.substr(from, to - from);
    for (size_t at = text.find("&#"); at != KNone && from + at + 2 < to; at = text.find("&#", at + 2)) {
      const size_t k = from + at;
      size_t p = k + 2;
      int base = 10;
      if (S[p] == 'x' || S[p] == 'X') {
        base = 16;
        ++p;
      }
      char32_t value = 0;
      bool digits = false;
      for (int d; p < to && (d = DigitValue(S[p], base)) >= 0; ++p) {
        value = std::min<char32_t>(value * base + d, 0x110000);
        digits = true;
      }
      if (!digits || p >= to || S[p] != ';' || (!IsForbiddenControl(value) && value <= 0x10FFFF)) continue;
      const QString ref = QString::fromLatin1(S.data() + k, static_cast<qsizetype>(std::min<size_t>(p + 1 - k, 20)));
      return Fail(u"SOAP 消息%1含有字符引用“%2”，它代表控制字符或不存在的字符（位置 %3），已被拒绝，请去掉后重新发送。"_s
                      .arg(Place(), ref)
                      .arg(k));
    }
    return true;
  }

  // A comment, CDATA section or processing instruction: no element, but the parser may
  // keep it or the texts it splits.
  bool Skip(size_t &i, size_t from, std::string_view terminator, bool counts = true) {
    if (counts && !Count()) return false;
    const size_t end = EndAfter(S.find(terminator, from), terminator.size(), S.size());
    if (!Raw(from, end)) return false;
    i = end;
    return true;
  }

  bool EndTag(size_t &i, size_t lt) {
    const size_t end = EndAfter(S.find('>', lt + 2), 1, S.size());
    if (!Raw(lt + 2, end)) return false;
    if (!Open.empty()) Open.pop_back();
    i = end;
    return true;
  }

  bool StartTag(size_t &i, size_t lt) {
    if (!Count()) return false;
    size_t j = lt + 1;
    while (j < S.size() && !IsXmlSpace(S[j]) && S[j] != '/' && S[j] != '>') ++j;
    Open.push_back(S.substr(lt + 1, j - lt - 1));
    if (static_cast<int>(Open.size()) > L.Depth)
      return Fail(u"SOAP 消息的元素嵌套过深（上限 %1 层），已被拒绝。"_s.arg(L.Depth));
    if (!Raw(lt + 1, j)) return false;
    while (j < S.size()) {
      const char c = S[j];
      if (c == '"' || c == '\'') {
        const size_t close = S.find(c, j + 1);
        const size_t valueEnd = close == KNone ? S.size() : close;
        if (!Text(j + 1, valueEnd)) return false;
        j = valueEnd + 1;
        continue;
      }
      if (c == '>') {
        if (S[j - 1] == '/') Open.pop_back();
        i = j + 1;
        return true;
      }
      if (c == '=' && ++Attributes > L.Attributes)
        return Fail(u"SOAP 消息的属性过多（上限 %1 个），已被拒绝。"_s.arg(L.Attributes));
      if (!Raw(j, j + 1)) return false;
      ++j;
    }
    i = S.size();
    return true;
  }
};

}  // namespace
}  // namespace soap_envelope_scan

bool ScanSoapEnvelope(const QByteArray &xml, const TEnvelopeLimits &limits, QString &error) {
  soap_envelope_scan::TEnvelopeScanner scanner(xml, limits);
  if (scanner.Run()) return true;
  error = scanner.Error;
  return false;
}
