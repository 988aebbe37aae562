#include "common/json_text.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

bool FindJsonTooDeep(const QString &text, int maxDepth, qsizetype &line, qsizetype &column) {
  int depth = 0;
  bool inString = false;
  qsizetype lineNo = 1, lineStart = 0;
  const qsizetype n = text.size();
  const QChar *s = text.constData();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if (inString) {
      if (c == u'\\') ++i;  // the escaped character never ends the string
      else if (c == u'"') inString = false;
      continue;
    }
    switch (c) {
      case u'"': inString = true; break;
      case u'\n': ++lineNo, lineStart = i + 1; break;
      case u'[':
      case u'{':
        if (++depth > maxDepth) {
          line = lineNo;
          column = i - lineStart + 1;
          return true;
        }
        break;
      case u']':
      case u'}':
        // An unbalanced close is the parser's to report.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return false;
}

bool ParseJsonText(const QString &text, nlohmann::ordered_json &jo, QString &error) {
  qsizetype line = 0, column = 0;
  if (FindJsonTooDeep(text, KMaxJsonDepth, line, column)) {
    error = u"JSON 文本嵌套超过 %1 层（第 %2 行第 %3 列），不是本程序的数据。"_s
                .arg(KMaxJsonDepth).arg(line).arg(column);
    return false;
  }
  try {
    jo = nlohmann::ordered_json::parse(text.toStdString());
    return true;
  } catch (const nlohmann::json::exception &e) {
    // parse_error for the syntax, out_of_range for a number beyond double ("1e999").
    error = u"JSON 文本无法解析：%1"_s.arg(QString::fromUtf8(e.what()));
    return false;
  }
}
