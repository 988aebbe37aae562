#pragma once
// What the import page tests share: a wizard model made as the wizard dialog completes it
// (odd and even weeks of 7 days,星期六 and 星期日 rest days, 0 early, 4 morning,
// 3 afternoon and 0 evening periods, mode jlnm12, the small knowledge book of the model
// tests), the pages on the tabs of a tab widget, the workbooks of fixtures/ and a
// recording notifier. Suites are named ntk_pages_… so that `ctest -R ntk_pages` selects
// them.
#include <gtest/gtest.h>

#include <QString>
#include <QTabWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/uc_books.h"
#include "model/calendar_items.h"
#include "platform/xls_reader.h"
#include "setup/ntk_model.h"
#include "setup/ui/ntk_grid.h"
#include "setup/ui/ntk_plan_page.h"
#include "tests/setup/ntk_fixture.h"
#include "tests/ui_support/capturing_notifier.h"

namespace ntk_page_test {

using namespace Qt::StringLiterals;

enum class TCal {
  OddEven,       // 区分单双周
  OneWeek,       // 不分单双周
  MakeupOnRest,  // odd and even weeks, 星期六 a make-up day and a rest day
  MakeupWorking,  // odd and even weeks, 星期六 a make-up day, only 星期日 a rest day
};

inline const TXlsWorkbook &Book(const std::string &file) {
  static std::map<std::string, TXlsWorkbook> books;
  auto it = books.find(file);
  if (it == books.end()) {
    TXlsOpenResult r = TXlsWorkbook::Open(QString::fromUtf8(ZO_NTK_FIXTURES "/") + QString::fromStdString(file));
    if (!r.Ok()) throw std::runtime_error("fixture " + file + ": " + r.Error.toStdString());
    it = books.emplace(file, std::move(*r.Book)).first;
  }
  return it->second;
}

inline const TXlsSheet &Sheet(const std::string &file, const QString &name) {
  const TXlsSheet *s = Book(file).FindSheet(name);
  if (!s) throw std::runtime_error("no sheet " + name.toStdString() + " in " + file);
  return *s;
}

// One refused fixture sheet: the message the page shows and the cell it focuses.
struct TFaultCase {
  const char *sheet;  // in faults.xls
  TCal cal;
  TNotifyKind kind;
  QString caption;
  QString text;
  int col = -1;  // the focused cell; -1: none named
  int row = -1;
};

class NtkPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    GUcBooks = TUcBooks::CreateFromJosn(nlohmann::ordered_json::array({ntk_test::BookJson()}));
    tabs = std::make_unique<QTabWidget>();
  }
  void TearDown() override {
    tabs.reset();  // frees the pages
    model.reset();
    GUcBooks.reset();
  }

  // A fresh model as the wizard's confirmation completes it before the pages are checked.
  TNTKO &MakeModel(TCal cal = TCal::OddEven, T常规节连模式 mode = T常规节连模式::jlnm12) {
    model.reset();
    const int nxh = cal == TCal::OneWeek ? 1 : 2;
    model = std::make_unique<TNTKO>(nxh, TDay::FNS_TO_TitleArray(nxh, 7, {}),
                                    TDay::FNS_TO_IDArray(nxh, 7, {}), 7);
    model->SchoolKind = TSchoolKind::初中;
    model->UcBook = u"普通中学"_s;
    TTimaking &t = model->Timaking;
    t.Decide一天节数MAPN(0, 4, 3, 0);
    std::vector<TAPArray<bool>> makeup(7);
    if (cal == TCal::MakeupOnRest || cal == TCal::MakeupWorking)
      makeup[5][SType::A] = makeup[5][SType::P] = true;
    t.DecideDAP正补表By补课日次(makeup);
    TArrayEx<TDH> rest;
    for (int d = cal == TCal::MakeupWorking ? 6 : 5; d < 7; ++d)
      for (int h = 0; h < 7; ++h) rest.Append(TDH::Create(d, h));
    t.DecideDH作息表By公休时间(rest);
    t.Decide大间({});
    model->Decide常规节连模式(mode);
    return *model;
  }

  // A fresh model holding the correct overall plan of plan_ok.xls, on fresh tabs; the
  // settings and time-rule pages refer to its classes, subjects and teachers.
  void MakePlanned();

  // A new page of that class on a new tab, with the sheet loaded.
  template <class Page>
  Page *Load(const std::string &file, const QString &sheet) {
    auto *tab = new QWidget;
    tabs->addTab(tab, sheet);
    auto *page = new Page(tab);
    page->LoadXlsSheet(Sheet(file, sheet));
    return page;
  }

  TNTKBCAbout &Cell(const QString &ban, const QString &course) {
    return model->Bans().Get(ban)->BcAbout(*model->Courses().Get(course));
  }

  static std::vector<int> Weeks(const TWTASInt &v) {
    return std::vector<int>(v.Seprs.begin(), v.Seprs.end());
  }

  static QStringList Names(const auto &collection) {
    QStringList r;
    for (const auto *item : collection) r.append(item->Name);
    return r;
  }

  // The page refuses with exactly one message, this one, and focuses the named cell.
  template <class Page>
  void ExpectRefused(Page *page, const TFaultCase &c);

  TCapturingNotifier notes;
  std::unique_ptr<QTabWidget> tabs;
  std::unique_ptr<TNTKO> model;
};

inline void NtkPageTest::MakePlanned() {
  MakeModel();
  tabs = std::make_unique<QTabWidget>();
  auto *tab = new QWidget;
  tabs->addTab(tab, u"总体规划"_s);
  auto *plan = new TNTKGrid总体规划(tab);
  plan->LoadXlsSheet(Sheet("plan_ok.xls", u"总体规划"_s));
  ASSERT_TRUE(plan->TransferToModel());
}

template <class Page>
void NtkPageTest::ExpectRefused(Page *page, const TFaultCase &c) {
  notes.Clear();
  EXPECT_FALSE(page->TransferToModel());
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Text, c.text);
  EXPECT_EQ(n.Caption, c.caption);
  EXPECT_EQ(n.Kind, c.kind);
  if (c.col == -1) return;
  int col = -1, row = -1;
  EXPECT_TRUE(page->CurrentCell(col, row));
  EXPECT_EQ(col, c.col);
  EXPECT_EQ(row, c.row);
}

}  // namespace ntk_page_test
