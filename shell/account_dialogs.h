#pragma once
// The small dialogs over the logged-in account's record (GClientUser): the archive-full
// policy, the storage location, the export teacher-name options and the About box.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The policy when the account's archive is full: 0 delete the oldest stored task, 1 warn
// and store no more. "确定" stores a changed choice through the service
// (任务存档存满处理方式Set) and in GClientUser; when the service cannot be reached the
// error is shown and the dialog stays open with the record unchanged.
class Tfm任务存档存满处理方式 : public QDialog {
public:
  explicit Tfm任务存档存满处理方式(QWidget *Owner);
  int ChosenPolicy() const;
  void TryAccept();

  QLabel *lblTitle = nullptr;
  QRadioButton *rb0 = nullptr;
  QRadioButton *rb1 = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
};

// "排课数据保存位置": the account's default storage place and the local task folder.
// Nothing is written.
class Tfm存档存储位置 : public QDialog {
public:
  explicit Tfm存档存储位置(QWidget *Owner);

  QRadioButton *rb云存储 = nullptr;
  QRadioButton *rb本地存储 = nullptr;
  QLineEdit *ed本地存储路径 = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
};

// Whether the class timetables of the export carry teacher names. The dialog neither
// reads nor writes a setting: the export takes the two options from the account record
// (输出班级总表含教师, 输出班级分表含教师).
class TfmXLSExportOpion : public QDialog {
public:
  explicit TfmXLSExportOpion(QWidget *Owner);

  QCheckBox *cb班级总课表 = nullptr;
  QCheckBox *cb班级分课表 = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
};

// "关于": the program's name and version, then the brand's producer, home page and
// service telephone from the account record.
class TAboutBox : public QDialog {
public:
  explicit TAboutBox(QWidget *Owner);

  QLabel *lblProducer = nullptr;
  QLabel *lblPageHome = nullptr;
  QLabel *lblServiceCall = nullptr;
  QPushButton *btnOK = nullptr;
};
