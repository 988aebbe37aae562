#pragma once
// The task document: the one persisted form of a task, a JSON object written by
// TInst::SaveToJosn and read by TInst::LoadFromJosn (declared with the task in inst.h,
// defined in task_document.cpp), and the texts the undo history keeps apart from it
// (locking info, patterns with pieces). The instance writes its own settings, the
// calendar and the rule settings; the entity and engine sections go through the hooks of
// model/document_sections.h.
//
// The document is outside input (local files, archives, the service): every value is
// type-checked, the required keys and the sections nobody can read yet are checked
// before anything is built, and a refused document raises EZoFault with a message that
// says where: the key ("TInst.LoadFromJosn: …"), or the section's item and the key and
// value that were refused, followed by the named fault of the reader that refused them
// and, where the name alone would not tell a user, the reason
// ("\"SchoolKind\" = \"大学\": TSchoolKindHelper.NameTo: 应为学校类型…",
// "\"Elems\" 第 3 项“语文 高一1班”: \"Teachers\" = \"王五\": TTeacher.GetItem").
#include <QString>
#include <functional>
#include <string_view>
#include <nlohmann/json_fwd.hpp>

#include "common/enums.h"
#include "common/zo_fault.h"

// Parses the UTF-8 text of a task document from outside: its nesting is checked first
// (KMaxJsonDepth), and what a task can never hold stops the parse where the parser meets
// it, before the rest of the document is built: a section with more items than a task
// holds (campuses, grades, subjects, teachers, classes, their groups, venues, plan
// items: KMaxEntityCount each), and a name in those sections longer than any entity
// takes (KMaxEntityNameChars). False with a message.
bool ParseTaskDocumentUtf8(std::string_view text, nlohmann::ordered_json &jo, QString &error);

// Raises "<routine>: 记录的<what>载入后不能原样复现（<where>）" when back, what was built from
// read and written again, differs from read; where names the first key or item that
// differs.
void RefuseUnlessReadBack(const nlohmann::ordered_json &read, const nlohmann::ordered_json &back,
                          const QString &routine, const QString &what);

// Whether the reader reads "Cmxs" (the shell's hidden switch "TCMX加载 " sets it); on by
// default. A process-wide model setting, so no widget decides what a load keeps.
bool DocumentLoadsCmxs();
void SetDocumentLoadsCmxs(bool on);

// Typed reads of an object's members for the readers of documents. A missing member
// gives the default; a member of another JSON type raises "<routine>: "<where><key>" …".
struct TJosnRead {
  [[noreturn]] static void Refuse(const QString &routine, const QString &key, const QString &what);
  // The member, or nil when jo is an object without it; raises when jo is no object.
  static const nlohmann::ordered_json *Member(const nlohmann::ordered_json &jo, const QString &key,
                                              const QString &routine);
  static QString Text(const nlohmann::ordered_json &jo, const QString &key,
                      const QString &routine, const QString &where = QString());
  static bool Bool(const nlohmann::ordered_json &jo, const QString &key, bool def,
                   const QString &routine, const QString &where = QString());
  // A lesson kind's character ("正", "补", "早" or "晚"); any other text raises
  // "QTypeHelper.CHCHARTo" with the kinds it may be.
  static QType LessonKind(const QString &text);
  // A number that fits a Single (finite).
  static float Single(const nlohmann::ordered_json &jo, const QString &key, float def,
                      const QString &routine, const QString &where = QString());

  // Where a refusal happened, so that a user can find it in a large document: every
  // refusal of a section's item names the section, the item's position (1-based) and
  // its name, and a refused value names its key and the value.
  //
  // A value as refusals quote it: its JSON text, cut as EchoValue cuts (common/error2.h).
  static QString Quote(const nlohmann::ordered_json &v);
  static QString Quote(const QString &text);
  // The item's name, or for items without one the first two short texts it holds.
  static QString ItemLabel(const nlohmann::ordered_json &jo);
  // Runs read on each item of a section's array in order; an EZoFault it raises is
  // raised again as "\"<section>\" 第 <n> 项“<label>”: <its message>".
  static void ForEachItem(const nlohmann::ordered_json &ja, const QString &section,
                          const std::function<void(const nlohmann::ordered_json &)> &read);
  // Runs convert on a member's text; an EZoFault it raises is raised again as
  // "\"<key>\" = \"<value>\": <its message>".
  template <class F>
  static auto Value(const QString &key, const QString &value, F &&convert) -> decltype(convert()) {
    try {
      return convert();
    } catch (const EZoFault &e) {
      RefuseValue(key, value, e.message());
    }
  }
  // The member's text (empty when missing) run through convert(text), refused as Value.
  template <class F>
  static auto TextTo(const nlohmann::ordered_json &jo, const QString &key, const QString &routine, F &&convert) {
    const QString text = Text(jo, key, routine);
    return Value(key, text, [&] { return convert(text); });
  }
  // A time grid's text (FNS) read into grid; an empty or missing text leaves it as it is.
  template <class Grid>
  static void GridText(const nlohmann::ordered_json &jo, const QString &key, const QString &routine,
                       const QString &where, Grid &grid) {
    const QString fns = Text(jo, key, routine, where);
    if (!fns.isEmpty()) Value(key, fns, [&] { grid.ReadFromFNS(fns); });
  }
  [[noreturn]] static void RefuseValue(const QString &key, const QString &value, const QString &what);
};
