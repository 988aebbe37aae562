#pragma once
// Tfm突显项目设置: which courses, classes, teachers and venues of the current task are
// highlighted in the timetables, and in which colour. Every change goes to the task at
// once; closing keeps them (the caller records the difference for undo).
#include <QDialog>
#include <QToolButton>
#include <functional>
#include <vector>

#include "common/enums.h"
#include "model/entity.h"

class QGridLayout;
class QMenu;
class QPushButton;

// The colour selector of one highlighted object: a button captioned with the object's
// kind and name in its colour, whose drop-down offers "取消突出显示" and the palette.
class THLColorSelector : public QToolButton {
public:
  THLColorSelector(QWidget *Parent, TDim Dim, int Index, TColor Color);
  TDim Dim() const { return FDim; }
  int Tag() const { return FIndex; }
  TColor SelectedColor() const { return FColor; }
  void SetSelectedColor(TColor Color);
  // The entries of the drop-down: 0 is "取消突出显示", 1.. the palette's colours.
  static const std::vector<TColor> &Palette();
  // Chooses an entry as a click in the drop-down does.
  void Choose(int Entry);

  // Entry 0 gives Cancel true; a colour gives it with Cancel false.
  std::function<void(THLColorSelector *, bool Cancel, TColor Color)> OnChoose;

private:
  TDim FDim;
  int FIndex;
  TColor FColor = 0;
};

class Tfm突显项目设置 : public QDialog {
public:
  explicit Tfm突显项目设置(QWidget *Owner);
  ~Tfm突显项目设置() override;

  // The selector of the object, nil when it has none.
  THLColorSelector *FindSelector(TDim Dim, int Index) const;

  QToolButton *btn科 = nullptr;
  QToolButton *btn班 = nullptr;
  QToolButton *btn师 = nullptr;
  QToolButton *btn资 = nullptr;
  QMenu *pm科 = nullptr;
  QMenu *pm班 = nullptr;
  QMenu *pm师 = nullptr;
  QMenu *pm资 = nullptr;
  QWidget *fp = nullptr;
  QPushButton *btnClear = nullptr;
  std::vector<THLColorSelector *> FaocsList;

  // The menu of a dimension: items enabled for the objects without highlight.
  QMenu *MenuOf(TDim Dim) const;
  void UpdateMenu(TDim Dim);

private:
  QToolButton *AddDimButton(TDim Dim, const QString &Caption, QMenu *&Menu);
  void AddSelector(TDim Dim, int Index, TColor Color);
  // Highlights the object in white and shows its selector.
  void Highlight(TDim Dim, int Index);
  void PickMany(TDim Dim);
  void RemoveSelector(THLColorSelector *Selector);
  void ClearAll();
  void Relayout();
  QGridLayout *FGrid = nullptr;
};

void ShowHighlightSettings(QWidget *Owner);
