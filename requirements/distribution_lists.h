#pragma once
// The card lists of the distributions: custom class lesson-count distributions
// (TfmBistsCustom), teacher lesson-count distributions (TfmTistsCustom) and
// consecutive-lesson distributions (TfmBistls). A card shows the classes (teachers), the
// counted subjects, the time range and the value per week; its editor changes the
// distribution at once and repaints the card.
#include <QColor>
#include <QString>

#include "requirements/requirement_cards.h"

class QPushButton;
struct TRuleGate;
class TBan;
class TCourse;
class TTeacher;

// The texts of a distribution's card.
struct TDistCardTexts {
  QString Line1;         // the classes or teachers, or "适用班级待定" / "适用教师待定"
  QString Line2;         // "所有科目合计", the subjects joined by "+", or "统计科目待定"
  QString Value;         // "要求待定", or the relation and the count per week
  int ValueColor = 0;    // 0x00BBGGRR by level: black, yellow, red
  bool TimeRangeEmpty = false;
  QString Middle;        // consecutive-lesson cards: the run length text
};
// The relation and the count per week of a set value ("≥2.5" for ≥ 5 in two weeks).
QString DistValueText(const TRuleGate &Gate);
TDistCardTexts DistCardTextsOf(const TBist &Bist);
TDistCardTexts DistCardTextsOf(const TTist &Tist);
TDistCardTexts DistCardTextsOf(const TBistl &Bistl);

// What the three lists share: cards with a blue time range, two scope lines and a value.
class TfmDistCards : public requirement_cards::TfmRequirementCards {
public:
  TfmDistCards(QWidget *Owner, const QString &Title);

  QPushButton *btnNew = nullptr;
  QPushButton *BtnOpen = nullptr;
  QPushButton *btnDels = nullptr;
  QPushButton *RzBitBtn3 = nullptr;

  static TDistCardTexts TextsOf(const requirement_cards::TCardItem &Item);
  int CellColor(const requirement_cards::TCardItem &Item, int d, int h) const override;
  void PaintTexts(QPainter &Painter, const requirement_cards::TPic &Pic) const override;
  QString HintOf(const requirement_cards::TCardItem &Item) const override;

protected:
  // The new card joins the selection, "已成功创建一个班级课时分布要求！" (or the list's
  // own message) is shown, then its editor opens.
  void Created(const requirement_cards::TCardItem &Item, const QString &Message);
};

class TfmBistsCustom : public TfmDistCards {
public:
  explicit TfmBistsCustom(QWidget *Owner);
  ~TfmBistsCustom() override;
  static TfmBistsCustom *Current() noexcept { return FCurrent; }

  TCourse *FCourse = nullptr;  // subject filter: none
  TBan *FBan = nullptr;        // class filter: none
  std::vector<TBist *> FBists;

  void NewBist();
  void OpenEditor(const requirement_cards::TCardItem &Item) override;
  void DeleteItem(const requirement_cards::TCardItem &Item) override;

private:
  inline static TfmBistsCustom *FCurrent = nullptr;
};

class TfmTistsCustom : public TfmDistCards {
public:
  explicit TfmTistsCustom(QWidget *Owner);
  ~TfmTistsCustom() override;
  static TfmTistsCustom *Current() noexcept { return FCurrent; }

  TCourse *FCourse = nullptr;
  TTeacher *FTeacher = nullptr;
  std::vector<TTist *> FTists;

  void NewTist();
  void OpenEditor(const requirement_cards::TCardItem &Item) override;
  void DeleteItem(const requirement_cards::TCardItem &Item) override;

private:
  inline static TfmTistsCustom *FCurrent = nullptr;
};

class TfmBistls : public TfmDistCards {
public:
  explicit TfmBistls(QWidget *Owner);
  ~TfmBistls() override;
  static TfmBistls *Current() noexcept { return FCurrent; }

  TCourse *FCourse = nullptr;
  TBan *FBan = nullptr;
  std::vector<TBistl *> FBistls;
  QMenu *pmNew = nullptr;  // "单节课分布", "2节连课分布", "3节连课分布"

  // A distribution of run length lll (1 to 3).
  void NewBistl(int lll);
  void OpenEditor(const requirement_cards::TCardItem &Item) override;
  void DeleteItem(const requirement_cards::TCardItem &Item) override;

private:
  inline static TfmBistls *FCurrent = nullptr;
};

// The entry routines of the main window's commands "班级任意时间课数分布",
// "教师任意时间课数分布" and "任意时间节连次数分布": the list, modal over Owner.
void ShowBistsCustomEditor(QWidget *Owner);
void ShowTistsCustomEditor(QWidget *Owner);
void ShowBistlsEditor(QWidget *Owner);
