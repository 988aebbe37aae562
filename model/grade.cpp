/*
 * Creates, finds and removes the grades and campuses of the open task. A constructor enters the
 * object in both an ordered list and a name map, and the destructor takes it out of both, so the
 * two must change together. Names from the wizard and from the document pass through CheckedNames
 * as a whole list before the first object is made, so a refused list adds nothing. List order is
 * the order in which the names are written out and read back.
 */
#include "model/grade.h"

#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "model/task_document.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

using TNameRule = TNameCheck (*)(const QString &);

// The two rules differ in the last argument alone: false lets a grade name begin with a digit,
// true forbids it for a campus.
TNameCheck GradeNameRule(const QString &name) { return CheckEntityName(name, 1, 20, false); }
TNameCheck XiaoNameRule(const QString &name) { return CheckEntityName(name, 1, 20, true); }

// Splits a names text at every ","; an empty text gives none. A name that breaks the
// kind's rule, or a repeated one, would make a fault halfway through: refuse the whole
// list first.
QStringList CheckedNames(const QStringList &names, TNameRule rule, const QString &routine) {
  // Each name is compared with those before it, so "A,B,A" is refused at the third. Only the list
  // itself is searched; a name the task already holds is caught by the constructor.
  for (qsizetype i = 0; i < names.size(); ++i) {
    CheckReadName(rule(names[i]), names[i], routine);
    for (qsizetype j = 0; j < i; ++j)
      if (names[j] == names[i]) RefuseReadNameTaken(routine, names[i]);
  }
  return names;
}

QStringList SplitNames(const QString &text, TNameRule rule, const QString &routine) {
  // Splitting an empty text would give one empty name, which the rule refuses, so a task without
  // grades or campuses could not be read.
  if (text.isEmpty()) return {};
  return CheckedNames(text.split(u','), rule, routine);
}

}  // namespace

// ---- TGrade ----

TGrade::TGrade(const QString &_name) {
  TInst &t = EntityTask(u"TGrade.Create"_s);
  if (t.FNames_Grade.contains(_name)) ZoRaise(u"TGrade.Create"_s);
  FName = _name;
  t.FGrades.push_back(this);
  t.FNames_Grade.insert(FName, this);
}

TGrade::~TGrade() {
  // With no task there are no lists left to leave.
  if (!GInst) return;
  auto it = GInst->FNames_Grade.find(FName);
  // The entry goes only if it points to this object, so another holder of the name keeps its own.
  if (it != GInst->FNames_Grade.end() && it.value() == this) GInst->FNames_Grade.erase(it);
  RemoveFromList(GInst->FGrades, this);
}

// On a miss aItem keeps its old value, so callers must go by the result.
bool TGrade::FindItem(const QString &vName, TGrade *&aItem) {
  const auto &names = EntityTask(u"TGrade.FindItem"_s).FNames_Grade;
  auto it = names.constFind(vName);
  if (it == names.constEnd()) return false;
  aItem = it.value();
  return true;
}

TGrade *TGrade::GetItem(const QString &vName, bool CINF) {
  TGrade *g = nullptr;
  if (FindItem(vName, g)) return g;
  if (!CINF) ZoRaise(u"TGrade.GetItem"_s);
  return new TGrade(vName);
}

QString TGrade::GetNamesString() {
  return EntityNameSS(EntityTask(u"TGrade.GetNamesString"_s).FGrades, u',');
}

void TGrade::CreateItemsNTK() {
  const QString routine = u"TGrade.CreateItemsNTK"_s;
  EntityTask(routine);
  for (const QString &n : CheckedNames(TNTKO::Current().Grades, &GradeNameRule, routine)) new TGrade(n);
}

void TGrade::CreateItemsFromText(const QString &text) {
  for (const QString &n : SplitNames(text, &GradeNameRule, u"TGrade.CreateItemsFromJosn"_s)) new TGrade(n);
}

void TGrade::CreateItemsFromJosn(const ordered_json &joInst) {
  CreateItemsFromText(TJosnRead::Text(joInst, u"Grades"_s, u"TGrade.CreateItemsFromJosn"_s));
}

bool TGrade::UISCheck_Name(const QString &RewritedUIS) { return GradeNameRule(RewritedUIS) == TNameCheck::Ok; }

int TGrade::Index() const { return GInst ? IndexInList(GInst->FGrades, this) : -1; }

// ---- TXiao ----

TXiao::TXiao(const QString &_name) {
  TInst &t = EntityTask(u"TXiao.Create"_s);
  if (t.FNames_Xiao.contains(_name)) ZoRaise(u"TXiao.Create"_s);
  FName = _name;
  t.FXiaos.push_back(this);
  t.FNames_Xiao.insert(FName, this);
}

TXiao::~TXiao() {
  if (!GInst) return;
  auto it = GInst->FNames_Xiao.find(FName);
  if (it != GInst->FNames_Xiao.end() && it.value() == this) GInst->FNames_Xiao.erase(it);
  RemoveFromList(GInst->FXiaos, this);
}

bool TXiao::FindItem(const QString &vName, TXiao *&aItem) {
  const auto &names = EntityTask(u"TXiao.FindItem"_s).FNames_Xiao;
  auto it = names.constFind(vName);
  if (it == names.constEnd()) return false;
  aItem = it.value();
  return true;
}

TXiao *TXiao::GetItem(const QString &vName, bool CINF) {
  TXiao *x = nullptr;
  if (FindItem(vName, x)) return x;
  if (!CINF) ZoRaise(u"TXiao.GetItem"_s);
  return new TXiao(vName);
}

// The separator must stay the one SplitNames cuts at, or the saved text would not read back as the
// same names.
QString TXiao::GetNamesString() { return EntityNameSS(EntityTask(u"TXiao.GetNamesString"_s).FXiaos, u','); }

void TXiao::CreateItemsNTK() {
  const QString routine = u"TXiao.CreateItemsNTK"_s;
  EntityTask(routine);
  for (const QString &n : CheckedNames(TNTKO::Current().Xiaos, &XiaoNameRule, routine)) new TXiao(n);
}

void TXiao::CreateItemsFromText(const QString &text) {
  for (const QString &n : SplitNames(text, &XiaoNameRule, u"TXiao.CreateItemsFromJosn"_s)) new TXiao(n);
}

void TXiao::CreateItemsFromJosn(const ordered_json &joInst) {
  CreateItemsFromText(TJosnRead::Text(joInst, u"Xiaos"_s, u"TXiao.CreateItemsFromJosn"_s));
}

bool TXiao::UISCheck_Name(const QString &RewritedUIS) { return XiaoNameRule(RewritedUIS) == TNameCheck::Ok; }

int TXiao::Index() const { return GInst ? IndexInList(GInst->FXiaos, this) : -1; }
