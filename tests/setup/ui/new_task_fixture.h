#pragma once
// What the wizard tests share: an account that stores new tasks locally in a temporary
// base folder, the small knowledge book of the model tests, a recording notifier, the
// task current before each test restored after it, and workbooks written for a test
// under the names the file-name settings read. Suites are named wizard_… so that
// `ctest -R wizard_create` and `ctest -R wizard_dialog` select them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "common/uc_books.h"
#include "model/calendar_items.h"
#include "model/elem.h"
#include "model/inst.h"
#include "platform/xls_writer.h"
#include "service/local_service.h"
#include "setup/ui/new_task_dialog.h"
#include "setup/ui/new_task_storage.h"
#include "shell/client_globals.h"
#include "shell/service_client.h"
#include "tests/setup/ntk_fixture.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace wizard_test {

using namespace Qt::StringLiterals;

using TRows = std::vector<std::vector<QString>>;

// A workbook of the sheets given, each a table of rows from A1.
inline void WriteBook(const QString &file, const std::vector<std::pair<QString, TRows>> &sheets) {
  TXlsWriteBook book;
  for (const auto &[name, rows] : sheets) {
    TXlsWriteSheet &sheet = book.AddSheet(name);
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].isEmpty()) sheet.SetText(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
  }
  QString error;
  if (!book.SaveToFile(file, error)) throw std::runtime_error(error.toStdString());
}

// An overall plan of two classes in a one-week cycle: 数学 5 and 语文 6 lessons.
inline TRows PlanRows(const QString &mathCount = u"5"_s) {
  return {{u"班级"_s, u"数学"_s, u"数学"_s, u"语文"_s, u"语文"_s},
          {u"班级"_s, u"正"_s, u"教师"_s, u"正"_s, u"教师"_s},
          {u"初一1"_s, mathCount, u"张三"_s, u"6"_s, u"王五"_s},
          {u"初一2"_s, u"5"_s, u"张三"_s, u"6"_s, u"王五"_s}};
}

// Chooses the item of a list as the user does.
inline void Choose(QComboBox *cb, int index) {
  cb->setCurrentIndex(index);
  Q_EMIT cb->activated(index);
}
inline void ChooseText(QComboBox *cb, const QString &text) { Choose(cb, cb->findText(text)); }

class WizardTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FSaved = std::make_unique<TSaved>();
    GBaseFolder = FDir.path() + u"/"_s;
    GUcBooks = TUcBooks::CreateFromJosn(nlohmann::ordered_json::array({ntk_test::BookJson()}));
    TClientUser u;
    u.NewInstStoraged = true;
    u.存储位置 = u'地';
    u.默认存储位置 = u'地';
    for (TSchoolKindAbout &k : u.SchoolKindAbouts) {
      k.常规节连模式 = T常规节连模式::jlnm12;
      k.班维权重 = 1;
      k.师维权重 = 1;
      k.资维权重 = 0.5f;
      k.UcBook = u"普通中学"_s;
    }
    GClientUser = u;
    NewTaskNames().clear();
  }
  void TearDown() override {
    created.clear();
    GUcBooks.reset();
    FSaved.reset();
  }

  static QStringList &NewTaskNames();

  // A workbook of the overall plan (and further sheets) under that file name in the
  // temporary folder; its full name.
  QString Book(const QString &fileName, const TRows &plan = PlanRows(),
               std::vector<std::pair<QString, TRows>> more = {}) {
    const QString file = FDir.path() + u"/"_s + fileName;
    more.insert(more.begin(), {u"总体规划"_s, plan});
    WriteBook(file, more);
    return file;
  }
  QString DatasFile(const QString &name) const { return FDir.path() + u"/datas/"_s + name + u".jsz"_s; }

  // A shown wizard with the workbook imported.
  std::unique_ptr<TfmNewTask> Imported(const QString &file) {
    auto f = std::make_unique<TfmNewTask>(nullptr);
    f->show();
    f->ChooseXlsFile(file);
    f->BtnImportClick();
    return f;
  }

  // Keeps each created task until the test ends, current task restored.
  void Keep(std::unique_ptr<TInst> inst) { created.push_back(std::move(inst)); }

  TCapturingNotifier notes;

private:
  // Account, folder and current task as they were before the test.
  struct TSaved {
    TClientUser user = GClientUser;
    QString base = GBaseFolder, code = GUserCode, pw = GPassword;
    TInst *inst = GInst;
    ~TSaved() {
      GClientUser = user;
      GBaseFolder = base;
      GUserCode = code;
      GPassword = pw;
      GInst = inst;
      SetServiceAddress({});
    }
  };
  QTemporaryDir FDir;
  std::unique_ptr<TSaved> FSaved;

protected:
  // Freed with the task current, the one before restored (declared after FSaved so that
  // it is freed first).
  struct TCreated {
    std::vector<std::unique_ptr<TInst>> list;
    void push_back(std::unique_ptr<TInst> i) { list.push_back(std::move(i)); }
    void clear() {
      TInst *prev = GInst;
      for (auto &i : list) {
        GInst = i.get();
        if (prev == i.get()) prev = nullptr;
        i.reset();
      }
      list.clear();
      GInst = prev;
    }
    ~TCreated() { clear(); }
  } created;
};

inline QStringList &WizardTest::NewTaskNames() { return NewTaskNamesOfThisRun(); }

}  // namespace wizard_test
