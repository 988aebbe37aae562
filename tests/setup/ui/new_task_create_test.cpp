// The wizard end to end: a workbook imported and confirmed into a stored task, locally
// (unique names, the file read back), online and not stored; and every way a
// confirmation can fail leaving the dialog open, no file and the former task current.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/task_payload.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/coursub.h"
#include "model/teacher.h"
#include "service/service_store.h"
#include "setup/ui/new_task_storage.h"
#include "setup/ui/ntk_plan_page.h"
#include "shell/login_dialog.h"
#include "shell/client_records.h"
#include "tests/setup/ui/new_task_fixture.h"

namespace wizard_test {
namespace {

using wizard_create = WizardTest;

const QString KBookName = u"初中上4下3晚2周六周日双休"_s;
// School kind and rest days from the name, the rest as the lists start.
const QString KWeekBook = u"初中周六周日双休.xls"_s;

// Confirms; true when the dialog closed with a new task.
bool Confirm(TfmNewTask &f) {
  QTest::mouseClick(f.BtnOK, Qt::LeftButton);
  return f.result() == QDialog::Accepted && f.FNewInst;
}

// A confirmation refused with one error: the dialog stays open, nothing is stored, the
// former task is still current. The error's text.
QString RefusedConfirm(TfmNewTask &f, TInst *former, TCapturingNotifier &notes) {
  EXPECT_FALSE(Confirm(f));
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(GInst, former);
  EXPECT_FALSE(QDir(GBaseFolder + u"datas"_s).exists() && !QDir(GBaseFolder + u"datas"_s).isEmpty());
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  return n.Text;
}

TEST_F(wizard_create, StoresUnderAUniqueNameAndReadsBack) {
  const QString file = Book(KBookName + u".xls"_s);
  for (const QString &expected : QStringList{KBookName, KBookName + u"(2)"_s}) {
    std::unique_ptr<TfmNewTask> f = Imported(file);
    EXPECT_EQ(f->edInstNameNative->text(), KBookName);
    ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
    EXPECT_TRUE(notes.Notices.empty()) << notes.Texts().join(u" | ").toStdString();
    TInst *inst = f->FNewInst.get();
    EXPECT_EQ(GInst, inst);
    EXPECT_EQ(inst->FName, expected);
    EXPECT_EQ(inst->F存储位置, u'地');
    EXPECT_TRUE(QFileInfo::exists(DatasFile(expected)));
    EXPECT_EQ(inst->FCTID.size(), 14);
    EXPECT_EQ(NewTaskNames().constLast(), expected);
    Keep(std::move(f->FNewInst));
  }

  // The stored document: 初中, 7 days of 0 + 4 + 3 + 2 periods, the last two days resting.
  nlohmann::ordered_json jo;
  QString error;
  ASSERT_TRUE(LoadZipJsonFile(DatasFile(KBookName), jo, error)) << error.toStdString();
  EXPECT_EQ(jo["SchoolKind"].get<std::string>(), "初中");
  std::unique_ptr<TInst> back = TInst::CreateFromJosn(jo);
  const TCalen &c = *back->FCalen;
  EXPECT_EQ(c.NUM_D(), 7);
  EXPECT_EQ(c.SArray_NOH(), (TSArray<uint8_t>{{0, 4, 3, 2}}));
  for (int d = 0; d < 7; ++d)
    for (int h = 0; h < c.NUM_H(); ++h) EXPECT_EQ(c.ArrayDHours()[d][h]->Rest(), d >= 5) << d << "," << h;
  Keep(std::move(back));
}

TEST_F(wizard_create, ARefusedWorkbookWritesNothingAndKeepsTheFormerTask) {
  Keep(std::make_unique<TInst>());
  TInst *former = GInst;
  // A count for odd and even weeks in a weekly cycle.
  std::unique_ptr<TfmNewTask> f = Imported(Book(KBookName + u".xls"_s, PlanRows(u"3|2"_s)));
  const QString refusal = RefusedConfirm(*f, former, notes);
  EXPECT_TRUE(refusal.contains(u"区分单双周"_s)) << refusal.toStdString();

  // Corrected in the grid, the same dialog confirms.
  notes.Clear();
  auto *plan = static_cast<TNTKGrid *>(f->FGrids[0]);
  plan->SetCells(2, 3, u"5"_s);
  ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
  Keep(std::move(f->FNewInst));
}

// Sheets that together make more of a kind than a task can save are refused at the
// confirmation, before the task is built: here 64 classes of 512 custom class groups
// each, which with "所有班级" make one class group more than a task holds.
TEST_F(wizard_create, MoreGroupsThanATaskHoldsAreRefused) {
  Keep(std::make_unique<TInst>());
  TInst *former = GInst;
  TRows plan = PlanRows();
  plan.resize(2);
  TRows settings{{u"名称"_s, u"自定义组别"_s}};
  for (int b = 0; b < 64; ++b) {
    const QString name = u"C%1"_s.arg(b);
    plan.push_back({name, u"5"_s, u"张三"_s, u"6"_s, u"王五"_s});
    QStringList groups;
    for (int g = 0; g < 512; ++g) groups << u"G%1"_s.arg(b * 512 + g);
    settings.push_back({name, groups.join(u',')});
  }
  std::unique_ptr<TfmNewTask> f = Imported(Book(KWeekBook, plan, {{u"班级设置"_s, settings}}));
  EXPECT_FALSE(Confirm(*f));
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(GInst, former);
  EXPECT_FALSE(QDir(GBaseFolder + u"datas"_s).exists());
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_TRUE(n.Text.startsWith(u"班级组（"_s) && n.Text.contains(u"共 32769 个，超过一个任务能保存的 32767 个"_s))
      << n.Text.toStdString();
}

// A teacher named like a group the task makes by itself (the head teachers') is refused
// at confirmation with what takes the name; corrected in the grid, the dialog confirms.
TEST_F(wizard_create, ANameTakenInASharedSpaceIsRefusedWithWhatTakesIt) {
  Keep(std::make_unique<TInst>());
  TInst *former = GInst;
  TRows plan = PlanRows();
  plan[2][2] = plan[3][2] = u"班主任"_s;
  std::unique_ptr<TfmNewTask> f = Imported(Book(KBookName + u".xls"_s, plan));
  const QString refusal = RefusedConfirm(*f, former, notes);
  EXPECT_TRUE(refusal.startsWith(u"以下名称重复，请修正后再建立任务:\r\n“班主任”同时是教师、班主任组的名称"_s))
      << refusal.toStdString();

  notes.Clear();
  auto *grid = static_cast<TNTKGrid *>(f->FGrids[0]);
  grid->SetCells(3, 3, u"张三"_s);
  grid->SetCells(3, 4, u"张三"_s);
  ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
  Keep(std::move(f->FNewInst));
}

// The reason a local file could not be written is shown; nothing is left behind.
TEST_F(wizard_create, AFailedLocalWriteIsReported) {
  Keep(std::make_unique<TInst>());
  TInst *former = GInst;
  QFile blocker(GBaseFolder + u"datas"_s);  // a file where the folder belongs
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  std::unique_ptr<TfmNewTask> f = Imported(Book(KBookName + u".xls"_s));
  EXPECT_FALSE(Confirm(*f));
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(GInst, former);
  EXPECT_EQ(f->FNewInst, nullptr);
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_TRUE(n.Text.contains(u"datas"_s)) << n.Text.toStdString();
  EXPECT_TRUE(NewTaskNames().isEmpty());
}

// The name becomes a file name: cleaned again at confirmation however the edit was left,
// refused when nothing is left of it.
TEST_F(wizard_create, TheNameIsCleanedBeforeItBecomesAFile) {
  std::unique_ptr<TfmNewTask> f = Imported(Book(KWeekBook));
  f->edInstNameNative->setText(u"../../初一 任务"_s);
  ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(f->FNewInst->FName, u"初一任务"_s);
  EXPECT_TRUE(QFileInfo::exists(DatasFile(u"初一任务"_s)));
  Keep(std::move(f->FNewInst));

  std::unique_ptr<TfmNewTask> g = Imported(Book(KWeekBook));
  g->edInstNameNative->setText(u"../"_s);
  EXPECT_FALSE(Confirm(*g));
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Text, u"请正确填写本次任务名称!"_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_TRUE(g->edInstNameNative->hasFocus() || !g->isActiveWindow());
  EXPECT_EQ(QDir(GBaseFolder + u"datas"_s).entryList(QDir::Files).size(), 1);
}

// An account storing in both places with neither button checked: a notice, no task.
TEST_F(wizard_create, BothPlacesNeedAChoice) {
  GClientUser.存储位置 = u'☉';
  GClientUser.默认存储位置 = QChar();
  TInst *former = GInst;
  std::unique_ptr<TfmNewTask> f = Imported(Book(KWeekBook));
  EXPECT_TRUE(f->rd网络存储->isVisibleTo(f.get()));
  f->rd网络存储->setAutoExclusive(false);
  f->rd网络存储->setChecked(false);
  EXPECT_FALSE(Confirm(*f));
  EXPECT_EQ(notes.Single().Caption, u"提示"_s);
  EXPECT_EQ(GInst, former);

  notes.Clear();
  f->rd本地存储->setChecked(true);
  ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(f->FNewInst->F存储位置, u'地');
  Keep(std::move(f->FNewInst));
}

TEST_F(wizard_create, TheEntryRoutineHandsOverTheTask) {
  const QString file = Book(KBookName + u".xls"_s);
  GClientUser.ImmedAutoZoAfterNewTask = true;
  std::unique_ptr<TInst> inst;
  bool arrange = false;
  bool ok = false;
  DriveModal([&] { ok = RunNewTaskWizard(nullptr, inst, arrange); },
             [&](QDialog *d) {
               auto *f = static_cast<TfmNewTask *>(d);
               EXPECT_TRUE(f->ckImmedAutoPKAfter->isChecked());
               f->ChooseXlsFile(file);
               f->BtnImportClick();
               QTest::mouseClick(f->BtnOK, Qt::LeftButton);
             });
  ASSERT_TRUE(ok) << notes.Texts().join(u" | ").toStdString();
  ASSERT_NE(inst, nullptr);
  EXPECT_TRUE(arrange);
  EXPECT_EQ(GInst, inst.get());
  EXPECT_EQ(inst->FName, KBookName);
  Keep(std::move(inst));

  // Cancelled: nothing.
  DriveModal([&] { ok = RunNewTaskWizard(nullptr, inst, arrange); },
             [](QDialog *d) { QTest::mouseClick(static_cast<TfmNewTask *>(d)->btnCancel, Qt::LeftButton); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(inst, nullptr);
}

// Online and unstored tasks through the embedded local service.
class WizardOnline : public WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    ASSERT_TRUE(FService.isValid());
    {
      TLocalServiceOptions o;
      o.DataFolder = FService.path();
      TLocalService admin(o);
      QString error;
      ASSERT_TRUE(admin.AddAccount(TNewAccount{u"u1"_s, u"secret-1"_s, {}, 20, false}, error)) << error.toStdString();
    }
    SetServiceAddress(TServiceAddress{QString(), FService.path()});
    QString refusal;
    ASSERT_TRUE(GetISr()->Login2022帐号(QString(), u"u1"_s, u"secret-1"_s, QString(), QString(), QString(), refusal,
                                         FLoginAnswer))
        << refusal.toStdString();
    nlohmann::ordered_json jo;
    QString error;
    ASSERT_TRUE(ReadServiceAnswer(FLoginAnswer, jo, error)) << error.toStdString();
    GUserCode = u"u1"_s;
    GPassword = TClientUser::CreateFromJosn(jo["ClientUser"]).PW;
  }
  QTemporaryDir FService;
  QByteArray FLoginAnswer;  // the service's answer to the login
};

using wizard_create_service = WizardOnline;

// The second task of the name takes the name the service gives it beside the first.
TEST_F(wizard_create_service, OnlineTheServiceNamesTheTask) {
  GClientUser.存储位置 = u'网';
  const QStringList names{KBookName, KBookName + u"(2)"_s};
  for (qsizetype i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    std::unique_ptr<TfmNewTask> f = Imported(Book(KBookName + u".xls"_s));
    ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
    EXPECT_EQ(f->FNewInst->FName, names[i]);
    EXPECT_FALSE(f->FNewInst->FCTID.isEmpty());
    EXPECT_FALSE(QDir(GBaseFolder + u"datas"_s).exists());
    const std::vector<TInstInfo> infos = GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity);
    ASSERT_EQ(infos.size(), size_t(i + 1));
    EXPECT_EQ(infos[0].Name_, names[i]);
    EXPECT_EQ(infos[0].CTID_, f->FNewInst->FCTID);
    Keep(std::move(f->FNewInst));
  }
}

// With the archive full and the policy to delete the oldest, the new task is stored under
// its name and the user learns which stored task made room.
TEST_F(wizard_create_service, AFullArchiveSaysWhichStoredTaskMadeRoom) {
  GClientUser.存储位置 = u'网';
  GetISr()->任务存档存满处理方式Set(GUserCode, GPassword, GClientIPCity, 0);
  {
    TServiceStore store(FService.path());
    for (int i = 1; i <= 20; ++i) {
      TTaskRow t;
      t.Id = u"old%1"_s.arg(i);
      t.Code = u"u1"_s;
      t.Name = u"旧任务%1"_s.arg(i);
      t.LastPostMs = i;
      store.InsertTask(t, t.Name, QByteArray("x"));
    }
  }
  std::unique_ptr<TfmNewTask> f = Imported(Book(KBookName + u".xls"_s));
  ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(notes.Texts(), QStringList{u"任务存档已满，已自动删除最早的存档：“旧任务1”。"_s});
  EXPECT_EQ(f->FNewInst->FName, KBookName);
  const std::vector<TInstInfo> infos = GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity);
  ASSERT_EQ(infos.size(), 20u);
  EXPECT_EQ(infos[0].Name_, KBookName);
  EXPECT_EQ(infos[0].CTID_, f->FNewInst->FCTID);
  EXPECT_EQ(infos[19].Name_, u"旧任务2"_s);
  Keep(std::move(f->FNewInst));
}

// The first save of a new task refuses one the program could not open again, too large
// or refused by the reader, locally and online, before a file is made or the service is
// asked.
TEST_F(wizard_create_service, ATaskThatWouldNotOpenAgainIsNotStored) {
  GClientUser.存储位置 = u'网';
  const struct {
    const char *Name;
    std::function<void(TInst &)> Spoil;
    QString Says;
  } cases[] = {
      {"too large",
       [](TInst &inst) { inst.FRemarks.Add(u"大"_s, QString(static_cast<qsizetype>(KMaxInflatedPayload / 2), u'x')); },
       u"任务过大：任务数据有 16."_s},
      // A count with no piece behind it, as a faulty edit would leave it.
      {"unreadable",
       [](TInst &inst) {
         TWTASInt &n = inst.FElems.front()->F课节数[QType::正];
         ++n.Total;
         for (int &w : n.Seprs) ++w;
       },
       u"任务数据不是程序能打开的任务：TPatt.LoadItemsFromJosn"_s},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TfmNewTask> f = Imported(Book(KWeekBook));
    ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
    TInst &inst = *f->FNewInst;
    const size_t stored = GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity).size();
    c.Spoil(inst);
    for (const QChar storage : {u'地', u'网'}) {
      SCOPED_TRACE(QString(storage).toStdString());
      notes.Clear();
      TNewTaskStored as;
      EXPECT_FALSE(StoreNewTask(inst, storage, u"坏任务"_s, as));
      const TNotice n = notes.Single();
      EXPECT_TRUE(n.Text.contains(c.Says)) << n.Text.toStdString();
    }
    EXPECT_FALSE(QDir(GBaseFolder + u"datas"_s).exists());
    EXPECT_EQ(GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity).size(), stored);
    Keep(std::move(f->FNewInst));
  }
}

TEST_F(wizard_create_service, UnstoredTheServiceGrantsTheName) {
  GClientUser.NewInstStoraged = false;
  for (int run = 0; run < 2; ++run) {
    std::unique_ptr<TfmNewTask> f = Imported(Book(KWeekBook));
    ASSERT_TRUE(Confirm(*f)) << notes.Texts().join(u" | ").toStdString();
    EXPECT_EQ(f->FNewInst->F存储位置, u' ');
    EXPECT_EQ(f->FNewInst->FCTID.size(), 14);
    Keep(std::move(f->FNewInst));
  }
  // The names of this run go to the service, which keeps the second one apart.
  ASSERT_EQ(NewTaskNames().size(), 2);
  EXPECT_EQ(NewTaskNames()[0], u"初中周六周日双休"_s);
  EXPECT_NE(NewTaskNames()[1], u"初中周六周日双休"_s);
  EXPECT_FALSE(QDir(GBaseFolder + u"datas"_s).exists());
}

TEST_F(wizard_create_service, AnUnreachableServiceKeepsTheFormerTask) {
  Keep(std::make_unique<TInst>());
  TInst *former = GInst;
  SetServiceAddress(TServiceAddress{u"http://127.0.0.1:9"_s, {}});
  for (QChar storage : {u'网', u' '}) {
    notes.Clear();
    GClientUser.存储位置 = u'网';
    GClientUser.NewInstStoraged = storage != u' ';
    std::unique_ptr<TfmNewTask> f = Imported(Book(KWeekBook));
    EXPECT_FALSE(Confirm(*f));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(GInst, former);
    const TNotice n = notes.Single();
    EXPECT_EQ(n.Text, u"创建任务遇到异常,请重新尝试！"_s);
    EXPECT_EQ(n.Caption, u"提示"_s);
  }
  EXPECT_TRUE(NewTaskNames().isEmpty());
}

// The account and knowledge base the local service answers a login with, taken as the
// login dialog takes them; new tasks stay local.
class wizard_shipped_book : public WizardOnline {
protected:
  void SetUp() override {
    WizardOnline::SetUp();
    ASSERT_TRUE(ReadLoginAnswer(FLoginAnswer));
    GClientUser.NewInstStoraged = true;
    GClientUser.存储位置 = u'地';
  }
};

// A three-grade plan: two classes a grade, 语文 6, 6 and 7 lessons by grade, one teacher
// a grade for 语文, 数学 and 英语; with or without the grade column.
TRows ThreeGradePlan(bool withGrades) {
  TRows rows = {{u"班级"_s}, {u"班级"_s}};
  if (withGrades) {
    rows[0].push_back(u"年级"_s);
    rows[1].push_back(u"年级"_s);
  }
  const QStringList subjects = {u"语文"_s, u"数学"_s, u"英语"_s, u"体育"_s, u"音乐"_s, u"美术"_s};
  for (const QString &c : subjects) {
    rows[0].insert(rows[0].end(), {c, c});
    rows[1].insert(rows[1].end(), {u"正"_s, u"教师"_s});
  }
  const QStringList grades = {u"初一"_s, u"初二"_s, u"初三"_s};
  const QStringList chinese = {u"6"_s, u"6"_s, u"7"_s};
  for (int g = 0; g < 3; ++g)
    for (int k = 1; k <= 2; ++k) {
      std::vector<QString> row = {grades[g] + QString::number(k)};
      if (withGrades) row.push_back(grades[g]);
      const QString t = QString::number(g + 1);
      const QStringList cells = {chinese[g], u"语文师"_s + t, u"5"_s, u"数学师"_s + t, u"5"_s, u"英语师"_s + t,
                                 QString::number(2 + g % 2), u"体育师"_s, u"1"_s, u"音乐师"_s, u"1"_s, u"美术师"_s};
      row.insert(row.end(), cells.begin(), cells.end());
      rows.push_back(row);
    }
  return rows;
}

// 语文, 数学 and 英语 are main subjects, 体育, 音乐 and 美术 minor; the main subjects are
// divided so that each division's classes have the same count, so the task made from the
// plan opens its scene without a refusal and its main-subject teachers are known.
TEST_F(wizard_shipped_book, MainSubjectsAreChineseMathsAndEnglishAndTheTaskOpens) {
  for (const bool withGrades : {true, false}) {
    SCOPED_TRACE(withGrades ? "with grades" : "without grades");
    notes.Clear();
    std::unique_ptr<TfmNewTask> f =
        Imported(Book(withGrades ? u"初中周六周日双休甲.xls"_s : u"初中周六周日双休乙.xls"_s, ThreeGradePlan(withGrades)));
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    ASSERT_TRUE(f->result() == QDialog::Accepted && f->FNewInst) << notes.Texts().join(u" | ").toStdString();
    TInst *inst = f->FNewInst.get();
    Keep(std::move(f->FNewInst));
    for (TCourse *c : inst->FCourses) {
      const bool main = QStringList{u"语文"_s, u"数学"_s, u"英语"_s}.contains(c->Name());
      EXPECT_EQ(c->GetUOS_LPE(), main ? u"主"_s : u"副"_s) << c->Name().toStdString();
      for (TCoursub *cs : c->Coursubs()) EXPECT_EQ(cs->LPE(), main) << cs->Name().toStdString();
    }
    EXPECT_GT(inst->FNames_Course.value(u"语文"_s)->Coursubs().size(), 1u);
    TError2 err;
    EXPECT_TRUE(inst->CheckBefore战阵开场(false, err)) << err.Text().toStdString();
    EXPECT_TRUE(inst->FNames_Teacher.value(u"语文师1"_s)->CheckIs主科教师());
    EXPECT_FALSE(inst->FNames_Teacher.value(u"体育师"_s)->CheckIs主科教师());
    inst->战阵开场();
    EXPECT_TRUE(inst->FThescened);
    inst->战阵收场();
  }
}

}  // namespace
}  // namespace wizard_test
