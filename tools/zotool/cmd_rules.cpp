// zotool rules list|keys: the rule catalogue in registration order; zotool rules eval:
// one rule's formula on given numbers (cmd_rules_eval.cpp).
//   list: one line per rule: index, name, title and, for a rule with parts, the part
//         names; the columns are separated by tabs, the parts of a column by " / ".
//   keys: the task document's settings key of every rule part.
#include <QString>
#include <QStringList>
#include <cstdio>

#include "common/rule_manager.h"
#include "tools/zotool/output_lines.h"

using namespace Qt::StringLiterals;

namespace {

QString ListLine(int index, const TRule &rule) {
  QStringList columns{QString::number(index + 1), rule.Name()};
  if (!rule.Parted()) {
    columns.append(rule.GetTitle(0));
  } else {
    QStringList titles, parts;
    for (int i = 0; i < rule.PartCount(); ++i) {
      titles.append(rule.GetTitle(i));
      parts.append(rule.IndexToPart(i));
    }
    columns.append(titles.join(u" / "_s));
    columns.append(parts.join(u" / "_s));
  }
  return columns.join(u'\t');
}

// "RU" + name, and "_" + part name for each part of a rule with parts.
QStringList SettingKeys(const TRule &rule) {
  const QString key = u"RU"_s + rule.Name();
  if (!rule.Parted()) return {key};
  QStringList keys;
  for (int i = 0; i < rule.PartCount(); ++i) keys.append(key + u'_' + rule.IndexToPart(i));
  return keys;
}

}  // namespace

int CmdRulesEval(const QStringList &args);

int CmdRules(const QStringList &args) {
  if (!args.isEmpty() && args.first() == u"eval"_s) return CmdRulesEval(args.mid(1));
  if (args.size() != 1 || (args.first() != u"list"_s && args.first() != u"keys"_s)) {
    std::fputs("usage: zotool rules list|keys\n       zotool rules eval NAME [options]\n", stderr);
    return 1;
  }
  const bool list = args.first() == u"list"_s;
  const int count = GRuleManager->Count();
  for (int i = 0; i < count; ++i) {
    const TRule &rule = *GRuleManager->GetItem(i);
    if (list) {
      ZoLine(ListLine(i, rule));
    } else {
      for (const QString &key : SettingKeys(rule)) ZoLine(key);
    }
  }
  ZoLine(u"rules="_s + QString::number(count));
  return 0;
}
