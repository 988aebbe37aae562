#pragma once
// TTmx: a group of mutually exclusive teachers. At the day-periods its level grid marks,
// its teachers should not (Y) or must not (R) teach at the same time. A group registers
// itself in the current task and in each member's FTmxs; freeing it undoes that.
#include <QString>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/enums.h"
#include "engine/grids/level_grid.h"

class TTeacher;

class TTmx {
public:
  struct TSeedInfo {
    std::vector<TTeacher *> Teachers;
    std::vector<TDHYR> ArrayDHYRs;
  };

  // Registers in GInst.FTmxs, builds the grid from the seed's pairs, then adds the
  // teachers in seed order (as MNT_TeacherAdd). Raises "TTmx.Create" without a task.
  explicit TTmx(const TSeedInfo &SeedInfo);
  // Removes every member, then unregisters.
  ~TTmx();
  TTmx(const TTmx &) = delete;
  TTmx &operator=(const TTmx &) = delete;

  static TTmx *MNT_New(const std::vector<TTeacher *> &Teachers);
  static void MNT_Del(TTmx *Tmx);

  // No duplicate check.
  void MNT_TeacherAdd(TTeacher *Teacher);
  // Raises "TTmx.MNT_TeacherRemove" for a teacher that is not a member.
  void MNT_TeacherRemove(TTeacher *Teacher);
  // The teacher is being deleted: it leaves the group, which stays.
  void MNTDoBefore_TeacherDel(TTeacher *Teacher);
  // Raises "TTmx.MNT_DHSet" when the cell already has that level.
  void MNT_DHSet(int d, int h, EType Value);

  QString TeachersToString() const;
  QString Caption() const { return TeachersToString(); }
  int Index() const;  // position in GInst.FTmxs, -1 when absent
  const std::vector<TTeacher *> &Teachers() const { return FTeachers; }
  TRG日节警戒表 &RG互斥日节表() const { return *FRG互斥日节表; }

  // The "Tmxs" array of the task document. A teacher name that is not found raises
  // "TTeacher.GetItem"; a name that cannot be stored raises "TTmx.WriteItemsToJosnArray".
  static void CreateItemsFromJosn(const nlohmann::ordered_json &joArray);
  static void WriteItemsToJosnArray(nlohmann::ordered_json &joArray);

  std::vector<TTeacher *> FTeachers;  // order of joining; not owned
  std::unique_ptr<TRG日节警戒表> FRG互斥日节表;

private:
  void Leave(TTeacher *Teacher);
};

// Registers the "Tmxs" section of the task document (its writer, reader and the
// freeing of every item of the current task).
void RegisterDocSectionTmxs();
