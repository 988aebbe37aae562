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
// names the key ("TInst.LoadFromJosn: …"), or the named fault of the reader that refused
// the value ("TSchoolKindHelper.NameTo", "TT常规节连模式Helper.IDTo", …).
#include <QString>
#include <nlohmann/json_fwd.hpp>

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
  // A number that fits a Single (finite).
  static float Single(const nlohmann::ordered_json &jo, const QString &key, float def,
                      const QString &routine, const QString &where = QString());
};
