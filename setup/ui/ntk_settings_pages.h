#pragma once
// The class and teacher settings pages of the new-task wizard: the order of the classes
// (teachers) as the sheet lists them, their priority and the custom groups they belong
// to. Both read the columns "名称" (required), "优先级" and "自定义组别" from row 1 on, one
// class (teacher) per row from row 2 down to the first empty name. Only the listed rows
// are read: classes and teachers the sheet does not list keep their defaults.
#include <QString>

#include "setup/ui/ntk_grid.h"

class TNTKGrid班级设置 : public TNTKGridPage<TNTKGrid班级设置> {
public:
  static constexpr int kInitialCols = 10;
  static constexpr int kInitialRows = 200;
  static QString MissingMessage();

  explicit TNTKGrid班级设置(QWidget *tab) : TNTKGridPage(tab) {}
  QString PageTitle() const override;
  bool TransferToModel() override;
};

class TNTKGrid教师设置 : public TNTKGridPage<TNTKGrid教师设置> {
public:
  static constexpr int kInitialCols = 30;
  static constexpr int kInitialRows = 1000;
  static QString MissingMessage();

  explicit TNTKGrid教师设置(QWidget *tab) : TNTKGridPage(tab) {}
  QString PageTitle() const override;
  bool TransferToModel() override;
};
