#pragma once
// Reading and writing the members the three distribution items share ("Bans",
// "Teachers", "CourseLtd", "Courses", "Q", "TimapDH", "RG"). Every reader refuses a
// member of the wrong JSON type with "<routine>: "<section>.<key>" …", and a value it
// cannot read with "\"<key>\" = \"<value>\": <fault>".
#include <QString>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/day_period.h"
#include "common/enums.h"
#include "common/rule_gate.h"
#include "common/zo_fault.h"

class TBan;
class TCourse;
class TRule;
class TTeacher;

namespace distdoc {

// The array of a section: null gives nothing to read; anything but an array is refused.
bool CheckArray(const nlohmann::ordered_json &joArray, const QString &section,
                const QString &routine);
// Names joined by ","; each name is looked up ("TBan.GetItem" / "TTeacher.GetItem" /
// "TCourse.GetItem" for one that is not found).
std::vector<TBan *> ReadBans(const nlohmann::ordered_json &jo, const QString &routine,
                             const QString &where);
std::vector<TTeacher *> ReadTeachers(const nlohmann::ordered_json &jo, const QString &routine,
                                     const QString &where);
std::vector<TCourse *> ReadCourses(const nlohmann::ordered_json &jo, const QString &routine,
                                   const QString &where);
// One character 正, 补, 早 or 晚; another text raises "QTypeHelper.CHCHARTo". A missing or
// empty "Q" is refused: the writers always write it.
QType ReadQ(const nlohmann::ordered_json &jo, const QString &routine, const QString &where);
// The map text of the key sized by the current calendar; another day count raises
// "TTimapDH.FNSTo".
TTimapDH ReadTimapDH(const QString &key, const QString &fns);
TRuleGate ReadRG(const nlohmann::ordered_json &jo, const TRule &Rule, const QString &routine,
                 const QString &where);

// Names joined by ","; a name the notation cannot hold raises routine.
QString JoinBanNames(const std::vector<TBan *> &items, const QString &routine);
QString JoinTeacherNames(const std::vector<TTeacher *> &items, const QString &routine);
QString JoinCourseNames(const std::vector<TCourse *> &items, const QString &routine);

// A seed's entities or subjects: nil or repeated ones raise routine.
template <class T>
void RequireDistinct(const std::vector<T *> &items, const QString &routine) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == nullptr) ZoRaise(routine);
    for (size_t j = 0; j < i; ++j)
      if (items[j] == items[i]) ZoRaise(routine);
  }
}

}  // namespace distdoc
