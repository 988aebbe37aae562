#pragma once
// What the basic data editor tests share: the one-week small school of tests/fixtures as
// the current task (its subjects, classes and venues, all with plan items), a knowledge
// book for new subjects, a recording notifier, a recording workspace tab for the delete
// hooks, a scripted colour picker, and helpers that click cells, pick menu items and
// drive the editors' modal dialogs. Suites are named after the ctest selections
// (editor_frame, subjects_editor, classes_venues_editors).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/uc_books.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/document_sections.h"
#include "model/entity_room.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "setup/ui/basic_editor.h"
#include "setup/ui/small_dialogs.h"
#include "shell/client_globals.h"
#include "shell/color_dialog.h"
#include "shell/data_grid.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/layout_checks.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "workspace/studio_hooks.h"

namespace editor_test {

using namespace Qt::StringLiterals;

// The workspace tab as the editors see it: records each hook with the object's name, and
// whether the object was still in the task when told.
class TRecordingStudio : public TStudioDelHooks {
public:
  void MNTDoBefore_CourseDel(TCourse *c) override { Record(u"科"_s, c->Name(), c->Index() >= 0); }
  void MNTDoBefore_BanDel(TBan *b) override { Record(u"班"_s, b->Name(), b->Index() >= 0); }
  void MNTDoBefore_TeacherDel(TTeacher *t) override { Record(u"师"_s, t->Name(), t->Index() >= 0); }
  void MNTDoBefore_ResDel(TRes *r) override { Record(u"资"_s, r->Name(), r->Index() >= 0); }
  QStringList Calls;

private:
  void Record(const QString &kind, const QString &name, bool present) {
    Calls.append(kind + u':' + name + (present ? QString() : u"(gone)"_s));
  }
};

class TEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    FBooksBefore = std::move(GUcBooks);
    GUcBooks = TUcBooks::CreateFromJosn(nlohmann::ordered_json::array({BookJson()}));
    FClientBefore = GClientUser;
    School = BuildSmallSchool(SchoolWeeks(), false);
    GClientUser.SchoolKindAbouts[GInst->FSchoolKind].UcBook = u"测试"_s;
    FStudioBefore = SetActiveStudioHooks(&Studio);
    FPickerBefore = SetColorPicker([this](QWidget *, QColor &c) {
      if (!PickedColor.isValid()) return false;
      c = PickedColor;
      return true;
    });
  }
  void TearDown() override {
    SetColorPicker(FPickerBefore);
    SetActiveStudioHooks(FStudioBefore);
    GClientUser = FClientBefore;
    GUcBooks = std::move(FBooksBefore);
  }

  // The weeks of the small school's cycle.
  virtual int SchoolWeeks() const { return 1; }

  static nlohmann::ordered_json BookJson() {
    using nlohmann::ordered_json;
    const ordered_json ch = {{"Uc", "unknown"}, {"Importance", "1"}, {"Subdivide", false}, {"LPE", false},
                             {"文", "1"},        {"理", ""},          {"体", ""},          {"趣", ""},
                             {"GH1", false},     {"GH2", false},      {"HLC", nullptr}};
    return {{"Name", "测试"}, {"CHARs", ordered_json::array({ch})}, {"DISCs", ordered_json::array()}};
  }

  // Shown at its default size, the editor carries its own caption, every title of its
  // grid either fits its section or tells itself whole in its tool-tip, and no cell text of
  // usual length is cut.
  static void ExpectReadable(TFMBasicEditor &f, const QString &caption) {
    ASSERT_TRUE(ShowActive(&f));
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), caption);
    const QStringList bad = layout_checks::UnreadableTitles(*f.gd);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(u"; "_s).toStdString();
    const QStringList cut = layout_checks::CutCells(*f.gd, 200);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u"; "_s).toStdString();
  }

  // The task document as text: equal texts mean the task did not change.
  static std::string Doc() { return GInst->SaveToJosn(false).dump(); }

  static QStringList Column(const TFMBasicEditor &f, const QString &field) {
    QStringList r;
    for (int i = 0; i < f.mmTable->RowCount(); ++i) r.append(f.mmTable->Cell(i, field));
    return r;
  }
  static int RowOf(const TFMBasicEditor &f, const QString &field, const QString &text) {
    for (int i = 0; i < f.mmTable->RowCount(); ++i)
      if (f.mmTable->Cell(i, field) == text) return i;
    ADD_FAILURE() << "no row " << text.toStdString();
    return -1;
  }

  // Left-clicks the cell (making its row current) and returns the menu that opened.
  static QMenu *ClickCell(TFMBasicEditor &f, int row, const QString &field,
                          Qt::MouseButton button = Qt::LeftButton) {
    const int col = f.mmTable->FieldIndex(field);
    EXPECT_GE(col, 0) << field.toStdString();
    QTest::mouseClick(f.gd->viewport(), button, {}, f.gd->CellRect(row, col).center());
    QMenu *m = f.ColumnMenu(field);
    if (m && !m->isVisible()) return nullptr;
    return m;
  }

  // The item at the path ("a" or "submenu/a") of an open menu.
  static QAction *Item(QMenu *m, const QString &path) {
    if (!m) {
      ADD_FAILURE() << "no menu open for " << path.toStdString();
      return nullptr;
    }
    const QStringList parts = path.split(u'/');
    QMenu *at = m;
    for (int i = 0; i < parts.size(); ++i) {
      QAction *found = nullptr;
      for (QAction *a : at->actions())
        if (a->text() == parts[i]) found = a;
      if (!found) {
        ADD_FAILURE() << "no menu item " << path.toStdString();
        return nullptr;
      }
      if (i + 1 == parts.size()) return found;
      at = found->menu();
    }
    return nullptr;
  }
  static QStringList Items(QMenu *m) {
    QStringList r;
    if (m)
      for (QAction *a : m->actions())
        if (!a->isSeparator()) r.append(a->text());
    return r;
  }

  // Makes entities of a kind with Make(i), i = 0, 1, …, until the task has room for only
  // Room more (a task holds 32,767 of each kind).
  static void FillUpTo(TDocSection Kind, int Room, const std::function<void(int)> &Make) {
    for (int i = 0; EntityCount(Kind) < KMaxEntityCount - Room; ++i) Make(i);
  }
  // Clicks, and fails when it opens a modal dialog (which is closed).
  static void ClickAsksNothing(QAbstractButton *button) {
    QDialog *asked = nullptr;
    QTimer::singleShot(0, [&asked] {
      if ((asked = qobject_cast<QDialog *>(QApplication::activeModalWidget()))) asked->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(asked, nullptr) << "asked: " << (asked ? asked->windowTitle().toStdString() : std::string());
  }

  // Clicks the cell and chooses the menu item.
  static void Choose(TFMBasicEditor &f, int row, const QString &field, const QString &path) {
    QMenu *m = ClickCell(f, row, field);
    QAction *a = Item(m, path);
    if (m) m->hide();
    if (a) a->trigger();
  }
  // The same when the item opens a modal dialog that drive answers.
  static void ChooseAndDrive(TFMBasicEditor &f, int row, const QString &field, const QString &path,
                             const std::function<void(QDialog *)> &drive) {
    DriveModal([&] { Choose(f, row, field, path); }, drive);
  }

  // Answers a name dialog with the text (OK), or cancels it when text is null.
  static std::function<void(QDialog *)> Typed(const QString &text) {
    return [text](QDialog *d) {
      if (text.isNull()) {
        d->reject();
        return;
      }
      Child<QLineEdit>(d, u"Edit1"_s)->setText(text);
      QTest::mouseClick(Child<QPushButton>(d, u"btn_ok"_s), Qt::LeftButton);
    };
  }
  // Answers a number dialog with the value.
  static std::function<void(QDialog *)> Number(int value, int *startedOn = nullptr) {
    return [value, startedOn](QDialog *d) {
      auto *spin = Child<QSpinBox>(d, u"edWord"_s);
      if (startedOn) *startedOn = spin->value();
      spin->setValue(value);
      QTest::mouseClick(Child<QPushButton>(d, u"BtnOk"_s), Qt::LeftButton);
    };
  }

  TFixtureTask Task;
  TCapturingNotifier Notes;
  TSmallSchool School;
  TRecordingStudio Studio;
  QColor PickedColor;  // invalid: the colour dialog is cancelled

private:
  std::unique_ptr<TUcBooks> FBooksBefore;
  TClientUser FClientBefore;
  TStudioDelHooks *FStudioBefore = nullptr;
  TColorPicker FPickerBefore;
};

}  // namespace editor_test
