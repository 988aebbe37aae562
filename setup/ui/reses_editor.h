#pragma once
// TFMReses: the venues editor ("场地设置"): names, quick codes, priorities, highlight
// colours and capacity limits. It lists every venue of the task in the task's order,
// without a quick filter or group selector.
#include "setup/ui/basic_editor.h"

class QMenu;
class TRes;

class TFMReses : public TEntityEditor<TRes> {
public:
  explicit TFMReses(QWidget *Owner);

  QMenu *pm名称 = nullptr;
  QMenu *pm突显 = nullptr;
  QMenu *pm快捷码 = nullptr;
  QMenu *pm强度 = nullptr;
  QMenu *pm容量上限 = nullptr;

protected:
  void FillRow(int Row, TRes *Res) override;

private:
  void BuildMenus();
  QString CapacityText(const TRes *Res) const;
  void SetCapacityOff();
  void SetCapacity();
  void SetCapacityLevel(EType Level);
};

// Shows the venues editor modally over Owner.
void ShowResesEditor(QWidget *Owner);
