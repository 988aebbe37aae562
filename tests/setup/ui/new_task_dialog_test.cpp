// The wizard dialog driven offscreen: its lists and what they derive, the calendar
// checks of the confirmation in their order, the fields edited in the calendar dialogs
// and their defaults, what a workbook's file name sets, the import and its tabs, the task
// name and the storage choice.
#include <QFileDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>

#include "setup/ui/button_edit.h"
#include "setup/ui/calendar_dialogs.h"
#include "setup/ui/new_task_fields.h"
#include "setup/ui/ntk_grid.h"
#include "setup/ui/ntk_plan_page.h"
#include "setup/ui/rest_times_dialog.h"
#include "tests/setup/ui/new_task_fixture.h"

namespace wizard_test {
namespace {

using wizard_dialog = WizardTest;
using wizard_dialog_fields = WizardTest;
using wizard_dialog_import = WizardTest;

QString RestCells(const TDH作息表 &t) {
  QStringList r;
  for (const TDH &dh : t.Get息时DHArray()) r.append(u"%1.%2"_s.arg(dh.d).arg(dh.h));
  return r.join(u' ');
}

// A wizard whose calendar passes every check up to the imported sheets: school kind and
// rest times chosen.
std::unique_ptr<TfmNewTask> Ready() {
  auto f = std::make_unique<TfmNewTask>(nullptr);
  f->show();
  Choose(f->ed学校类型, 2);
  f->cmb公休时间->showPopup();
  f->cmb公休时间->hidePopup();
  Q_EMIT f->cmb公休时间->activated(2);  // 周六周日双休
  return f;
}

// The message the confirmation stops with; the overall plan's when every calendar check
// passed.
QString Stop(WizardTest &, TCapturingNotifier &notes, TfmNewTask &f) {
  notes.Clear();
  f.BtnOKClick();
  EXPECT_EQ(notes.Notices.size(), 1u) << notes.Texts().join(u" | ").toStdString();
  return notes.Notices.empty() ? QString() : notes.Notices.back().Text;
}

const QString KPlanMissing = u"请正确导入“总体规划”!"_s;

TEST_F(wizard_dialog, CycleItems) {
  const struct {
    QString item;
    int D;
    T012 kind;
    QString firstID;
  } cases[] = {{u"不分单双周"_s, 7, 1, u"一"_s},    {u"区分单双周"_s, 7, 2, u"一"_s},
               {u"14天大周循环"_s, 14, 1, u"⑴"_s}, {u"暂行5天课表"_s, 5, 0, u"⑴"_s},
               {u"暂行1天课表"_s, 1, 0, u"⑴"_s},   {u"暂行31天课表"_s, 31, 0, u"1"_s}};
  TfmNewTask f(nullptr);
  EXPECT_EQ(f.ed排课周期->count(), 34);
  EXPECT_EQ(f.ed排课周期->currentText(), u"不分单双周"_s);
  for (const auto &c : cases) {
    f.ed补课日次->setText(u"一"_s);
    ChooseText(f.ed排课周期, c.item);
    EXPECT_EQ(f.DDNum(), c.D) << c.item.toStdString();
    EXPECT_EQ(f.NXH(), c.kind) << c.item.toStdString();
    EXPECT_EQ(f.DayIDs().front(), c.firstID) << c.item.toStdString();
    EXPECT_EQ(f.FDH作息表.DNUM, c.D);
    EXPECT_EQ(f.ed补课日次->text(), QString());  // emptied
    EXPECT_EQ(f.ed公休时间->text(), u"无"_s);      // rewritten from the table
  }
  EXPECT_TRUE(f.FHanded排课周期);
}

TEST_F(wizard_dialog, StageCounts) {
  const struct {
    int E, M, A, N;
    QString stop;
  } cases[] = {{2, 9, 9, 5, u"一天节数过多!"_s}, {0, 9, 7, 0, KPlanMissing}, {0, 2, 1, 0, KPlanMissing}};
  for (const auto &c : cases) {
    std::unique_ptr<TfmNewTask> f = Ready();
    ChooseText(f->ed一天节数M, QString::number(c.E));
    ChooseText(f->ed一天节数A, QString::number(c.M));
    ChooseText(f->ed一天节数P, QString::number(c.A));
    ChooseText(f->ed一天节数N, QString::number(c.N));
    EXPECT_EQ(f->Periods(), c.E + c.M + c.A + c.N);
    EXPECT_EQ(f->FDH作息表.HNUM, f->Periods());
    EXPECT_EQ(Stop(*this, notes, *f), c.stop) << c.E << "+" << c.M << "+" << c.A << "+" << c.N;
  }
}

// The checks before the sheets, in their order, each with its caption and focus.
TEST_F(wizard_dialog, CalendarChecksInOrder) {
  TfmNewTask f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(Stop(*this, notes, f), u"请在本窗口下方设定本次排课所针对的学校类型！"_s);
  EXPECT_EQ(notes.Notices[0].Caption, u"提示"_s);
  EXPECT_EQ(notes.Notices[0].Kind, TNotifyKind::Info);
  EXPECT_TRUE(f.ed学校类型->hasFocus());
  Choose(f.ed学校类型, 3);
  EXPECT_EQ(Stop(*this, notes, f), u"请正确设定全校公休时间!"_s);
  EXPECT_TRUE(f.ed公休时间->hasFocus());
  f.cmb公休时间->showPopup();
  f.cmb公休时间->hidePopup();
  Q_EMIT f.cmb公休时间->activated(0);  // 无休
  EXPECT_EQ(f.ed公休时间->text(), u"无"_s);
  f.ed同嫌节次->setText(u"9"_s);
  EXPECT_EQ(Stop(*this, notes, f), u"请正确填写教师都嫌弃的节次"_s);
  EXPECT_EQ(notes.Notices[0].Kind, TNotifyKind::Error);
  EXPECT_TRUE(f.ed同嫌节次->hasFocus());
  f.ed同嫌节次->setText(u"上末,晚"_s.left(2));
  EXPECT_EQ(Stop(*this, notes, f), KPlanMissing);
  EXPECT_EQ(NTKO, nullptr);  // the model is freed whatever the outcome
}

TEST_F(wizard_dialog, LongBreaks) {
  const struct {
    QString text;
    bool ok;
  } cases[] = {{u"2-3"_s, true}, {u"4-5"_s, false}, {u"2-4"_s, false}, {u"无"_s, true},
               {u"1-2,6-7"_s, true}, {u"7-8"_s, false}, {u"2-3,"_s, false}};
  std::unique_ptr<TfmNewTask> f = Ready();
  for (const auto &c : cases) {
    f->ed大课间->setText(c.text);
    EXPECT_EQ(Stop(*this, notes, *f), c.ok ? KPlanMissing : u"请正确设置大课间!"_s) << c.text.toStdString();
  }
}

TEST_F(wizard_dialog, GoodPeriods) {
  std::unique_ptr<TfmNewTask> f = Ready();
  EXPECT_EQ(f->ed好及最好节次->text(), u"1(最好),2(最好),3,5"_s);
  const struct {
    QString text;
    bool ok;
  } cases[] = {{u"8"_s, false}, {u"7"_s, true}, {u"1(最好)"_s, true}, {u"0"_s, false}, {u"3(好)"_s, false},
               {u"1(最好),2(最好),3,5"_s, true}};
  for (const auto &c : cases) {
    f->ed好及最好节次->setText(c.text);
    EXPECT_EQ(Stop(*this, notes, *f), c.ok ? KPlanMissing : u"请正确设置教学效果好(最好)的节次!"_s)
        << c.text.toStdString();
  }
}

// At the dialog's own size every calendar field shows its text whole and from its start,
// the default good periods included; a text too long for its field tells itself in the
// field's tool-tip, above the field's hint.
TEST_F(wizard_dialog, CalendarFieldsShowTheirWholeTexts) {
  std::unique_ptr<TfmNewTask> f = Ready();
  QApplication::processEvents();
  for (TButtonEdit *e : {f->ed公休时间, f->ed补课日次, f->ed大课间, f->ed好及最好节次, f->ed同嫌节次}) {
    SCOPED_TRACE(e->objectName().toStdString());
    EXPECT_EQ(e->cursorPosition(), 0);
    // The text, the field's frame and its button.
    EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + 30, e->width()) << e->text().toStdString();
  }
  TButtonEdit *good = f->ed好及最好节次;
  EXPECT_EQ(good->text(), u"1(最好),2(最好),3,5"_s);
  good->setText(u"1(最好),2(最好),3(最好),4(最好),5,6,7,8,9,10,11,12,13,14,15,16"_s);
  good->setToolTip(u"双击设置"_s);
  good->resize(120, good->height());
  QToolTip::hideText();
  QHelpEvent help(QEvent::ToolTip, good->rect().center(), good->mapToGlobal(good->rect().center()));
  QApplication::sendEvent(good, &help);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), good->text() + u"\n双击设置"_s);
}

// Defaults follow the period counts until the user sets the field.
TEST_F(wizard_dialog, DefaultsFollowThePeriodCounts) {
  TfmNewTask f(nullptr);
  EXPECT_EQ(f.ed同嫌节次->text(), u"4"_s);
  const struct {
    QString M, A;
    QString good, disliked;
  } cases[] = {{u"2"_s, u"3"_s, u"1(最好),2,3"_s, u"无"_s},
               {u"5"_s, u"1"_s, u"1(最好),2(最好),3"_s, u"5"_s},
               {u"4"_s, u"3"_s, u"1(最好),2(最好),3,5"_s, u"4"_s}};
  for (const auto &c : cases) {
    ChooseText(f.ed一天节数A, c.M);
    ChooseText(f.ed一天节数P, c.A);
    EXPECT_EQ(f.ed好及最好节次->text(), c.good);
    EXPECT_EQ(f.ed同嫌节次->text(), c.disliked);
  }
  f.FHanded好及最好节次 = true;
  f.FHanded同嫌节次 = true;
  ChooseText(f.ed一天节数A, u"6"_s);
  EXPECT_EQ(f.ed好及最好节次->text(), u"1(最好),2(最好),3,5"_s);
  EXPECT_EQ(f.ed同嫌节次->text(), u"4"_s);
}

TEST_F(wizard_dialog, FileNameSettings) {
  const struct {
    QString name;
    int kind;  // index in the school kind list, -1 none
    QString cycle;
    QString E, M, A, N;
    QString rest;
  } cases[] = {
      {u"初中上4下3晚2周六周日双休"_s, 2, u"不分单双周"_s, u"0"_s, u"4"_s, u"3"_s, u"2"_s, u"六,日"_s},
      {u"卫生职业高中区分单双周早1上5周日单休"_s, 4, u"区分单双周"_s, u"1"_s, u"5"_s, u"3"_s, u"0"_s, u"日"_s},
      {u"幼儿园暂行11天课表"_s, 0, u"暂行11天课表"_s, u"0"_s, u"4"_s, u"3"_s, u"0"_s, u"--待定--"_s},
      {u"小学14天大周循环周末休二天下2"_s, 1, u"14天大周循环"_s, u"0"_s, u"4"_s, u"2"_s, u"0"_s, u"⒀,⒁"_s},
      // Counts the lists do not offer are left alone.
      {u"课表上1早7"_s, -1, u"不分单双周"_s, u"0"_s, u"4"_s, u"3"_s, u"0"_s, u"--待定--"_s},
  };
  for (const auto &c : cases) {
    TfmNewTask f(nullptr);
    f.ReadSettingsOfFileName(c.name);
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(f.ed学校类型->currentIndex(), c.kind);
    EXPECT_EQ(f.ed排课周期->currentText(), c.cycle);
    EXPECT_EQ(f.ed一天节数M->currentText(), c.E);
    EXPECT_EQ(f.ed一天节数A->currentText(), c.M);
    EXPECT_EQ(f.ed一天节数P->currentText(), c.A);
    EXPECT_EQ(f.ed一天节数N->currentText(), c.N);
    EXPECT_EQ(f.ed公休时间->text(), c.rest);
    EXPECT_EQ(f.FDH作息表.DNUM, f.DDNum());
    EXPECT_EQ(f.FDH作息表.HNUM, f.Periods());
    // Nothing read from a file name counts as set by hand.
    EXPECT_FALSE(f.FHanded学校类型 || f.FHanded排课周期 || f.FHanded公休时间);
  }
}

TEST_F(wizard_dialog, HandSetValuesWinOverTheFileName) {
  TfmNewTask f(nullptr);
  ChooseText(f.ed一天节数A, u"6"_s);
  Choose(f.ed学校类型, 3);
  ChooseText(f.ed排课周期, u"区分单双周"_s);
  f.ReadSettingsOfFileName(u"初中不分单双周上5下4"_s);
  EXPECT_EQ(f.ed一天节数A->currentText(), u"6"_s);
  EXPECT_EQ(f.ed一天节数P->currentText(), u"4"_s);
  EXPECT_EQ(f.ed学校类型->currentText(), u"高中"_s);
  EXPECT_EQ(f.ed排课周期->currentText(), u"区分单双周"_s);
  EXPECT_EQ(f.ed好及最好节次->text(), u"1(最好),2(最好),3,7"_s);
}

TEST_F(wizard_dialog, RestPresets) {
  const struct {
    QString cycle;
    QStringList items;
  } lists[] = {
      {u"不分单双周"_s, {u"无休"_s, u"周日单休"_s, u"周六周日双休"_s, u"详细自定义.."_s}},
      {u"14天大周循环"_s,
       {u"无休"_s, u"周末休一天"_s, u"周末休二天"_s, u"周末休三天"_s, u"周末休四天"_s, u"详细自定义.."_s}},
      {u"暂行5天课表"_s, {u"无休"_s, u"详细自定义.."_s}},
  };
  for (const auto &l : lists) {
    TfmNewTask f(nullptr);
    ChooseText(f.ed排课周期, l.cycle);
    f.cmb公休时间->showPopup();
    QStringList items;
    for (int i = 0; i < f.cmb公休时间->count(); ++i) items.append(f.cmb公休时间->itemText(i));
    f.cmb公休时间->hidePopup();
    EXPECT_EQ(items, l.items);
  }
  // 周末休二天 of the 14-day cycle: days 13 and 14 rest, the combo cleared.
  TfmNewTask f(nullptr);
  ChooseText(f.ed排课周期, u"14天大周循环"_s);
  f.cmb公休时间->showPopup();
  f.cmb公休时间->hidePopup();
  Q_EMIT f.cmb公休时间->activated(2);
  EXPECT_EQ(RestCells(f.FDH作息表), u"12.0 12.1 12.2 12.3 12.4 12.5 12.6 13.0 13.1 13.2 13.3 13.4 13.5 13.6"_s);
  EXPECT_EQ(f.ed公休时间->text(), u"⒀,⒁"_s);
  EXPECT_TRUE(f.FHanded公休时间);
  EXPECT_EQ(f.cmb公休时间->currentIndex(), -1);
  EXPECT_EQ(f.cmb公休时间->currentText(), QString());
}

// "详细自定义.." and a double-click on the field open the board; OK takes its cells.
TEST_F(wizard_dialog_fields, RestTimesThroughTheBoard) {
  TfmNewTask f(nullptr);
  ChooseText(f.ed一天节数A, u"2"_s);
  ChooseText(f.ed一天节数P, u"1"_s);
  f.cmb公休时间->showPopup();
  f.cmb公休时间->hidePopup();
  DriveModal([&] { Q_EMIT f.cmb公休时间->activated(3); },
             [](QDialog *d) {
               auto *r = static_cast<TfmNewTask公休时间 *>(d);
               EXPECT_EQ(r->ddnum, 7);
               EXPECT_EQ(r->一天节数Total, 3);
               QTest::mouseDClick(r->FScrb, Qt::LeftButton, {}, r->FScrb->Geometry().DayHeaderRect(2).center());
               QTest::mouseClick(r->FScrb, Qt::LeftButton, {}, r->FScrb->Geometry().CellRect(3, 2).center());
               QTest::mouseClick(r->BtnOk, Qt::LeftButton);
             });
  EXPECT_EQ(RestCells(f.FDH作息表), u"2.0 2.1 2.2 3.2"_s);
  EXPECT_EQ(f.ed公休时间->text(), u"三,四‥"_s);
  EXPECT_TRUE(f.FHanded公休时间);
  // Cancel leaves everything.
  DriveModal([&] { QTest::mouseDClick(f.ed公休时间, Qt::LeftButton); }, [](QDialog *d) { d->reject(); });
  EXPECT_EQ(RestCells(f.FDH作息表), u"2.0 2.1 2.2 3.2"_s);
  // A new period count keeps the rest of the period before it.
  ChooseText(f.ed一天节数N, u"1"_s);
  EXPECT_EQ(RestCells(f.FDH作息表), u"2.0 2.1 2.2 2.3 3.2 3.3"_s);
}

TEST_F(wizard_dialog_fields, MakeupDays) {
  const struct {
    QString text;
    bool ok;
    std::vector<int> am, pm;  // days
  } cases[] = {{u"六上午,日"_s, true, {5, 6}, {6}},
               {u"无"_s, true, {}, {}},
               {QString(), true, {}, {}},
               {u"一下午,一上午"_s, true, {0}, {0}},
               {u"八,二"_s, false, {1}, {1}}};
  const std::vector<QString> ids = TDay::GetIDArray_Default(1, 7);
  for (const auto &c : cases) {
    std::vector<TAPArray<bool>> flags;
    EXPECT_EQ(NTKReadMakeupDays(c.text, ids, flags), c.ok) << c.text.toStdString();
    std::vector<int> am, pm;
    for (int d = 0; d < 7; ++d) {
      if (flags[static_cast<size_t>(d)][SType::A]) am.push_back(d);
      if (flags[static_cast<size_t>(d)][SType::P]) pm.push_back(d);
    }
    EXPECT_EQ(am, c.am) << c.text.toStdString();
    EXPECT_EQ(pm, c.pm) << c.text.toStdString();
  }

  // Through the dialog: the rows show the field, OK writes it back.
  TfmNewTask f(nullptr);
  f.ed补课日次->setText(u"六上午,日"_s);
  DriveModal([&] { f.ed补课日次->Button()->trigger(); },
             [](QDialog *d) {
               auto *m = static_cast<TfmNewTask补课日次 *>(d);
               EXPECT_EQ(m->FDArray_cb[5]->currentText(), u"仅上午"_s);
               EXPECT_EQ(m->FDArray_cb[6]->currentText(), u"上下午"_s);
               m->FDArray_cb[6]->setCurrentIndex(2);
               QTest::mouseClick(m->BtnOk, Qt::LeftButton);
             });
  EXPECT_EQ(f.ed补课日次->text(), u"六上午,日下午"_s);
  EXPECT_TRUE(f.FHanded补课日次);
}

// A cycle taken from the file name keeps the make-up field; a day the new cycle lacks is
// refused at confirmation instead of failing the day lookup.
TEST_F(wizard_dialog_fields, MakeupDaysOfAnotherCycleAreRefused) {
  std::unique_ptr<TfmNewTask> f = Ready();
  f->ed补课日次->setText(u"六"_s);
  f->ReadSettingsOfFileName(u"14天大周循环"_s);
  EXPECT_EQ(f->ed补课日次->text(), u"六"_s);
  EXPECT_EQ(f->FDH作息表.DNUM, 14);
  EXPECT_EQ(Stop(*this, notes, *f), u"补课日次中有当前排课周期所没有的日次，请重新设置补课日次!"_s);
  EXPECT_EQ(NTKO, nullptr);
  // Opening the dialog drops the unknown day.
  DriveModal([&] { QTest::mouseDClick(f->ed补课日次, Qt::LeftButton); },
             [](QDialog *d) { QTest::mouseClick(static_cast<TfmNewTask补课日次 *>(d)->BtnOk, Qt::LeftButton); });
  EXPECT_EQ(f->ed补课日次->text(), u"无"_s);
}

// A field holding items the dialog does not offer: the question first; No leaves it.
TEST_F(wizard_dialog_fields, InvalidItemsAskFirst) {
  struct Case {
    TButtonEdit *TfmNewTask::*field;
    QString text;
    QString question;
    QString afterYes;
  };
  const Case cases[] = {
      {&TfmNewTask::ed大课间, u"2-3,4-5"_s, u"某些大课间无效，是否修正重新设置?"_s, u"2-3"_s},
      {&TfmNewTask::ed好及最好节次, u"1(最好),8"_s, u"某些好节次无效，是否修正重新设置?"_s, u"1(最好)"_s},
      {&TfmNewTask::ed同嫌节次, u"4,晚"_s, u"某些节次无效，是否修正重新设置?"_s, u"4"_s},
  };
  for (const Case &c : cases) {
    TfmNewTask f(nullptr);
    TButtonEdit *e = f.*(c.field);
    e->setText(c.text);
    notes.Clear();
    notes.Answer(TAskAnswer::No);
    e->Button()->trigger();
    EXPECT_EQ(notes.Single().Text, c.question);
    EXPECT_EQ(notes.Single().Caption, u"提示"_s);
    EXPECT_EQ(e->text(), c.text);

    notes.Clear();
    notes.Answer(TAskAnswer::Yes);
    DriveModal([&] { e->Button()->trigger(); },
               [](QDialog *d) { QTest::mouseClick(static_cast<TNTKCalendarDialog *>(d)->BtnOk, Qt::LeftButton); });
    EXPECT_EQ(e->text(), c.afterYes);
  }
}

TEST_F(wizard_dialog_fields, GoodAndDislikedThroughTheirDialogs) {
  TfmNewTask f(nullptr);
  DriveModal([&] { QTest::mouseDClick(f.ed好及最好节次, Qt::LeftButton); },
             [](QDialog *d) {
               auto *g = static_cast<TfmNewTask好及最好节次 *>(d);
               EXPECT_EQ(g->GetSelecteds(), (std::vector<TGoodPeriod>{{1, 2}, {2, 2}, {3, 1}, {5, 1}}));
               QTest::mouseClick(g->FCKList[1], Qt::LeftButton);
               QTest::mouseClick(g->BtnOk, Qt::LeftButton);
             });
  EXPECT_EQ(f.ed好及最好节次->text(), u"1(最好),3,5"_s);
  DriveModal([&] { f.ed同嫌节次->Button()->trigger(); },
             [](QDialog *d) {
               auto *g = static_cast<TfmNewTask同嫌节次 *>(d);
               QTest::mouseClick(g->FCKList[3], Qt::LeftButton);
               QTest::mouseClick(g->BtnOk, Qt::LeftButton);
             });
  EXPECT_EQ(f.ed同嫌节次->text(), u"无"_s);
  EXPECT_TRUE(f.FHanded好及最好节次 && f.FHanded同嫌节次);
}

// Unique local names: the smallest free number, names compared without case, odd files
// ignored.
TEST_F(wizard_dialog, UniqueLocalNames) {
  const struct {
    QStringList files;
    QString name;
  } cases[] = {
      {{}, u"N"_s},
      {{u"N.jsz"_s}, u"N(2)"_s},
      {{u"N.jsz"_s, u"N(2).jsz"_s}, u"N(3)"_s},
      {{u"N.jsz"_s, u"N(3).jsz"_s}, u"N(2)"_s},
      {{u"N(2).jsz"_s}, u"N"_s},
      {{u"n.JSZ"_s, u"n(2).jsz"_s}, u"N(3)"_s},
      {{u"N.jsz"_s, u"N(x).jsz"_s, u"N().jsz"_s, u"N(0).jsz"_s, u"N(-2).jsz"_s, u"N(99999999999999999999).jsz"_s}, u"N(2)"_s},
      {{u"N.jsz"_s, u"NN(2).jsz"_s, u"N(2).txt"_s, u"N(2)a.jsz"_s}, u"N(2)"_s},
  };
  for (const auto &c : cases) {
    QTemporaryDir dir;
    for (const QString &file : c.files) {
      QFile f(dir.path() + u"/"_s + file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(UniqueLocalTaskName(dir.path(), u"N"_s), c.name) << c.files.join(u' ').toStdString();
  }
  // A folder in the way counts as taken; a missing folder as empty.
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(u"N.jsz"_s);
  EXPECT_EQ(UniqueLocalTaskName(dir.path(), u"N"_s), u"N(2)"_s);
  EXPECT_EQ(UniqueLocalTaskName(dir.path() + u"/none"_s, u"N"_s), u"N"_s);
}

TEST_F(wizard_dialog, NewLocalFilesNeverReplaceOldOnes) {
  QTemporaryDir dir;
  QString file, error;
  ASSERT_TRUE(WriteNewLocalTaskFile(dir.path() + u"/datas"_s, u"N"_s, "abc", file, error)) << error.toStdString();
  EXPECT_EQ(file, dir.path() + u"/datas/N.jsz"_s);
  EXPECT_FALSE(WriteNewLocalTaskFile(dir.path() + u"/datas"_s, u"N"_s, "xyz", file, error));
  EXPECT_TRUE(error.contains(u"已存在"_s));
  QFile f(dir.path() + u"/datas/N.jsz"_s);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("abc"));
  for (const QString &bad : {u"../N"_s, u"a/b"_s, u".."_s, QString()})
    EXPECT_FALSE(WriteNewLocalTaskFile(dir.path() + u"/datas"_s, bad, "x", file, error)) << bad.toStdString();
  EXPECT_EQ(QDir(dir.path() + u"/datas"_s).entryList(QDir::Files), (QStringList{u"N.jsz"_s}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// ---- import, tabs and the controls

TEST_F(wizard_dialog_import, TabsShowOnlyTheImportedSheets) {
  const TRows block = {{u"初一1"_s}, {u"节次"_s, u"星期一"_s}};
  const QString many = Book(u"many.xls"_s, PlanRows(),
                            {{u"班级设置"_s, {{u"名称"_s}, {u"初一1"_s}}}, {u"科目指定时间不排课"_s, {{u"数学"_s}}}});
  std::unique_ptr<TfmNewTask> f = Imported(many);
  EXPECT_TRUE(f->pg->isVisible());
  EXPECT_FALSE(f->Image1->isVisible());
  EXPECT_TRUE(f->pg->tabBar()->isVisible());
  std::vector<bool> shown;
  for (int i = 0; i < f->pg->count(); ++i) shown.push_back(f->pg->isTabVisible(i));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, false, false}));
  EXPECT_EQ(f->pg->currentIndex(), 0);
  EXPECT_NE(f->FGrids[1], nullptr);
  EXPECT_EQ(f->FGrids[2], nullptr);
  // After import: workbook and sheet locked, confirmation open.
  EXPECT_FALSE(f->plXls->isEnabled());
  EXPECT_FALSE(f->BtnImport->isEnabled());
  EXPECT_TRUE(f->BtnClear->isEnabled());
  EXPECT_TRUE(f->BtnOK->isEnabled());

  // 清空: back to before the import, the workbook and sheet still chosen.
  QTest::mouseClick(f->BtnClear, Qt::LeftButton);
  for (TNTKGrid *g : f->FGrids) EXPECT_EQ(g, nullptr);
  for (int i = 0; i < f->pg->count(); ++i) EXPECT_FALSE(f->pg->isTabVisible(i));
  EXPECT_FALSE(f->pg->isVisible());
  EXPECT_TRUE(f->plXls->isEnabled());
  EXPECT_FALSE(f->BtnOK->isEnabled());
  EXPECT_EQ(f->edXLSFile->text(), QFileInfo(many).absoluteFilePath());
  EXPECT_EQ(f->edXlsSheet->currentText(), u"总体规划"_s);

  // The plan alone: no tab shown.
  std::unique_ptr<TfmNewTask> g = Imported(Book(u"alone.xls"_s));
  EXPECT_FALSE(g->pg->tabBar()->isVisible());
  EXPECT_EQ(g->pg->currentIndex(), 0);
  EXPECT_TRUE(notes.Notices.empty()) << notes.Texts().join(u" | ").toStdString();
}

TEST_F(wizard_dialog_import, ChoosingAndImportingTheWorkbook) {
  TfmNewTask f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  // Before import only the workbook, the calendar, the name and 取消 are open.
  EXPECT_TRUE(f.BtnImport->isEnabled());
  EXPECT_FALSE(f.BtnClear->isEnabled());
  EXPECT_FALSE(f.BtnOK->isEnabled());
  EXPECT_TRUE(f.Image1->isVisible());
  QTest::mouseClick(f.BtnImport, Qt::LeftButton);
  EXPECT_EQ(notes.Single().Text, u"请选择要导入的XLS文件!"_s);

  // Not a workbook: said so, nothing chosen.
  notes.Clear();
  QFile junk(GBaseFolder + u"junk.xls"_s);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a workbook");
  junk.close();
  f.ChooseXlsFile(junk.fileName());
  EXPECT_EQ(notes.Single().Kind, TNotifyKind::Error);
  EXPECT_EQ(f.edXLSFile->text(), QString());
  EXPECT_EQ(f.edXlsSheet->count(), 0);

  // Two sheets: the list open, the first chosen; the name follows the workbook.
  const QString two = Book(u"高一(3)班 课表.xls"_s, PlanRows(), {{u"其它"_s, {{u"x"_s}}}});
  f.ChooseXlsFile(two);
  EXPECT_EQ(f.edXlsSheet->count(), 2);
  EXPECT_TRUE(f.edXlsSheet->isEnabled());
  EXPECT_EQ(f.edXlsSheet->currentIndex(), 0);
  EXPECT_EQ(f.edInstNameNative->text(), u"高一3班课表"_s);
  // One sheet: the list closed.
  const QString one = Book(u"单表.xls"_s);
  f.ChooseXlsFile(one);
  EXPECT_FALSE(f.edXlsSheet->isEnabled());
  EXPECT_EQ(f.edInstNameNative->text(), u"单表"_s);
  notes.Clear();
  f.edXlsSheet->setCurrentIndex(-1);
  QTest::mouseClick(f.BtnImport, Qt::LeftButton);
  EXPECT_EQ(notes.Single().Text, u"请选择具体工作表格"_s);

  // A typed name is kept when another workbook is chosen; leaving the edit cleans it.
  FocusOn(f.edInstNameNative);
  f.edInstNameNative->selectAll();
  TypeText(f.edInstNameNative, u"我的 任务!"_s);
  EXPECT_FALSE(f.FAutoInstNameNative);
  FocusOn(f.btnCancel);
  EXPECT_EQ(f.edInstNameNative->text(), u"我的任务"_s);
  f.ChooseXlsFile(two);
  EXPECT_EQ(f.edInstNameNative->text(), u"我的任务"_s);
}

// The field's button (and a double-click) opens the chooser in the program's folder.
TEST_F(wizard_dialog_import, TheWorkbookButtonOpensTheChooser) {
  TfmNewTask f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const QString first = Book(u"初中.xls"_s);
  DriveModal([&] { f.edXLSFile->Button()->trigger(); },
             [&](QDialog *d) {
               auto *fd = qobject_cast<QFileDialog *>(d);
               ASSERT_NE(fd, nullptr);
               EXPECT_EQ(fd->windowTitle(), u"请选择Excel名单文件(97-2003格式)"_s);
               EXPECT_EQ(QDir(fd->directory()).canonicalPath(), QDir(GBaseFolder).canonicalPath());
               fd->selectFile(first);
               d->accept();
             });
  EXPECT_EQ(f.edXLSFile->text(), QFileInfo(first).absoluteFilePath());
  EXPECT_EQ(f.edInstNameNative->text(), u"初中"_s);
  DriveModal([&] { QTest::mouseDClick(f.edXLSFile, Qt::LeftButton); }, [](QDialog *d) { d->reject(); });
  EXPECT_EQ(f.edXLSFile->text(), QFileInfo(first).absoluteFilePath());
}

TEST_F(wizard_dialog_import, StorageChoiceFollowsTheAccount) {
  const struct {
    QChar place, defaultPlace;
    bool visible, cloud, local;
  } cases[] = {{u'☉', u'网', true, true, false},
               {u'☉', u'地', true, false, true},
               {u'地', u'地', false, false, true},
               {u'网', u'网', false, true, false}};
  for (const auto &c : cases) {
    GClientUser.存储位置 = c.place;
    GClientUser.默认存储位置 = c.defaultPlace;
    TfmNewTask f(nullptr);
    f.show();
    EXPECT_EQ(f.rd网络存储->isVisible(), c.visible);
    EXPECT_EQ(f.rd本地存储->isVisible(), c.visible);
    EXPECT_EQ(f.rd网络存储->isChecked(), c.cloud);
    EXPECT_EQ(f.rd本地存储->isChecked(), c.local);
    if (!c.visible) {
      EXPECT_EQ(f.edInstNameNative->width(), 332);
    }
    QChar storage;
    ASSERT_TRUE(f.get存储位置(storage));
    EXPECT_EQ(storage, c.place == u'☉' ? (c.cloud ? u'网' : u'地') : c.place);
  }
  GClientUser.NewInstStoraged = false;
  TfmNewTask f(nullptr);
  QChar storage;
  ASSERT_TRUE(f.get存储位置(storage));
  EXPECT_EQ(storage, u' ');
}

}  // namespace
}  // namespace wizard_test
