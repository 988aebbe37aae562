#pragma once
// The time-rule pages of the new-task wizard: day × period blocks, one per class, class
// group, subject or teacher named in column 1 of the block's first row. A block of a
// calendar with T periods per day takes T + 3 rows: the head, the header ("节次" and one
// column per day title), one row per period (named by a period phrase, in any order),
// and an empty row; reading ends at the first block whose head cell is empty.
//
// The three blocked-times pages store each day-period's level (empty 0, "不排" 1, "!不排"
// 2) in their table of the wizard model. The pre-arrangement page checks its blocks
// likewise but keeps nothing: when its blocks hold any entry, the user is told that the
// sheet's contents are not taken into the new task.
#include <QString>

#include "common/calendar_arrays.h"
#include "common/enums.h"
#include "setup/ui/ntk_grid.h"

class TNTKTimeRuleGrid : public TNTKGrid {
public:
  // Where the columns and rows of one block lie; -1 when not found.
  struct TFieldBook {
    int 关键列 = -1;
    TDArray<int> 日次列;  // the column of each day
    THArray<int> 节次行;  // the row of each period of the day

    // Key column -1; one entry per day and per period of the wizard's timing, all -1.
    void Init(int days, int periods);
  };
  // The block being read.
  struct TSubiaoGuide {
    int Index = 0;  // block number, from 0
    int Start = 1;  // grid row of the block's head
    QString Head;   // the accepted head, empty until accepted
    TFieldBook FieldBook;
  };

  QString PageTitle() const override { return SheetName(); }
  bool TransferToModel() override;

  // The sheet and tab name of the page.
  virtual QString SheetName() const = 0;

protected:
  using TNTKGrid::TNTKGrid;

  // The head may name what this page's table is for.
  virtual bool HeadLegal(const QString &head) const = 0;
  virtual QString HeadMessage(const QString &head) const = 0;
  // Adds the head's table to the model and returns its day × period levels; nullptr for
  // a page whose values are not read.
  virtual TDArray<THArray<TGYR>> *AddTable(const QString &head) = 0;
  // Shown once the whole page is accepted when a block not read held an entry.
  virtual void NoticeIgnoredEntries() const {}

private:
  bool CheckHead(TSubiaoGuide &g, QStringList &heads);
  bool CheckHeader(TSubiaoGuide &g);
  bool CheckPeriodRows(TSubiaoGuide &g);
  bool ReadLevels(const TSubiaoGuide &g, TDArray<THArray<TGYR>> &levels) const;
  bool HasEntries(const TSubiaoGuide &g) const;
};

class TNTKGrid班级指定时间预排课 : public TNTKGridPage<TNTKGrid班级指定时间预排课, TNTKTimeRuleGrid> {
public:
  static constexpr int kInitialCols = 30;
  static constexpr int kInitialRows = 2000;
  static QString MissingMessage();
  explicit TNTKGrid班级指定时间预排课(QWidget *tab) : TNTKGridPage(tab) {}
  QString SheetName() const override;

protected:
  bool HeadLegal(const QString &head) const override;
  QString HeadMessage(const QString &head) const override;
  TDArray<THArray<TGYR>> *AddTable(const QString &head) override;
  void NoticeIgnoredEntries() const override;
};

class TNTKGrid科目指定时间不排课 : public TNTKGridPage<TNTKGrid科目指定时间不排课, TNTKTimeRuleGrid> {
public:
  static constexpr int kInitialCols = 30;
  static constexpr int kInitialRows = 2000;
  static QString MissingMessage();
  explicit TNTKGrid科目指定时间不排课(QWidget *tab) : TNTKGridPage(tab) {}
  QString SheetName() const override;

protected:
  bool HeadLegal(const QString &head) const override;
  QString HeadMessage(const QString &head) const override;
  TDArray<THArray<TGYR>> *AddTable(const QString &head) override;
};

class TNTKGrid班级指定时间不排课 : public TNTKGridPage<TNTKGrid班级指定时间不排课, TNTKTimeRuleGrid> {
public:
  static constexpr int kInitialCols = 30;
  static constexpr int kInitialRows = 2000;
  static QString MissingMessage();
  explicit TNTKGrid班级指定时间不排课(QWidget *tab) : TNTKGridPage(tab) {}
  QString SheetName() const override;

protected:
  bool HeadLegal(const QString &head) const override;
  QString HeadMessage(const QString &head) const override;
  TDArray<THArray<TGYR>> *AddTable(const QString &head) override;
};

// A head that is only a campus name is refused: the task makes no teacher group per
// campus, so its times would reach no one.
class TNTKGrid教师指定时间不排课 : public TNTKGridPage<TNTKGrid教师指定时间不排课, TNTKTimeRuleGrid> {
public:
  static constexpr int kInitialCols = 30;
  static constexpr int kInitialRows = 2000;
  static QString MissingMessage();
  explicit TNTKGrid教师指定时间不排课(QWidget *tab) : TNTKGridPage(tab) {}
  QString SheetName() const override;

protected:
  bool HeadLegal(const QString &head) const override;
  QString HeadMessage(const QString &head) const override;
  TDArray<THArray<TGYR>> *AddTable(const QString &head) override;
};
