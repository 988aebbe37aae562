// The gallery: the program started as zopk starts (its settings file and welcome page
// laid down in a base folder of its own, the local service inside it, the login), a small
// task made with the new-task wizard from a workbook and arranged, and then every main
// window and dialog the program shows, each pictured at its default size into
// ZO_GALLERY_DIR (see gallery_camera.h). One command (`ctest -L gallery`) makes the whole
// set for a reviewer; the test fails where a window carries no caption of its own or
// cannot be reached.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "common/notifier.h"
#include "model/inst.h"
#include "platform/message_boxes.h"
#include "platform/single_instance.h"
#include "platform/xls_writer.h"
#include "service/local_service.h"
#include "setup/ui/basic_editor.h"
#include "shell/data_grid.h"
#include "setup/ui/new_task_dialog.h"
#include "shell/client_globals.h"
#include "shell/login_dialog.h"
#include "shell/main_form.h"
#include "shell/startup.h"
#include "tests/gallery/gallery_camera.h"
#include "workspace/cbtr_selector.h"
#include "workspace/individual_chart.h"
#include "workspace/master_view.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace gallery_test {
namespace {

const QString KUser = u"gallery"_s;
const QString KPassword = u"gallery-1"_s;

// The overall plan of a small junior middle school: two grades of three classes, the
// usual subjects, fourteen teachers.
void WritePlanBook(const QString &file) {
  const QStringList subjects = {u"语文"_s, u"数学"_s, u"英语"_s, u"物理"_s, u"历史"_s,
                                u"地理"_s, u"体育"_s, u"音乐"_s};
  TXlsWriteBook book;
  TXlsWriteSheet &sheet = book.AddSheet(u"总体规划"_s);
  int col = 0;
  for (const QString &head : {u"班级"_s, u"年级"_s}) {
    sheet.SetText(col, 0, head);
    sheet.SetText(col++, 1, head);
  }
  for (const QString &s : subjects) {
    sheet.SetText(col, 0, s);
    sheet.SetText(col++, 1, u"正"_s);
    sheet.SetText(col, 0, s);
    sheet.SetText(col++, 1, u"教师"_s);
  }
  // Per grade and subject: lessons a week and the teachers of the three classes.
  struct TPlan {
    QString Count;
    QStringList Teachers;
  };
  const std::vector<std::vector<TPlan>> grades = {
      {{u"6"_s, {u"张丽"_s, u"张丽"_s, u"王强"_s}},
       {u"5"_s, {u"赵敏"_s, u"赵敏"_s, u"陈刚"_s}},
       {u"5"_s, {u"周静"_s, u"周静"_s, u"吴芳"_s}},
       {QString(), {}},
       {u"2"_s, {u"孙涛"_s, u"孙涛"_s, u"孙涛"_s}},
       {u"2"_s, {u"马兰"_s, u"马兰"_s, u"马兰"_s}},
       {u"3"_s, {u"何军"_s, u"何军"_s, u"何军"_s}},
       {u"1"_s, {u"林琳"_s, u"林琳"_s, u"林琳"_s}}},
      {{u"6"_s, {u"王强"_s, u"李梅"_s, u"李梅"_s}},
       {u"5"_s, {u"陈刚"_s, u"陈刚"_s, u"刘洋"_s}},
       {u"5"_s, {u"吴芳"_s, u"吴芳"_s, u"吴芳"_s}},
       {u"2"_s, {u"郑伟"_s, u"郑伟"_s, u"郑伟"_s}},
       {u"2"_s, {u"孙涛"_s, u"孙涛"_s, u"孙涛"_s}},
       {u"2"_s, {u"马兰"_s, u"马兰"_s, u"马兰"_s}},
       {u"3"_s, {u"高峰"_s, u"高峰"_s, u"高峰"_s}},
       {u"1"_s, {u"林琳"_s, u"林琳"_s, u"林琳"_s}}},
  };
  const QStringList gradeNames = {u"初一"_s, u"初二"_s};
  int row = 2;
  for (int g = 0; g < 2; ++g)
    for (int k = 0; k < 3; ++k, ++row) {
      sheet.SetText(0, row, gradeNames[g] + QString::number(k + 1) + u"班"_s);
      sheet.SetText(1, row, gradeNames[g]);
      for (size_t s = 0; s < static_cast<size_t>(subjects.size()); ++s) {
        const TPlan &p = grades[static_cast<size_t>(g)][s];
        if (p.Count.isEmpty()) continue;
        sheet.SetText(2 + 2 * static_cast<int>(s), row, p.Count);
        sheet.SetText(3 + 2 * static_cast<int>(s), row, p.Teachers[k]);
      }
    }
  QString error;
  ASSERT_TRUE(book.SaveToFile(file, error)) << error.toStdString();
}

// The picker of one object: the first one, confirmed.
bool PickFirst(QWidget *w) {
  auto *picker = dynamic_cast<TFMCBTRSelector *>(w);
  if (!picker || picker->lv->count() == 0) return false;
  picker->lv->setCurrentRow(0);
  if (picker->lv->item(0)->flags() & Qt::ItemIsUserCheckable) picker->lv->item(0)->setCheckState(Qt::Checked);
  QTest::mouseClick(picker->btnOK, Qt::LeftButton);
  return true;
}

// Clicks the dialog's buttons of these captions one after the other; a button with a menu
// has its first item chosen. What they open is pictured by the running session.
void Press(QWidget *w, const QStringList &captions) {
  for (const QString &caption : captions)
    for (QPushButton *b : w->findChildren<QPushButton *>())
      if (b->text() == caption && b->isVisible() && b->isEnabled()) {
        if (b->menu() && !b->menu()->actions().isEmpty()) b->menu()->actions().first()->trigger();
        else b->click();
        QApplication::processEvents();
        break;
      }
}

// Chooses the menu item of a basic data editor's column for its current row.
void ChooseInColumn(TFMBasicEditor *f, const QString &field, const QString &item) {
  if (QMenu *m = f->ColumnMenu(field))
    for (QAction *a : m->actions())
      if (a->text() == item) {
        a->trigger();
        QApplication::processEvents();
        return;
      }
  ADD_FAILURE() << "no menu item " << item.toStdString() << " in " << field.toStdString();
}

// The dialogs a window opens besides itself: the small dialogs of the editors, the
// requirement editors' item dialogs, the statistics after a run.
bool OpenInner(TGalleryCamera &camera, QWidget *w) {
  if (PickFirst(w)) return true;
  const QString title = w->windowTitle();
  auto *editor = dynamic_cast<TFMBasicEditor *>(w);
  if (title == u"科目设置"_s) {
    Press(w, {u"新建"_s});
    ChooseInColumn(editor, u"KJM"_s, u"设置快捷码"_s);
    ChooseInColumn(editor, u"Importance"_s, u"设置.."_s);
    ChooseInColumn(editor, u"RG单时班数上限"_s, u"设置上限.."_s);
    ChooseInColumn(editor, u"前节排斥科目s"_s, u"添加前斥科目"_s);
    editor->gd->SetCurrentRow(editor->mmTable->RowCount() - 1);  // a subject without a colour
    ChooseInColumn(editor, u"HLC"_s, u"设置突出显示"_s);
  } else if (title == u"班级设置"_s || title == u"教师设置"_s || title == u"场地设置"_s) {
    Press(w, {u"新建"_s});
  } else if (title == u"教学计划"_s) {
    Press(w, {u"应用到其它班级"_s});
  } else if (title == u"班级组"_s || title == u"教师组"_s) {
    Press(w, {u"新建"_s, u"组内成员.."_s});
  } else if (title == u"互斥教师"_s) {
    Press(w, {u"新建互斥组"_s});
  } else if (title.endsWith(u"分布"_s)) {
    Press(w, {u"新建"_s});
  } else if (title == u"捆绑组合联排课"_s || title == u"合班课"_s) {
    Press(w, {u"新建"_s, u"新建合班课"_s});
  } else if (title == u"教师课时综合统计"_s) {
    Press(w, {u"总体统计"_s});
    camera.Shoot(w, title + u"-总体统计"_s);
  }
  return false;
}

class Gallery : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FBase.isValid());
    FPrevious = SetNotifier(&FBoxes);  // the program's message boxes, pictured like any window
    TLocalServiceOptions o;
    o.DataFolder = FBase.path() + u"/service-data"_s;
    TLocalService admin(o);
    QString error;
    ASSERT_TRUE(admin.AddAccount(TNewAccount{KUser, KPassword, {}, 20, false}, error)) << error.toStdString();
  }
  void TearDown() override {
    FStarted.MainForm.reset();
    FStarted.InstanceLock.reset();
    SetNotifier(FPrevious);
  }

  // The program's start: the login dialog pictured, then answered with the account.
  void Start() {
    TStartupOptions o;
    o.ExeFile = QStringLiteral(ZO_ZOPK_EXE);
    o.AppName = u"zopk"_s;
    o.BaseFolder = FBase.path();
    o.LockFolder = FBase.path();
    o.ShowLogin = [this](QWidget *owner) {
      bool in = false;
      Camera.ShootModals(u"登录"_s, [&] { in = ShowLoginDialog(owner); }, [](QWidget *w) {
        auto *login = dynamic_cast<TfmLogin2022 *>(w);
        if (!login) return false;
        login->TabPager->setCurrentIndex(1);
        login->edUserCode->setText(KUser);
        login->edPassword->setText(KPassword);
        QTest::mouseClick(login->btnOK, Qt::LeftButton);
        return true;
      });
      return in;
    };
    FStarted = RunStartupSequence(o);
    ASSERT_TRUE(FStarted.Started);
    Main = FStarted.MainForm.get();
    QApplication::processEvents();
  }

  // Runs the main window's command of that caption, picturing what it opens (and what
  // that opens inside, see OpenInner) unless another driver is given.
  void Command(const QString &caption, TGalleryCamera::TDriver drive = {}) {
    QAction *a = Main->FindCommand(caption);
    ASSERT_NE(a, nullptr) << caption.toStdString();
    if (!drive) drive = [this](QWidget *w) { return OpenInner(Camera, w); };
    Camera.ShootModals(caption, [a] { a->trigger(); }, drive);
    QApplication::processEvents();
  }

  // A lesson of the view held by the mouse past the drag distance: the drop-target map
  // shows on the grid; the picture taken, the lesson is let go where it was.
  template <class Chart>
  void DropMap(Chart *chart, const QString &name) {
    ASSERT_NE(chart, nullptr) << name.toStdString();
    for (auto *pic : chart->Pics()) {
      if (!pic->Bellet() || !pic->isVisible()) continue;
      const QPoint at = pic->rect().center();
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      QTest::mousePress(pic, Qt::LeftButton, {}, at);
      QTest::mouseMove(pic, at + QPoint(QApplication::startDragDistance() + 4, 0));
      QApplication::processEvents();
      Camera.Shoot(Main, name);
      QTest::mouseRelease(pic, Qt::LeftButton, {}, at);
      QApplication::processEvents();
      return;
    }
    ADD_FAILURE() << "no lesson to hold in " << name.toStdString();
  }

  // The new-task wizard: pictured empty, with the workbook imported, each of its calendar
  // dialogs, and then confirmed with the arrangement right after.
  void NewTask() {
    const QString book = FBase.path() + u"/初中上4下3周六周日双休.xls"_s;
    WritePlanBook(book);
    Command(u"新建"_s, [&](QWidget *w) {
      auto *f = dynamic_cast<TfmNewTask *>(w);
      if (!f) return false;
      f->ChooseXlsFile(book);
      f->BtnImportClick();
      Camera.Shoot(f, u"新建排课任务-已导入"_s);
      for (int i = 0; i < f->pg->count(); ++i)
        if (f->pg->isTabVisible(i)) {
          f->pg->setCurrentIndex(i);
          Camera.Shoot(f, u"新建排课任务-"_s + f->pg->tabText(i));
        }
      Camera.ShootModals(u"新建排课任务-公休时间"_s, [f] { f->ed公休时间DblClick(); });
      Camera.ShootModals(u"新建排课任务-补课日次"_s, [f] { f->ed补课日次Edit(); });
      Camera.ShootModals(u"新建排课任务-大课间"_s, [f] { f->ed大课间Edit(); });
      Camera.ShootModals(u"新建排课任务-好节次"_s, [f] { f->ed好及最好节次Edit(); });
      Camera.ShootModals(u"新建排课任务-同嫌节次"_s, [f] { f->ed同嫌节次Edit(); });
      f->ckImmedAutoPKAfter->setChecked(true);
      QTest::mouseClick(f->BtnOK, Qt::LeftButton);
      if (f->isVisible()) {
        ADD_FAILURE() << "the wizard did not create the task";
        f->reject();
      }
      return true;
    });
    ASSERT_NE(GStudioTab, nullptr);
  }

  void View(const QString &caption, const QString &name) {
    Command(caption, PickFirst);
    Camera.Shoot(Main, name);
  }

  QTemporaryDir FBase;
  TMessageBoxNotifier FBoxes;
  TNotifier *FPrevious = nullptr;
  TStartupOutcome FStarted;
  TMainForm *Main = nullptr;
  TGalleryCamera Camera{QStringLiteral(ZO_GALLERY_DIR)};
};

TEST_F(Gallery, EveryWindow) {
  Start();
  ASSERT_NE(Main, nullptr);
  Camera.Shoot(Main, u"主窗口"_s);
  NewTask();
  Camera.Shoot(Main, u"主窗口-新任务已排课"_s);

  // The timetable views of every dimension, and the drop-target maps of a held lesson.
  for (const QString &dim : {u"班级"_s, u"教师"_s, u"场地"_s})
    for (const QString &kind : {u"总课表(简)"_s, u"总课表(详)"_s, u"分课表.."_s}) View(dim + kind, dim + kind);
  View(u"班级分课表.."_s, u"班级分课表"_s);
  DropMap(dynamic_cast<分表::TScrb *>(GStudioTab->StudioForm()->F分表Scrb), u"班级分课表-拖动课时"_s);
  Camera.ShootModals(u"分课表对象"_s, [] { GStudioTab->StudioForm()->btn分表Mast->click(); });
  View(u"班级总课表(简)"_s, u"班级总课表(简)"_s);
  DropMap(dynamic_cast<总表::TScrb *>(GStudioTab->StudioForm()->F总表Scrb), u"班级总课表(简)-拖动课时"_s);
  Camera.ShootModals(u"突显"_s, [] { GStudioTab->StudioForm()->BtnHLC->click(); });

  // Every lesson taken off: the tray of unplaced lessons; then arranged again.
  Command(u"撤销排课（任意班级,自定义方式）"_s, [](QWidget *w) {
    Press(w, {u"执行"_s});
    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) d->reject();
    return true;
  });
  Camera.Shoot(Main, u"候排课时"_s);
  Command(u"编排剩余课(其它保持不动)"_s);

  // Every dialog of the menus, in menu order.
  Command(u"任务基本信息"_s);
  for (QAction *menu : Main->menuBar()->actions()) {
    if (menu->text() != u"设置"_s) continue;
    for (QAction *a : menu->menu()->actions())
      if (!a->isSeparator() && a->isVisible() && a->text() != u"任务基本信息"_s) {
        Command(a->text());
        if (GStudioTab && GStudioTab->Masked()) Camera.Shoot(Main, a->text() + u"-之后"_s);
      }
  }
  for (const QString &c : {u"空课教师查询"_s, u"有课教师查询"_s, u"教师课时综合统计"_s, u"教师各日课时分布"_s,
                           u"教师各时课时分布"_s, u"自动排课（任意班级,自定义方式）"_s,
                           u"撤销排课（任意班级,自定义方式）"_s, u"排课优化调节"_s, u"班级课表（选择..）"_s,
                           u"教师课表（选择..）"_s, u"打开任务"_s, u"临时调整"_s, u"保存"_s, u"复制备份为"_s,
                           u"修改密码"_s, u"课表输出是否包含教师"_s, u"任务存档存满处理方式"_s, u"排课存档管理"_s,
                           u"关于"_s, u"留言"_s, u"导出"_s})
    Command(c);
  Camera.Shoot(Main, u"主窗口-最后"_s);

  EXPECT_TRUE(Camera.Untitled().isEmpty()) << Camera.Untitled().join(u"\n"_s).toStdString();
  std::printf("%d pictures in %s\n", static_cast<int>(Camera.Pictures().size()), ZO_GALLERY_DIR);
}

}  // namespace
}  // namespace gallery_test
