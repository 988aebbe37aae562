/*
 * Builds the task dialog in one pass: the constructor checks the current task, puts its values as
 * text into disabled edits, sets the chart beside them and nests the layouts. The edits are not
 * updated afterwards, whereas the chart reads GInst's calendar again whenever it is resized.
 * ShowInstSetting runs the dialog modally and discards its result.
 */
#include "shell/inst_setting_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/school_kind.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/grade.h"
#include "model/inst.h"
#include "shell/inst_setting.h"

using namespace Qt::StringLiterals;

TfmInstSetting::TfmInstSetting(QWidget *Owner) : QDialog(Owner) {
  // Comes before any widget is made, since the references below need both objects.
  if (!GInst || !GInst->FCalen) ZoRaise(u"TfmInstSetting.Create"_s);
  const TInst &inst = *GInst;
  const TCalen &calen = *inst.FCalen;
  setWindowTitle(u"任务基本信息"_s);

  auto *fields = new QFormLayout;
  // Appends a row, so the order of the calls below is the order on the form. The dialog is the
  // parent and deletes the edits.
  auto field = [this, fields](const QString &label, const QString &value, const QString &name) {
    auto *ed = new QLineEdit(value, this);
    ed->setObjectName(name);
    ed->setEnabled(false);
    fields->addRow(label, ed);
    return ed;
  };
  const auto noh = [&calen](SType s) { return QString::number(calen.SArray_NOH()[s]); };
  edInstName = field(u"任务名称"_s, inst.FName, u"edInstName"_s);
  edSchoolKind = field(u"学校类型"_s, TSchoolKindHelper::ToName(inst.FSchoolKind), u"edSchoolKind"_s);
  edXiaos = field(u"校区"_s, TXiao::GetNamesString(), u"edXiaos"_s);
  edGrades = field(u"年级"_s, TGrade::GetNamesString(), u"edGrades"_s);
  edWMode = field(u"排课周期"_s, calen.ZoZQ_GetUOS(), u"edWMode"_s);
  edM = field(u"早晨节数"_s, noh(SType::M), u"edM"_s);
  edA = field(u"上午节数"_s, noh(SType::A), u"edA"_s);
  edP = field(u"下午节数"_s, noh(SType::P), u"edP"_s);
  edN = field(u"晚上节数"_s, noh(SType::N), u"edN"_s);
  ed大间 = field(u"大课间"_s, calen.GetSSOfJIndexs大间(), u"ed大间"_s);
  edGH1 = field(u"好节次"_s, calen.GetSSOfGH12Hours(1), u"edGH1"_s);
  edGH2 = field(u"最好节次"_s, calen.GetSSOfGH12Hours(2), u"edGH2"_s);
  ed同嫌 = field(u"教师同嫌节次"_s, calen.GetSSOf师同嫌Hours(), u"ed同嫌"_s);

  auto *note = new QLabel(u"此为当前排课任务的有关基本信息。\n新建排课任务时，请完整填写基础数据EXCEL工作表格并正确设置有关项目。"_s,
                          this);
  note->setWordWrap(true);

  auto *plan = new QGroupBox(u"全校时间规划"_s, this);
  // The chart is still empty here; it builds itself once the layout gives it a size and its
  // resizeEvent runs.
  scrb = new uiInstSetting::TScrb(plan);
  scrb->setObjectName(u"scrb"_s);
  auto *planLayout = new QVBoxLayout(plan);
  planLayout->addWidget(scrb);

  btnClose = new QPushButton(u"关闭"_s, this);
  btnClose->setObjectName(u"btnClose"_s);
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto *left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(note);
  left->addStretch(1);
  auto *body = new QHBoxLayout;
  body->addLayout(left);
  // Stretch 1 against 0 gives the chart the extra width when the dialog grows.
  body->addWidget(plan, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  auto *main = new QVBoxLayout(this);
  main->addLayout(body, 1);
  main->addLayout(buttons);
  resize(820, 520);
}

void ShowInstSetting(QWidget *Owner) {
  TfmInstSetting form(Owner);
  form.exec();
}
