#pragma once
// The requirement card lists: every requirement of a kind drawn as a card (two scope
// lines, a miniature day × period grid of its time range, its value), four cards to a
// row, selected by click and Ctrl+click, opened by double-click, deleted with the keys
// Backspace and Delete. TfmRequirementCards is the list dialog the four lists (class,
// teacher and consecutive-lesson distributions, exclusive teacher groups) share; each
// says what its cards show and what its commands do.
#include <QDialog>
#include <QScrollArea>
#include <QString>
#include <variant>
#include <vector>

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class TBist;
class TBistl;
class TTist;
class TTmx;

namespace requirement_cards {

// The requirement a card draws; not owned.
using TCardItem = std::variant<TBist *, TTist *, TBistl *, TTmx *>;

class TScrb;

// One card. Its position follows from its place in the card area's list.
class TPic : public QWidget {
public:
  TPic(TScrb &Scrb, TCardItem Item);

  TScrb &Scrb() const noexcept { return FScrb; }
  int CalcWidth() const;
  int CalcHeight() const;
  int CalcLeft() const;
  int CalcTop() const;
  // The grid cell of day d and period h, inside the card.
  QRect CellRect(int d, int h) const;

  TCardItem FItem;
  std::vector<int> FTimapXs;  // [d] x of the day-column boundary, D + 1 entries
  std::vector<int> FTimapYs;  // [h] y of the period-row boundary, N + 1 entries
  bool FCursorEntered = false;
  bool FSelected = false;
  int F大行 = 0;
  int F大列 = 0;

protected:
  void paintEvent(QPaintEvent *e) override;
  void enterEvent(QEnterEvent *e) override;
  void leaveEvent(QEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void contextMenuEvent(QContextMenuEvent *e) override;
  void wheelEvent(QWheelEvent *e) override;

private:
  TScrb &FScrb;
};

class TfmRequirementCards;

// The card area: a white scroll box holding the cards.
class TScrb : public QScrollArea {
public:
  TScrb(TfmRequirementCards &List, QWidget *Parent);

  TfmRequirementCards &List() const noexcept { return FList; }
  // Every card, in creation order; the selected ones in the order they were selected.
  const std::vector<TPic *> &Pics() const noexcept { return FPics; }
  const std::vector<TPic *> &Selection() const noexcept { return FSelection; }

  TPic *AddPic(TCardItem Item);
  void FreePic(TPic *Pic);
  // Places every card by its position in the list: column k mod 4, row k div 4.
  void LayoutPics();
  TPic *PicOf(const TCardItem &Item) const;
  void SetSelected(TPic &Pic, bool Value);
  void SetCursorEntered(TPic &Pic, bool Value);
  void ClearSelection();
  // A click on a card: without Ctrl it becomes the only selected card, with Ctrl its
  // selection toggles; the area takes the focus.
  void ClickPic(TPic &Pic, Qt::KeyboardModifiers Modifiers);
  // One wheel message: 20 pixels up when turned away from the user (Delta > 0), else down.
  void WheelScroll(int Delta);

protected:
  void wheelEvent(QWheelEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  TfmRequirementCards &FList;
  QWidget *FContent = nullptr;
  std::vector<TPic *> FPics;
  std::vector<TPic *> FSelection;
};

// The list dialog of one kind of requirement.
class TfmRequirementCards : public QDialog {
public:
  // Card sizes follow the current task's calendar.
  TfmRequirementCards(QWidget *Owner, const QString &Title, int GridTop);
  ~TfmRequirementCards() override;

  // Round(119 / days) − 1, halves to even: the width of one day column of a card.
  static int CalcPicTimapColWidth(int Days);

  int PicTimapColWidth = 0;
  int GridTop = 36;  // y of a card's grid: the first period row's top line
  TScrb *FScrb = nullptr;
  QLabel *lbTitle = nullptr;
  QWidget *plScrb = nullptr;
  QMenu *pmPic = nullptr;

  std::vector<TPic *> SelectedPics() const;
  // Repaints the card of the requirement (its hint too); nothing when it has none.
  void RepaintCardOf(const TCardItem &Item);
  void RepaintAll();
  // Deletes the selected requirements in selection order and lays the others out again.
  void DeleteSelected();
  // Opens the editor of the only selected card; else "请正确选定需要编辑的项目！".
  void OpenSelected();

  // What a card shows: the colour (0x00BBGGRR) of a grid cell of its time range, -1 for
  // none; its texts, painted after the grid; its hint.
  virtual int CellColor(const TCardItem &Item, int d, int h) const = 0;
  virtual void PaintTexts(QPainter &Painter, const TPic &Pic) const = 0;
  virtual QString HintOf(const TCardItem &Item) const = 0;
  // Opens the editor of the requirement; the card is repainted afterwards.
  virtual void OpenEditor(const TCardItem &Item) = 0;
  // Deletes the requirement from the task.
  virtual void DeleteItem(const TCardItem &Item) = 0;

protected:
  // The bottom row of buttons, filled by each list.
  QHBoxLayout *FButtons = nullptr;
  // The card menu's entry that deletes the selection ("移除" or "删除").
  void SetDeleteMenuText(const QString &Text);

private:
  QAction *FDeleteAction = nullptr;
};

// Text centred both ways in the box (l, t)–(r, b), cut with an ellipsis at its end when
// it does not fit on one line.
void DrawCardText(QPainter &Painter, int l, int t, int r, int b, const QString &Text, bool Elide = false);

}  // namespace requirement_cards
