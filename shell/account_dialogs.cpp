/*
 * Four small modal dialogs that show parts of the account record, each with a function that builds
 * it on the stack and runs it. Only the archive policy dialog saves anything: its OK button goes
 * through TryAccept, which calls the service and then updates GClientUser. In the other three, OK
 * just closes the window. The widgets are filled once in the constructor, so a change of
 * GClientUser while a dialog is open does not show.
 */
#include "shell/account_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/notifier.h"
#include "shell/client_globals.h"
#include "shell/service_client.h"
#include "shell/shell_dialogs.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

Tfm任务存档存满处理方式::Tfm任务存档存满处理方式(QWidget *Owner) : QDialog(Owner) {
  lblTitle = new QLabel(u"任务存档存满处理方式"_s, this);
  setWindowTitle(lblTitle->text());
  // Both radio buttons have the dialog as parent, which makes them exclude each other without a
  // button group.
  rb0 = new QRadioButton(u"不做提示，直接自动删除早先存档"_s, this);
  rb0->setObjectName(u"rb0"_s);
  rb1 = new QRadioButton(u"做出提示,并暂停新的存档操作"_s, this);
  rb1->setObjectName(u"rb1"_s);
  // A stored value other than 0 or 1 leaves both buttons unchecked; ChosenPolicy then answers 1,
  // because it looks at rb0 alone.
  rb0->setChecked(GClientUser.任务存档存满处理方式 == 0);
  rb1->setChecked(GClientUser.任务存档存满处理方式 == 1);
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lblTitle);
  main->addWidget(rb0);
  main->addWidget(rb1);
  main->addLayout(ButtonRow({btnOK, btnCancel}));
  // Goes through TryAccept instead of straight to accept, so that a failed save can keep the
  // dialog open.
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int Tfm任务存档存满处理方式::ChosenPolicy() const { return rb0->isChecked() ? 0 : 1; }

void Tfm任务存档存满处理方式::TryAccept() {
  const int policy = ChosenPolicy();
  // An unchanged choice skips the service and still accepts. Going from 0 to 1 calls the service
  // first and touches the record only after that call returns, so the record never runs ahead of
  // the service.
  if (policy != GClientUser.任务存档存满处理方式) {
    try {
      GetISr()->任务存档存满处理方式Set(GUserCode, GPassword, GClientIPCity, policy);
    } catch (const ESrTransportError &e) {
      NotifyError(u"错误"_s, u"设置未能保存：\n"_s + e.message());
      return;
    }
    GClientUser.任务存档存满处理方式 = policy;
  }
  accept();
}

Tfm存档存储位置::Tfm存档存储位置(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"排课数据保存位置"_s);
  rb云存储 = new QRadioButton(u"云存储"_s, this);
  rb本地存储 = new QRadioButton(u"本地存储"_s, this);
  // The stored place is a single character; with a value other than these two, neither button
  // starts checked.
  rb云存储->setChecked(GClientUser.默认存储位置 == u'网');
  rb本地存储->setChecked(GClientUser.默认存储位置 == u'地');
  // The folder name is appended as it is, so GBaseFolder has to end in a separator: "D:/app/"
  // gives "D:/app/datas/". The field is read-only because the path is shown for information.
  ed本地存储路径 = new QLineEdit(GBaseFolder + u"datas/"_s, this);
  ed本地存储路径->setReadOnly(true);
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  auto *placeRow = new QHBoxLayout;
  placeRow->addWidget(rb云存储);
  placeRow->addWidget(rb本地存储);
  placeRow->addStretch(1);
  auto *main = new QVBoxLayout(this);
  main->addWidget(new QLabel(u"默认存储位置"_s, this));
  main->addLayout(placeRow);
  main->addWidget(new QLabel(u"本地存储路径"_s, this));
  main->addWidget(ed本地存储路径);
  main->addLayout(ButtonRow({btnOK, btnCancel}));
  setMinimumWidth(360);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmXLSExportOpion::TfmXLSExportOpion(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"输出表格中是否包含教师姓名"_s);
  // Both boxes start unchecked whatever the account record says, and their state goes away with
  // the dialog.
  cb班级总课表 = new QCheckBox(u"班级总课表输出包含"_s, this);
  cb班级分课表 = new QCheckBox(u"班级分课表输出包含"_s, this);
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(new QLabel(u"输出表格中是否包含教师姓名"_s, this));
  main->addWidget(cb班级总课表);
  main->addWidget(cb班级分课表);
  main->addLayout(ButtonRow({btnOK, btnCancel}));
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TAboutBox::TAboutBox(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"关于"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(new QLabel(QGuiApplication::applicationDisplayName(), this));
  // A program without a version set gets no version line, rather than a bare caption.
  if (const QString v = QCoreApplication::applicationVersion(); !v.isEmpty())
    main->addWidget(new QLabel(u"版本 "_s + v, this));
  main->addSpacing(8);
  main->addWidget(new QLabel(u"如果您对本产品有任何要求和建议请联系:"_s, this));
  // The loop below takes the address of each label member, so creating a label there also fills
  // the member. All three labels are added even when their text is empty.
  const TBrandInfo &brand = GClientUser.BrandInfo;
  // Brand texts come from the service: shown as plain text, never as markup or links.
  for (auto [label, text, name] : {std::tuple{&lblProducer, brand.Producer, u"lblProducer"_s},
                                   std::tuple{&lblPageHome, brand.PageHome, u"lblPageHome"_s},
                                   std::tuple{&lblServiceCall, brand.ServiceCall, u"lblServiceCall"_s}}) {
    *label = new QLabel(text, this);
    (*label)->setObjectName(name);
    (*label)->setTextFormat(Qt::PlainText);
    main->addWidget(*label);
  }
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  main->addLayout(ButtonRow({btnOK}));
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowArchiveFullPolicyDialog(QWidget *Owner) {
  Tfm任务存档存满处理方式 form(Owner);
  // Accepted also covers the case where the choice was left as it was, so the success message
  // appears then too.
  if (form.exec() == QDialog::Accepted) NotifyInfo(u"提示"_s, u"操作成功！"_s);
}

void ShowStorageLocationDialog(QWidget *Owner) {
  Tfm存档存储位置 form(Owner);
  form.exec();
}

void ShowXLSExportOptionDialog(QWidget *Owner) {
  TfmXLSExportOpion form(Owner);
  form.exec();
}

void ShowAboutBox(QWidget *Owner) {
  TAboutBox form(Owner);
  form.exec();
}
