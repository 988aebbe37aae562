#pragma once
// TFMCBTRSelect1: the single-choice picker. A read-only list with whole-row selection
// and one selected row at most; OK (or a double-click) needs exactly one selected object.
#include <memory>

#include "workspace/cbtr_selector.h"

class TFMCBTRSelect1 : public TFMCBTRSelector {
public:
  class TItems : public TCBTRItemsBase {
  public:
    std::vector<TCBTRObj> SelectedItems;

    // Appends a candidate with its name and quick code (CBTRNameOf, CBTRKJMOf).
    void AddItem(const TCBTRObj &obj, bool selected);
    void AddItem(const TCBTRObj &obj, const QString &name, bool selected, const QString &KJM);
    void SelectItem(const TCBTRObj &obj);
    void unSelectItem(const TCBTRObj &obj);
    // Nil when nothing is selected; raises "TItems.SelectedObj" when more than one is.
    TCBTRObj SelectedObj() const;
    QString SelectedName() const;
  };

  // Raises as TheCourse does when FormKind is fk科分 without a course.
  TFMCBTRSelect1(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                 const std::vector<TCBTRObj> &排除项);

  TCBTRObj GetSelectedItem() const { return FItems.SelectedObj(); }
  const TItems &ItemsOf() const { return FItems; }

protected:
  TCBTRItemsBase &Items() override { return FItems; }
  void FillListView() override;

private:
  void RowSelectionChanged();
  void UpdateCaption();
  void TryAccept();
  TItems FItems;
};
