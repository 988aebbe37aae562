#pragma once
// The board of the lesson combinations editor: every combination of the task as a card on
// a grid of 10 × 10 pixel cells, packed first-fit left to right and top to bottom. Cards
// are created when first scrolled into view and then kept.
#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class TBan;
class TPatt;

namespace xpatts_board {

class TScrb;
class TPicAgent;
class TPic;
struct TBrObj;
struct TBcObj;

// One grid cell; PicAgent is the placement occupying it, nil when free.
struct TGe {
  TScrb *Scrb = nullptr;
  TPicAgent *PicAgent = nullptr;
  TBrObj *BrObj = nullptr;
  TBcObj *BcObj = nullptr;
  int Br() const;
  int Bc() const;
};

// One grid row; owns its cells. VacantGes are its free cells in ascending column.
struct TBrObj {
  TScrb *Scrb = nullptr;
  int Br = 0;
  int Y1() const { return 10 * Br; }
  int Y2() const { return 10 * Br + 9; }
  std::vector<std::unique_ptr<TGe>> Ges;
  std::vector<TGe *> VacantGes;
};

struct TBcObj {
  TScrb *Scrb = nullptr;
  int Bc = 0;
  int X1() const { return 10 * Bc; }
  int X2() const { return 10 * Bc + 9; }
  std::vector<TGe *> Ges;
};

// The placement of one combination: its box of cells and, once seen, its card.
class TPicAgent {
public:
  TPicAgent(TScrb *Scrb, TPatt *Patt, int Br1, int Bc1);
  // Frees the card and gives the cells back.
  ~TPicAgent();
  TPicAgent(const TPicAgent &) = delete;
  TPicAgent &operator=(const TPicAgent &) = delete;

  int BcCount() const;
  int BrCount() const;
  void CreatePic();

  TScrb *Scrb = nullptr;
  TPatt *Patt = nullptr;
  int Br1 = 0, Br2 = 0, Bc1 = 0, Bc2 = 0;
  int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  std::vector<std::vector<TGe *>> ArrayGes;  // [relative row][relative column]
  std::vector<TGe *> Ges;
  TPic *Pic = nullptr;
};

// What a card draws, so that painting and inspection agree.
struct TPicFill {
  QRect Rect;
  QColor Color;
};
struct TPicText {
  QRect Rect;
  QString Text;
  int PointSize = 8;
  bool Bold = false;
};

class TPic : public QWidget {
public:
  TPic(QWidget *Parent, TPicAgent *Agent);
  ~TPic() override;

  void SetSelected(bool Value);
  void SetCursorEntered(bool Value);
  // The cells' fill colour: sky blue with copies, else silver.
  QColor CellColor() const;
  std::vector<TPicFill> CellFills() const;
  std::vector<TPicText> Texts() const;
  QColor FrameColor() const;

  TPicAgent *FAgent = nullptr;
  TPatt *FPatt = nullptr;
  std::vector<TBan *> FColHeadors;                // by class index
  QStringList FColHeadTexts;
  std::vector<std::vector<QStringList>> FCells_Text;  // [row][class]
  bool FCursorEntered = false;
  bool FSelected = false;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void enterEvent(QEnterEvent *Event) override;
  void leaveEvent(QEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
};

class TScrb : public QScrollArea {
public:
  // CardMenu pops up on the board and on every card; Browse shows a combination.
  TScrb(QWidget *Parent, QMenu *CardMenu, std::function<void(TPatt *)> Browse);
  ~TScrb() override;

  // Builds the grid for the present client width and places every combination.
  void 图表构建();
  void 图表销毁();
  void Rebuild();
  void AddColumn();
  void AddRow();
  // Places the combination first-fit; a card wider than the board widens the grid.
  TPicAgent *PlacePatt(TPatt *Patt);
  void CreateVisiblePics();
  // The scroll range follows the rows (and the columns once widened).
  void UpdateRange();
  int ClientWidth() const;
  int ClientHeight() const;
  int ColumnCount() const { return static_cast<int>(FBcObjs.size()); }
  int RowCount() const { return static_cast<int>(FBrObjs.size()); }
  TPicAgent *AgentOf(const TPatt *Patt) const;
  // Card clicks: Ctrl toggles, else the card alone.
  void SelectPic(TPic *Pic, bool Toggle);
  void FreeAgent(TPicAgent *Agent);
  QWidget *Canvas() const { return FCanvas; }

  std::function<void()> FVScrollEvent, FHScrollEvent;
  std::vector<std::unique_ptr<TBrObj>> FBrObjs;
  std::vector<std::unique_ptr<TBcObj>> FBcObjs;
  std::vector<std::vector<TGe *>> FArrayGes;  // [row][column]
  std::vector<TBrObj *> FVacantBrObjs;         // ascending row index
  std::vector<std::unique_ptr<TPicAgent>> FPicAgents;
  std::vector<TPic *> FPics;
  std::vector<TPic *> FSelection;
  QMenu *FCardMenu = nullptr;
  std::function<void(TPatt *)> FBrowse;

protected:
  void resizeEvent(QResizeEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;

private:
  friend class TPicAgent;
  friend class TPic;
  bool AllFree(int r, int c, int h, int w) const;
  void WidenTo(int Columns);
  void TakeCell(TGe *Ge, TPicAgent *Agent);
  void FreeCell(TGe *Ge);

  QWidget *FCanvas = nullptr;
  int FBuiltColumns = 0;  // the columns the client width gave; more means widened
};

}  // namespace xpatts_board
