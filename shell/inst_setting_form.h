#pragma once
// TfmInstSetting ("任务基本信息"): every field is a disabled edit showing a value of the
// current task; the group "全校时间规划" holds the plan chart; "关闭" closes. Nothing
// here changes the task.
#include <QDialog>

#include "shell/inst_setting_chart.h"

class QLineEdit;
class QPushButton;

class TfmInstSetting : public QDialog {
public:
  // Raises "TfmInstSetting.Create" without a current task or calendar.
  explicit TfmInstSetting(QWidget *Owner);

  QLineEdit *edInstName = nullptr;
  QLineEdit *edSchoolKind = nullptr;
  QLineEdit *edXiaos = nullptr;
  QLineEdit *edGrades = nullptr;
  QLineEdit *edWMode = nullptr;
  QLineEdit *edM = nullptr;
  QLineEdit *edA = nullptr;
  QLineEdit *edP = nullptr;
  QLineEdit *edN = nullptr;
  QLineEdit *ed大间 = nullptr;
  QLineEdit *edGH1 = nullptr;
  QLineEdit *edGH2 = nullptr;
  QLineEdit *ed同嫌 = nullptr;
  uiInstSetting::TScrb *scrb = nullptr;
  QPushButton *btnClose = nullptr;
};
