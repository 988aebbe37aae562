#pragma once
// The chooser of a stored task: the account's local task files, its online archive, or
// both, newest first.
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

struct TInstXInfo {
  QString CTID;
  QString XName;  // shown name, with "【本地】"/"【云上】" when the account keeps both
  QDateTime LastPostTime;
  bool Living = false;
};

struct TInstXInfoComparer {
  bool operator()(const TInstXInfo &A, const TInstXInfo &B) const { return A.LastPostTime > B.LastPostTime; }
};

// The entries of the account's storage place (Storage '地', '网' or '☉'), newest first.
// Raises ESrTransportError when the online list cannot be had.
std::vector<TInstXInfo> CollectInstXInfos(QChar Storage);

class TfmInstDialog : public QDialog {
public:
  TfmInstDialog(QWidget *Owner, const QString &Topic, QChar AccountStorage, std::vector<TInstXInfo> InstXInfos);
  std::vector<TInstXInfo> FInstXInfos;
  QChar FAccount存储位置;
  QChar FSelected存储位置;
  QString FSelectedInstCTID;
  QString FSelectedInstName;
  bool FSelectedInstLiving = false;
  QLabel *lbTopic = nullptr;
  QTreeWidget *lv = nullptr;
  QLineEdit *edInstName = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

private:
  void TryAccept();
};

bool ChooseStoredInst(QWidget *Owner, const QString &Topic, QChar &Storage, bool &Living, QString &Name,
                      QString &CTID);
