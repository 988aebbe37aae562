#pragma once
// The pickers every window uses to choose objects of the current task, and their entry
// routines. Each shows its form modally over Owner, centred on it, and frees it.
//   CBTRSelectOne: one course, subdivision, class, class group, teacher, teacher group or
//     venue from a filtered list (TFMCBTRSelect1, workspace/cbtr_select1.h);
//   CBTRSelectMany: several of them ticked in a check list, with a lower and an upper
//     bound on their number (0: no bound) (TFMCBTRSelects, workspace/cbtr_selects.h);
//   CBTRSelectView: a set of them shown ticked, read-only.
// 统组 is the course of fk科分 (required), the class group of fk班个 or the teacher group
// of fk师个 (nil: every class or teacher); Dim is kept with the form.
#include "workspace/cbtr_objects.h"

class QWidget;

// True and the chosen object in Result when the user confirms; false otherwise.
bool CBTRSelectOne(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                   const std::vector<TCBTRObj> &排除项, TCBTRObj &Result);
// Items holds the objects ticked at first; true when the user confirms, and Items becomes
// the ticked objects in list order; false otherwise, Items unchanged.
bool CBTRSelectMany(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                    int SelCountMin, int SelCountMax, const std::vector<TCBTRObj> &排除项,
                    std::vector<TCBTRObj> &Items);
void CBTRSelectView(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                    const std::vector<TCBTRObj> &Items);
