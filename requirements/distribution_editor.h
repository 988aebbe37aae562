#pragma once
// The editor of one distribution: its classes (teachers), counted subjects, value, lesson
// kind and time range on a fixed-pitch day and period board. Every change goes to the task
// at once through the distribution's own operations, and the list's card is repainted.
// TfmDistEditor is the one editor; TDistTarget says how each kind of distribution
// (TBist, TTist, TBistl) is read and changed.
#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "common/day_period.h"
#include "common/enums.h"
#include "common/error2.h"
#include "common/rule_gate.h"
#include "requirements/day_period_board.h"
#include "requirements/requirement_cards.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TButtonEdit;
class TCourse;

// One distribution as the editor sees it.
class TDistTarget {
public:
  virtual ~TDistTarget() = default;
  virtual requirement_cards::TCardItem Item() const = 0;
  // The classes or teachers, their names joined by ",".
  virtual QString EntNames() const = 0;
  // Picks the classes (teachers) with the picker; false when cancelled or unchanged.
  virtual bool PickEnts(QWidget *Owner) = 0;
  // Removes every class (teacher); false when there was none.
  virtual bool ClearEnts() = 0;
  virtual bool CourseLtd() const = 0;
  virtual const std::vector<TCourse *> &Courses() const = 0;
  virtual void CourseLtdOffToOn() = 0;
  virtual void CourseLtdOnToOff() = 0;
  virtual void CourseAdd(TCourse *Course) = 0;
  virtual void CourseRemove(TCourse *Course) = 0;
  virtual const TRuleGate &RG() const = 0;
  virtual void RGChange(const TRuleGate &Gate) = 0;
  virtual const TTimapDH &Timap() const = 0;
  virtual void DHChange(TDH DH) = 0;
  // Class distributions have a lesson kind; teacher ones take every working period.
  virtual bool HasKind() const = 0;
  virtual QType Q() const { return QType::正; }
  virtual bool CheckBeforeQChange(QType, TError2 &) const { return true; }
  virtual void QChange(QType) {}
  // Asks the open list to repaint this distribution's card.
  virtual void RepaintCard() const = 0;
};

struct TDistEditorTexts {
  QString Caption;      // the window's
  QString Title;        // Label1
  QString EntsGroup;    // "适用班级" / "适用教师"
  QString RGGroup;      // "指定时间范围安排课数要求" / "指定时间范围节连次数要求"
  QString LLL;          // consecutive-lesson editors: the run length text, else empty
};

class TfmDistEditor : public QDialog, public TScrbClient {
public:
  // The board panel as designed: its width gives the day width.
  static constexpr int KDesignedPanelWidth = 420;

  TfmDistEditor(QWidget *Owner, std::unique_ptr<TDistTarget> Target, const TDistEditorTexts &Texts);
  ~TfmDistEditor() override;

  TDistTarget &Target() const { return *FTarget; }
  // The text of edRG: empty at level 0, else the relation, the count per week and, when
  // strict, "(必须严格遵循！)".
  static QString RGText(const TRuleGate &Gate);
  // A cell that reacts: a working period, of the distribution's kind when it has one.
  bool Usable(int d, int h) const;

  int DayWidth = 0;
  TScrb *FScrb = nullptr;
  std::array<QPushButton *, 4> FQBtns{};  // [QType] 正 补 早 晚; none for teacher editors
  QLabel *Label1 = nullptr;
  QLabel *lbLLL = nullptr;
  QGroupBox *gbEnts = nullptr;
  TButtonEdit *edEnts = nullptr;  // edBans or edTeachers
  QPushButton *btnClearEnts = nullptr;
  QRadioButton *rd科目不限 = nullptr;
  QRadioButton *rd科目限定 = nullptr;
  TButtonEdit *edCourses = nullptr;
  QPushButton *btnClearCourses = nullptr;
  TButtonEdit *edRG = nullptr;
  QPushButton *btnClearRG = nullptr;
  QWidget *plScrb = nullptr;
  QPushButton *btnSelectAll = nullptr;
  QPushButton *btnClearAll = nullptr;
  QPushButton *btnClose = nullptr;

  int CellColor(const TPicDHour &cell) const override;
  void CellClick(TScrb &board, TPicDHour &cell) override;
  void DayHeaderDblClick(TScrb &board, int d) override;
  void HourHeaderDblClick(TScrb &board, int h) override;

  void PickEnts();
  void ClearEnts();
  void SetCourseLtd(bool Ltd);
  void PickCourses();
  void ClearCourses();
  void EditRG();
  // Stores an off gate (every field at its default) when the value is set.
  void ClearRG();
  void ChooseQ(QType Q);
  void SelectAll();
  void ClearAll();

private:
  void Toggle(int d, int h);
  void RefillEnts();
  void RefillCourses();
  void RefillRG();
  void PressKindButton();

  std::unique_ptr<TDistTarget> FTarget;
};

// The editors of one class, teacher or consecutive-lesson distribution. While one is open
// it is reachable through Current().
class TfmBistCustom : public TfmDistEditor {
public:
  TfmBistCustom(QWidget *Owner, TBist *Bist);
  ~TfmBistCustom() override;
  static TfmBistCustom *Current() noexcept { return FCurrent; }
  TBist *FBist;

private:
  inline static TfmBistCustom *FCurrent = nullptr;
};

class TfmTistCustom : public TfmDistEditor {
public:
  TfmTistCustom(QWidget *Owner, TTist *Tist);
  ~TfmTistCustom() override;
  static TfmTistCustom *Current() noexcept { return FCurrent; }
  TTist *FTist;

private:
  inline static TfmTistCustom *FCurrent = nullptr;
};

class TfmBistl : public TfmDistEditor {
public:
  TfmBistl(QWidget *Owner, TBistl *Bistl);
  ~TfmBistl() override;
  static TfmBistl *Current() noexcept { return FCurrent; }
  TBistl *FBistl;

private:
  inline static TfmBistl *FCurrent = nullptr;
};

// Owner: the list. Each shows its editor modally and frees it.
void ShowBistCustomEditor(QWidget *Owner, TBist *Bist);
void ShowTistCustomEditor(QWidget *Owner, TTist *Tist);
void ShowBistlEditor(QWidget *Owner, TBistl *Bistl);
