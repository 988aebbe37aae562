#pragma once
// The task's highlight index (which subjects, classes, teachers and venues the user has
// marked, with their colours) and its remarks. The highlight text lives outside the
// task document (each entity writes its own colour there); the workspace keeps it for
// undo. The remarks travel in the document under "Remarks".
#include <QString>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/entity.h"

class TCourse;
class TBan;
class TTeacher;
class TRes;

class THighLightedColors {
public:
  // Invariant: an entity is here exactly while its own colour is not 0, with that
  // colour. The entities' HLCInstall/HLCSet/HLCClear keep it.
  TObjMap<TCourse, TColor> MarkedCourses;
  TObjMap<TBan, TColor> MarkedBans;
  TObjMap<TTeacher, TColor> MarkedTeachers;
  TObjMap<TRes, TColor> MarkedReses;

  // Clears every mark through the entities' HLCClear, subjects first.
  void Clear();
  void Clear_MarkedCourses();
  void Clear_MarkedBans();
  void Clear_MarkedTeachers();
  void Clear_MarkedReses();

  // {"MarkedCourses", "MarkedBans", "MarkedTeachers", "MarkedReses"}: arrays of
  // {"Item": name, "Color": integer} in the order the marks were made.
  nlohmann::ordered_json WriteToJosn() const;
  QString WriteToJostring() const;
  // Installs the colours listed in jo. Each array is required; an unknown name raises
  // its kind's GetItem fault, a malformed element "THighLightedColors.ReadFromJosn".
  void ReadFromJosn(const nlohmann::ordered_json &jo);
  void ReadFromJostring(const QString &jos);
  // Undo and redo: replaces every mark by those of the text. The text is parsed and
  // every name resolved before any mark changes, so a bad text leaves the marks as
  // they were (and raises).
  void RestoreFromJostring(const QString &jos);

  void WriteToJosn_MarkedCourses(nlohmann::ordered_json &ja) const;
  void WriteToJosn_MarkedBans(nlohmann::ordered_json &ja) const;
  void WriteToJosn_MarkedTeachers(nlohmann::ordered_json &ja) const;
  void WriteToJosn_MarkedReses(nlohmann::ordered_json &ja) const;
  void ReadFromJosn_MarkedCourses(const nlohmann::ordered_json &ja);
  void ReadFromJosn_MarkedBans(const nlohmann::ordered_json &ja);
  void ReadFromJosn_MarkedTeachers(const nlohmann::ordered_json &ja);
  void ReadFromJosn_MarkedReses(const nlohmann::ordered_json &ja);
};

// The task's remarks: ID -> content, enumerated in the order they were added.
class TRemarks {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  bool ContainsKey(const QString &id) const;
  // A present ID raises "TRemarks.Add".
  void Add(const QString &id, const QString &content);
  bool TryGetValue(const QString &id, QString &content) const;
  void Clear() { FItems.clear(); }
  const std::vector<std::pair<QString, QString>> &Items() const { return FItems; }

  // An array with one {"ID", "Content"} per entry.
  nlohmann::ordered_json WriteToJosn() const;
  // Adds each element's "ID" -> "Content" (a missing member reads as the empty text).
  // A non-array, a non-object element or an ID already present raises
  // "TRemarks.ReadFromJosn"; the map is then unchanged.
  void ReadFromJosn(const nlohmann::ordered_json &jo);
  void ReadFromJostring(const QString &jos);
  // Undo and redo: empties the map and reads the text; a bad text leaves the map as it
  // was (and raises).
  void RestoreFromJostring(const QString &jos);

private:
  std::vector<std::pair<QString, QString>> FItems;
};

// Highlight bookkeeping shared by the four marked kinds; routine names the fault.
template <class E>
void HLCInstallOn(E *e, TColor &field, TObjMap<E, TColor> &map, TColor cl, const QString &routine) {
  if (field != 0) ZoRaise(routine);
  field = cl;
  if (cl != 0) map.AddOrSetValue(e, cl);
}
template <class E>
void HLCSetOn(E *e, TColor &field, TObjMap<E, TColor> &map, TColor cl, const QString &routine) {
  if (cl == 0) ZoRaise(routine);
  field = cl;
  map.AddOrSetValue(e, cl);
}
template <class E>
void HLCClearOn(E *e, TColor &field, TObjMap<E, TColor> &map, const QString &routine) {
  if (field == 0) ZoRaise(routine);
  map.Remove(e);
  field = 0;
}
