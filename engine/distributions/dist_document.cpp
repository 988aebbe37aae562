/*
 * Turns members of a distribution item into model objects and values, and lists of objects back
 * into joined names. Reading goes in two stages: TJosnRead::Text fetches the member and checks its
 * type, then TJosnRead::Value runs the converter, so that a fault in it is reported with the key
 * and the text. The routine and where arguments serve just to word the refusals.
 */
#include "engine/distributions/dist_document.h"

#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "engine/grids/grid_shape.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/task_document.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace distdoc {

bool CheckArray(const ojson &joArray, const QString &section, const QString &routine) {
  // Tested before is_array, because a null section means nothing to read and must not be refused.
  if (joArray.is_null()) return false;
  if (!joArray.is_array()) TJosnRead::Refuse(routine, section, u"不是数组"_s);
  return true;
}

// The member's text (type-checked under where) through convert, refused as a value.
template <class F>
auto TextOf(const ojson &jo, const QString &key, const QString &routine, const QString &where, F convert) {
  // Fetched outside the lambda: a wrong JSON type is refused under where, while a fault of convert
  // is reported as a bad value.
  const QString text = TJosnRead::Text(jo, key, routine, where);
  return TJosnRead::Value(key, text, [&] { return convert(text); });
}

std::vector<TBan *> ReadBans(const ojson &jo, const QString &routine, const QString &where) {
  return TextOf(jo, u"Bans"_s, routine, where, [](const QString &t) { return TBan::ToItemArray(t, u','); });
}

std::vector<TTeacher *> ReadTeachers(const ojson &jo, const QString &routine, const QString &where) {
  return TextOf(jo, u"Teachers"_s, routine, where, [](const QString &t) { return TTeacher::ToItemArray(t, u','); });
}

std::vector<TCourse *> ReadCourses(const ojson &jo, const QString &routine, const QString &where) {
  return TextOf(jo, u"Courses"_s, routine, where, [](const QString &t) { return TCourse::ToItemArray(t); });
}

QType ReadQ(const ojson &jo, const QString &routine, const QString &where) {
  const QString q = TJosnRead::Text(jo, u"Q"_s, routine, where);
  // Refused here so that the message says the member is missing, instead of LessonKind faulting on
  // an empty text.
  if (q.isEmpty()) TJosnRead::Refuse(routine, where + u"Q"_s, u"缺失"_s);
  return TJosnRead::Value(u"Q"_s, q, [&] { return TJosnRead::LessonKind(q); });
}

// Takes text already fetched by the caller, and the key as an argument, so one reader serves map
// members of different names.
TTimapDH ReadTimapDH(const QString &key, const QString &fns) {
  return TJosnRead::Value(key, fns, [&] { return TTimapDH::FNSTo(fns); });
}

TRuleGate ReadRG(const ojson &jo, const TRule &Rule, const QString &routine, const QString &where) {
  return TextOf(jo, u"RG"_s, routine, where, [&](const QString &t) { return TRuleGate::FNSTo(Rule, t); });
}

namespace {
template <class T>
QString Join(const std::vector<T *> &items, const QString &routine) {
  QStringList names;
  for (const T *p : items) {
    // Checked before joining, so a bad name raises and no partial text is returned. An empty list
    // gives an empty text.
    RequireFNSName(p->Name(), routine);
    names.append(p->Name());
  }
  return names.join(u',');
}
}  // namespace

QString JoinBanNames(const std::vector<TBan *> &items, const QString &routine) {
  return Join(items, routine);
}
QString JoinTeacherNames(const std::vector<TTeacher *> &items, const QString &routine) {
  return Join(items, routine);
}
QString JoinCourseNames(const std::vector<TCourse *> &items, const QString &routine) {
  return Join(items, routine);
}

}  // namespace distdoc
