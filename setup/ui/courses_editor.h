#pragma once
// TFMCourses: the subjects editor ("科目设置"): names and subdivisions, quick codes, short
// names, importance, main or minor standing and the rights to the good and best periods
// (held per subdivision: set for the whole subject or one subdivision), the four course
// characteristics, the limit of classes taught at one time, the subjects excluded from
// the period just before, and highlight colours.
#include "setup/ui/basic_editor.h"

class QMenu;
class TCourse;
class TCoursub;

class TFMCourses : public TEntityEditor<TCourse> {
public:
  explicit TFMCourses(QWidget *Owner);

  QMenu *pmName = nullptr;
  QMenu *pm突显 = nullptr;
  QMenu *pmKJM = nullptr;
  QMenu *pmImportance = nullptr;
  QMenu *pm简称 = nullptr;
  QMenu *pmLPE = nullptr;
  QMenu *pmGH12 = nullptr;
  QMenu *pmKex = nullptr;
  QMenu *pm单时班数上限 = nullptr;
  QMenu *pm前斥科目 = nullptr;

protected:
  void FillRow(int Row, TCourse *Course) override;
  QString NameCell(TCourse *Course) const override;
  void AfterRename(TCourse *Course, int Row) override;
  void BeforeDelete(TCourse *Course) override;
  void AfterDelete() override;

private:
  void BuildMenus();
  void pmNamePopup();
  void pmImportancePopup();
  void pmGH12Popup();
  void pmLPEPopup();
  void pm前斥科目Popup();
  void pm突显Popup();
  void AddSubdivision();
  void RemoveSubdivision(int Position);
  void SetSimplestName();
  // Whole subject (Position -1) or one subdivision: each setter calls the model for every
  // subdivision whose value differs, and rewrites the cell once when any changed.
  void SetImportance(int Position, const DGType &DG);
  void SetImportanceByDialog(int Position);
  void SetGH12(int Position, bool Right);
  void SetLPE(int Position, bool Main);
  void SetKex(const DGType &DG);
  void SetKexByDialog();
  void SetClassLimitOff();
  void SetClassLimit();
  void SetClassLimitLevel(EType Level);
  void AddExcluded();
  void RemoveExcluded(int CourseIndex);
  // The subdivisions a setter works on; empty when the position is out of range.
  std::vector<TCoursub *> Targets(TCourse *Course, int Position) const;
  int ClickedGH() const;
  // Rewrites the excluded-predecessor cells of the listed subjects in every row.
  void RewriteExcludedCells(const std::vector<TCourse *> &Courses);
  QString ClassLimitText(const TCourse *Course) const;

  std::vector<TCourse *> FListingDeleted;  // the subjects listing the one being deleted
};

// Shows the subjects editor modally over Owner.
void ShowCoursesEditor(QWidget *Owner);
