#pragma once
// TScrb: the day and period board of the time-marking dialogs: a strip of day headers
// along the top, a strip of period headers down the left and one cell per day-period.
// One parameterised board serves every dialog (TScrbStyle says how it differs); the
// dialog (its TScrbClient) gives each cell its colour and text or paints it, and says what
// a click, the cell menu and header double-clicks do. A cell holds no value: every paint
// asks the dialog, so a repaint always shows the model.
//
// The board is one painted widget; its headers and cells are small records that remember
// where they lie and whether the mouse is over them or they are selected, and each change
// repaints only that record's rectangle.
#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "requirements/board_geometry.h"

class QMenu;
class QPainter;
class TDay;
class TDHour;
class THour;
class TScrb;

// What the board shows: D days of N periods, the header texts, which day-periods are
// working periods and the separator after each period.
struct TScrbShape {
  int D = 0;
  int N = 0;
  int Weeks = 1;                      // weeks of the cycle: a two-week board may split cells
  std::vector<QString> DayTexts;      // [d]
  std::vector<QString> HourTexts;     // [h]
  std::vector<char> Work;             // [d * N + h] a working day-period
  std::vector<int> SeparatorColors;   // [h] colour (0x00BBGGRR) of the line after period h, -1 none

  bool IsWork(int d, int h) const { return Work[static_cast<size_t>(d * N + h)] != 0; }

  // The current task's calendar: day titles (or IDs), period IDs, its working periods and
  // the separators THour.Check是否绘制后隔线 asks for (none after the last period).
  static TScrbShape OfCurrentCalendar(bool dayTitles = true);
  // A board of its own counts, every day-period working, no separators.
  static TScrbShape AllWorking(const std::vector<QString> &dayTexts, const std::vector<QString> &hourTexts);
};

// The frame a cell gets when the mouse is over it or it is selected.
enum class TScrbFrame : uint8_t {
  Standard,    // selected: 4 pixels wide, else 1; blue under the mouse, else navy
  DoubleLine,  // blue under the mouse, else navy; a selected cell gets a second line inside
  HoverOnly,   // one blue pixel under the mouse; no selection
};

struct TScrbStyle {
  TScrbVariant Variant = TScrbVariant::Stretching;
  // True: cells only where the day-period is a working period. False: a cell for every
  // day-period, but only working ones react to the mouse.
  bool CellsOnWorkOnly = true;
  bool Selectable = true;
  Qt::MouseButton MenuButton = Qt::RightButton;  // Qt::NoButton: no cell menu
  bool FocusOnClick = false;
  bool WeekHalves = false;  // two-week boards: columns split into odd and even halves
  TScrbFrame Frame = TScrbFrame::Standard;
  bool Separators = true;
  QString DayHint;   // shown whenever the mouse rests on a day header
  QString HourHint;
  QFont DayFont;
  QFont HourFont;
  int Background = -1;  // 0x00BBGGRR behind the board; -1: the parent's

  // The variants of the time-marking dialogs.
  static TScrbStyle BlockedTimes();    // header double-clicks toggle, right button opens the menu
  static TScrbStyle BlockedRunTimes();
  static TScrbStyle PreArrangement();  // left button opens the menu, split two-week cells
  static TScrbStyle Distribution(TScrbVariant variant);  // the fixed-pitch editors and views
  static TScrbStyle RestTimes();       // the new-task wizard's rest times
};

// The calendar items of headers and cells (Day, Hour, DHour) are those of the current
// task's calendar; boards of their own counts have none.
struct TPicDay {
  int8_t FD = 0;
  bool FCursorEntered = false;
  QRect Rect;
  TDay *Day() const;
};

struct TPicHour {
  int8_t FH = 0;
  bool FCursorEntered = false;
  QRect Rect;
  THour *Hour() const;
};

struct TPicDHour {
  int8_t FD = 0;
  int8_t FH = 0;
  TWeekKind FWK = TWeekKind::wkO;  // the whole cell, or the odd or even half of a split one
  bool FSelected = false;
  bool FCursorEntered = false;
  bool FReacts = true;  // a working day-period: it takes the mouse
  QRect Rect;           // on the board
  TDHour *DHour() const;
};

// The dialog behind a board. Every paint and every action goes through it.
class TScrbClient {
public:
  virtual ~TScrbClient() = default;
  // Paints the cell's content in cell.Rect; the default fills CellColor and draws CellText
  // centred. The board draws the hover and selection frame afterwards.
  virtual void PaintCell(QPainter &painter, const TScrb &board, const TPicDHour &cell) const;
  virtual int CellColor(const TPicDHour &cell) const;
  virtual QString CellText(const TPicDHour &cell) const;
  virtual QFont CellFont(const TPicDHour &cell) const;
  // A click without Ctrl on a cell, after the board has selected it alone.
  virtual void CellClick(TScrb &board, TPicDHour &cell);
  // The menu button pressed on a cell; usually board.PopupCellMenu(menu, cell).
  virtual void CellMenu(TScrb &board, TPicDHour &cell);
  virtual void DayHeaderDblClick(TScrb &board, int d);
  virtual void HourHeaderDblClick(TScrb &board, int h);
};

class TScrb : public QWidget {
public:
  // Builds at once. panel: the dialog's designed panel for the fixed-pitch variants (the
  // board takes the size it needs, ScrbPanelSize gives the panel's); the stretching board
  // fills its parent (the dialog's panel) and is rebuilt on every resize.
  TScrb(TScrbClient &client, TScrbShape shape, TScrbStyle style, QSize panel, QWidget *parent = nullptr);
  ~TScrb() override;
  TScrb(const TScrb &) = delete;
  TScrb &operator=(const TScrb &) = delete;

  // Computes the geometry for the current size and creates headers and cells.
  void 图表构建();
  // Drops every cell and header; selection and hover are lost.
  void 图表销毁();

  const TScrbShape &Shape() const noexcept { return FShape; }
  const TScrbStyle &Style() const noexcept { return FStyle; }
  const TScrbGeometry &Geometry() const noexcept { return FGeometry; }
  const std::vector<TPicDay> &DayPics() const noexcept { return FDArray_PicDay; }
  const std::vector<TPicHour> &HourPics() const noexcept { return FHArray_PicHour; }
  // Every cell, in creation order: day by day, period by period.
  const std::vector<std::unique_ptr<TPicDHour>> &PicDHours() const noexcept { return FPicDHours; }
  const std::vector<TPicDHour *> &Selection() const noexcept { return FSelection; }
  // The cell of the day-period (its whole cell or one half); nullptr when there is none.
  TPicDHour *Cell(int d, int h, TWeekKind wk = TWeekKind::wkO) const;
  // The cell under a point of the board, nullptr for none or one that does not react.
  TPicDHour *CellAt(const QPoint &p) const;
  QString HintAt(const QPoint &p) const;
  // How many times the board has been built.
  int BuildCount() const noexcept { return FBuildCount; }

  void SetSelected(TPicDHour &cell, bool value);
  void SetCursorEntered(TPicDHour &cell, bool value);
  void RepaintCell(const TPicDHour &cell);
  // Repaints every cell, as after a change of what the board shows.
  void RepaintCells();

  // Two-week pre-arrangement boards: a day-period shown as two half cells. The split
  // marks survive rebuilds; splitting or merging replaces the day-period's cells.
  bool Splited(int d, int h) const;
  void SetSplited(int d, int h, bool value);
  // A whole cell's odd and even halves, relative to the cell, and its main and sub bands.
  std::array<TLeftWidth, 2> W01LeftWidths(const TPicDHour &cell) const;
  TMainSub<TTopHeight> MainSubTopHeights(const TPicDHour &cell) const;

  // Pops the menu up at the cell's bottom-left corner; the cell is its popup cell until
  // the next popup.
  void PopupCellMenu(QMenu &menu, const TPicDHour &cell);
  TPicDHour *PopupCell() const;

protected:
  void paintEvent(QPaintEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseDoubleClickEvent(QMouseEvent *e) override;
  void leaveEvent(QEvent *e) override;
  bool event(QEvent *e) override;

private:
  struct THit {
    enum TKind : uint8_t { None, Day, Hour, Cell } Kind = None;
    int Index = -1;           // day or period
    TPicDHour *Pic = nullptr;  // cell
    friend bool operator==(const THit &, const THit &) = default;
  };
  THit HitAt(const QPoint &p) const;
  void SetHover(const THit &hit);
  void SetHeaderEntered(const THit &hit, bool value);
  void CreateCells(int d, int h);
  void FreeCells(int d, int h);
  void Click(TPicDHour &cell, Qt::KeyboardModifiers modifiers);
  void PaintHeader(QPainter &p, const QRect &r, const QString &text, const QFont &font, bool entered) const;
  void PaintFrame(QPainter &p, const TPicDHour &cell) const;
  void PaintSeparators(QPainter &p) const;

  TScrbClient &FClient;
  TScrbShape FShape;
  TScrbStyle FStyle;
  QSize FPanel;
  TScrbGeometry FGeometry;
  std::vector<TPicDay> FDArray_PicDay;    // [d]
  std::vector<TPicHour> FHArray_PicHour;  // [h]
  std::vector<std::array<TPicDHour *, 3>> FDAHArray_PicDHour;  // [d * N + h][week kind], null where none
  std::vector<std::unique_ptr<TPicDHour>> FPicDHours;          // every cell, owning
  std::vector<TPicDHour *> FSelection;
  std::vector<char> FDAHArray_Splited;  // [d * N + h]
  THit FHover;
  THit FPressed;
  bool FAfterDblClick = false;  // the release that ends a double-click is no click
  int FPopupD = -1, FPopupH = -1;
  TWeekKind FPopupWK = TWeekKind::wkO;
  int FBuildCount = 0;
};
