#pragma once
// TFMCBTRSelects: the multiple-choice picker. A check list whose ticks the filter never
// changes: "勾选当前所有" and "撤销当前勾选" act on the rows the filter shows, OK checks
// the number ticked against the bounds, and the result lists every ticked candidate in
// list order, shown or not. View-only: nothing can be changed, OK and Cancel included.
#include <memory>

#include "workspace/cbtr_selector.h"

class QListWidgetItem;

class TFMCBTRSelects : public TFMCBTRSelector {
public:
  class TItems : public TCBTRItemsBase {
  public:
    std::vector<bool> Selecteds;
    int SelectedCount = 0;

    // Appends a candidate with its name and quick code (CBTRNameOf, CBTRKJMOf).
    void AddItem(const TCBTRObj &obj, bool selected);
    void AddItem(const TCBTRObj &obj, const QString &name, bool selected, const QString &KJM);
    // Tick and untick a candidate; an object that is none is ignored.
    void SelectItem(const TCBTRObj &obj);
    void unSelectItem(const TCBTRObj &obj);
  };

  // Raise as TheCourse does when FormKind is fk科分 without a course.
  static std::unique_ptr<TFMCBTRSelects> CreateEdit(QWidget *Owner, const QString &Topic, TDim Dim,
                                                    TFormKind FormKind, const TCBTRObj &统组, int SelCountMin,
                                                    int SelCountMax, const std::vector<TCBTRObj> &排除项,
                                                    const std::vector<TCBTRObj> &InitSelectedItems);
  static std::unique_ptr<TFMCBTRSelects> CreateViewOnly(QWidget *Owner, const QString &Topic, TDim Dim,
                                                        TFormKind FormKind, const TCBTRObj &统组,
                                                        const std::vector<TCBTRObj> &InitSelectedItems);

  // The ticked candidates in candidate order, also those the filter hides.
  std::vector<TCBTRObj> GetSelectedItems() const;
  const TItems &ItemsOf() const { return FItems; }
  int SelCountMin() const { return FSelCountMin; }
  int SelCountMax() const { return FSelCountMax; }

  QPushButton *Btn勾选当前所有 = nullptr;
  QPushButton *btn撤销当前勾选 = nullptr;

protected:
  TCBTRItemsBase &Items() override { return FItems; }
  void FillListView() override;

private:
  TFMCBTRSelects(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                 int SelCountMin, int SelCountMax, const std::vector<TCBTRObj> &排除项,
                 const std::vector<TCBTRObj> &InitSelectedItems, bool ViewOnly);
  void RowChanged(QListWidgetItem *row);
  void SelectTickedRows();
  void TickShownRows(bool tick);
  void UpdateCaption();
  void TryAccept();
  TItems FItems;
  int FSelCountMin = 0;
  int FSelCountMax = 0;
};
