/*
 * Gathers stored tasks into one list, lets the user pick one by click or by name, and hands the
 * choice to the caller. ChooseStoredInst drives it: it collects the entries, runs the modal dialog
 * and copies the result out. The storage character selects the sources: '地' skips the service, '网'
 * skips the local folder, and '☉' uses both and marks each name with a prefix, which TryAccept
 * later reads to tell the source and then removes.
 */
#include "shell/inst_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/notifier.h"
#include "shell/client_globals.h"
#include "shell/isr.h"
#include "shell/local_task_files.h"
#include "shell/service_client.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace inst_dialog {
const QString KLocalPrefix = u"【本地】"_s;
const QString KOnlinePrefix = u"【云上】"_s;
}  // namespace inst_dialog

std::vector<TInstXInfo> CollectInstXInfos(QChar Storage) {
  using namespace inst_dialog;
  std::vector<TInstXInfo> infos;
  const bool both = Storage == u'☉';
  if (Storage != u'地') {
    for (const TInstInfo &i : GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity))
      infos.push_back({i.CTID_, both ? KOnlinePrefix + i.Name_ : i.Name_, i.LastPostTime, i.Living});
  }
  if (Storage != u'网') {
    const QFileInfoList files = QDir(LocalTaskFolder())
                                    .entryInfoList({u"*"_s + QString::fromUtf16(KLocalTaskFileExt)}, QDir::Files);
    for (const QFileInfo &f : files) {
      QDateTime born = f.birthTime();
      // Some file systems record no birth time, so the modification time stands in. The ID made
      // from it is 14 digits, for example 20240305080910 for 08:09:10 on 5 March 2024.
      if (!born.isValid()) born = f.lastModified();
      infos.push_back({born.toLocalTime().toString(u"yyyyMMddHHmmss"_s),
                       both ? KLocalPrefix + f.completeBaseName() : f.completeBaseName(),
                       f.lastModified().toLocalTime(), true});
    }
  }
  // Entries the comparer ranks equal keep the order they were gathered in, online before local.
  std::stable_sort(infos.begin(), infos.end(), TInstXInfoComparer());
  return infos;
}

TfmInstDialog::TfmInstDialog(QWidget *Owner, const QString &Topic, QChar AccountStorage,
                             std::vector<TInstXInfo> InstXInfos)
    : QDialog(Owner), FInstXInfos(std::move(InstXInfos)), FAccount存储位置(AccountStorage) {
  setWindowTitle(u"排课实例"_s);
  auto *layout = new QVBoxLayout(this);
  lbTopic = new QLabel(Topic, this);
  layout->addWidget(lbTopic);
  lv = new QTreeWidget(this);
  lv->setRootIsDecorated(false);
  lv->setHeaderLabels({u"名称"_s, u"最近时间"_s});
  for (const TInstXInfo &info : FInstXInfos) {
    auto *item = new QTreeWidgetItem(lv, {info.XName, info.LastPostTime.toString(u"yyyy-MM-dd HH:mm:ss"_s)});
    item->setIcon(0, style()->standardIcon(info.Living ? QStyle::SP_FileIcon : QStyle::SP_FileLinkIcon));
    if (!info.Living) item->setToolTip(0, u"休眠"_s);
  }
  lv->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(lv);
  auto *row = new QHBoxLayout;
  row->addWidget(new QLabel(u"排课实例名称"_s, this));
  edInstName = new QLineEdit(this);
  row->addWidget(edInstName);
  layout->addLayout(row);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = new QPushButton(u"确定"_s, this);
  btnCancel = new QPushButton(u"取消"_s, this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // Column 0 holds the full XName, prefix included, which is the text TryAccept looks up.
  connect(lv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { edInstName->setText(item->text(0)); });
  connect(lv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    edInstName->setText(item->text(0));
    btnOK->click();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(460, 420);
}

void TfmInstDialog::TryAccept() {
  using namespace inst_dialog;
  const QString text = edInstName->text();
  // The whole displayed name must match, apart from case, so with '☉' a typed name needs its
  // prefix too. The name used from here on is the entry's own spelling, not the typed one.
  auto it = std::find_if(FInstXInfos.begin(), FInstXInfos.end(), [&](const TInstXInfo &i) {
    return i.XName.compare(text, Qt::CaseInsensitive) == 0;
  });
  if (it == FInstXInfos.end()) {
    NotifyInfo(u"提示"_s, u"请正确选择要打开的任务!"_s);
    return;
  }
  QChar storage = FAccount存储位置;
  QString name = it->XName;
  if (storage == u'☉') {
    storage = name.startsWith(KOnlinePrefix) ? u'网' : u'地';
    // Both prefixes are four characters long, so one length strips either: "【云上】A" becomes "A".
    name = name.mid(KLocalPrefix.size());
  }
  TStudioTab *tab = nullptr;
  if (FindStudioTabByInstName(name, tab)) {
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent; the cast gives null for any other parent.
    if (auto *pages = qobject_cast<QTabWidget *>(tab->parentWidget() ? tab->parentWidget()->parentWidget() : nullptr))
      pages->setCurrentWidget(tab);
    NotifyInfo(u"提示"_s, u"任务已加载,请不要重复打开!"_s);
    return;
  }
  // The selection is set only on the way to accept(), so these fields are meaningful only after
  // exec() returns Accepted.
  FSelected存储位置 = storage;
  FSelectedInstName = name;
  FSelectedInstCTID = it->CTID;
  FSelectedInstLiving = it->Living;
  accept();
}

bool ChooseStoredInst(QWidget *Owner, const QString &Topic, QChar &Storage, bool &Living, QString &Name,
                      QString &CTID) {
  std::vector<TInstXInfo> infos;
  try {
    // Collecting may call the service, so a transport failure is reported here and the dialog
    // never opens.
    infos = CollectInstXInfos(GClientUser.存储位置);
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, e.message());
    return false;
  }
  TfmInstDialog dlg(Owner, Topic, GClientUser.存储位置, std::move(infos));
  // On cancel, as on failure, the caller's output variables keep their values.
  if (dlg.exec() != QDialog::Accepted) return false;
  Storage = dlg.FSelected存储位置;
  Living = dlg.FSelectedInstLiving;
  Name = dlg.FSelectedInstName;
  CTID = dlg.FSelectedInstCTID;
  return true;
}
