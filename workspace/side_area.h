#pragma once
// The side area right of the individual chart (TScrbAssist): 21 small timetables of the
// objects related to the viewed one (TPicAssistMN), and during a lesson drag one
// enlarged timetable of the dragged cell's first related object (TPicAssistZQ), whose
// rows line up with the chart's.
#include <QHash>
#include <QRect>
#include <QScrollArea>
#include <array>
#include <vector>

#include "common/cell_content.h"
#include "common/day_cell.h"
#include "workspace/cbtr_objects.h"
#include "workspace/studio_chart.h"
#include "workspace/studio_layout.h"

class TStudioForm;
class TStudioTab;

namespace 分表 {

class TScrbAssist;
using TPicText = std::vector<TMainSub<QString>>;

inline constexpr int KMiniTimetableCount = 21;
inline constexpr TColor KMiniHeadHot = 0xFFFEFD;  // head cells of the mini timetable under the mouse

// The related objects of a class (its plan items' teachers, then needed venues), a
// teacher (classes, then venues) or a venue (classes, then teachers), each once, in the
// order of the plan items.
std::vector<TCBTRObj> GetKithObjs(const TCBTRObj &Obj);
// 1 for a class, 2 for a teacher, 3 for a venue; raises Routine for anything else.
int KithDIMOf(const TCBTRObj &Obj, const QString &Routine);

class TPicAssistMN : public QWidget {
public:
  TPicAssistMN(TScrbAssist *Owner, const TCBTRObj &Kith);
  ~TPicAssistMN() override;

  TScrbAssist *Scrb() const { return FScrb; }
  const TCBTRObj &Kith() const { return FKith; }
  int KithDIM() const;
  bool CursorEntered() const { return FCursorEntered; }
  const QString &HeadText() const { return FHeadText; }
  const TPicText &CellText(int d, int h) const { return FDAHAText.at(static_cast<size_t>(d) * FNumH + h); }

  void 图表内容Get();
  void 图表内容Clear();
  void 图表内容ClearAndGet();

  bool FCursorEntered = false;
  TCBTRObj FKith;
  int FBr = 0;
  int FBc = 0;
  QRect FRectHead;
  QRect FRectAngle;
  int F日次横条上边线Y = 14;
  std::vector<int> FDArray_Left;                 // [d]
  std::vector<int> FHArray_Top;                  // [h]
  std::vector<QRect> FRectDArray;                // [d]
  std::vector<QRect> FRectHArray;                // [h]
  std::vector<QRect> FRectDAHArray;              // [d * NUM_H + h]
  std::vector<QRect> FRectWADAHArray;            // [(w * NUM_D + d) * NUM_H + h]
  QString FHeadText;
  std::vector<TPicText> FDAHAText;               // [d * NUM_H + h]

protected:
  void paintEvent(QPaintEvent *) override;
  void enterEvent(QEnterEvent *) override;
  void leaveEvent(QEvent *) override;
  void mousePressEvent(QMouseEvent *) override;
  void mouseDoubleClickEvent(QMouseEvent *) override;

private:
  TScrbAssist *FScrb;
  int FNumH = 0;
  int FNumD = 0;
};

class TPicAssistZQ : public QWidget {
public:
  TPicAssistZQ(TScrbAssist *Owner, const TCBTRObj &Kith, TDH 激动DH);
  ~TPicAssistZQ() override;

  const TCBTRObj &Kith() const { return FKith; }
  int KithDIM() const;
  const TPicText &CellText(int d, int h) const { return FDAHAText.at(static_cast<size_t>(d) * FNumH + h); }

  TCBTRObj FKith;
  TDH F激动DH;
  std::vector<TLeftWidth> FDALeftWidths;                    // [d]
  std::vector<TTopHeight> FHATopHeights;                    // [h]
  std::vector<std::array<TLeftWidth, 2>> FDAW01LeftWidths;  // [d]
  std::vector<TMainSub<TTopHeight>> FHAMainSubTopHeights;   // [h]
  QString FHeadText;
  std::vector<TPicText> FDAHAText;  // [d * NUM_H + h]

protected:
  void paintEvent(QPaintEvent *) override;

private:
  TScrbAssist *FScrb;
  int FNumH = 0;
};

class TScrbAssist : public QScrollArea, public TStudioChart {
public:
  explicit TScrbAssist(TStudioForm *Form);
  ~TScrbAssist() override;

  TStudioForm *Form() const { return FForm; }
  TStudioTab *Tab() const;
  QWidget *Inner() const { return widget(); }
  const std::vector<TPicAssistMN *> &PicMNs() const { return FPicMNs; }
  const std::vector<TCBTRObj> &KithMNs() const { return FKithMNs; }
  // The mini timetable of a related object; nil when it has none.
  TPicAssistMN *KithMNs_Pic(const TCBTRObj &Kith) const;
  TPicAssistZQ *PicZQing() const { return FPicZQing; }

  void 迷你图表构建();
  void 迷你图表销毁();
  void 迷你图表内容Get();
  void 迷你图表内容Clear();
  void try增强大图构建On分表PicDragStart();
  void try增强大图销毁On分表PicDragEnd();

  // TStudioChart: the tab rebuilds and reloads the side area through these.
  void 图表构建() override { 迷你图表构建(); }
  void 图表销毁() override { 迷你图表销毁(); }
  void 图表内容Get() override { 迷你图表内容Get(); }
  void 图表内容Clear() override { 迷你图表内容Clear(); }
  void RepaintChart() override;
  void PanelResized() override;

  int FPicMNWidth = 0;
  int FPicMNHeight = 0;
  std::vector<TCBTRObj> FKithMNs;
  std::vector<TPicAssistMN *> FPicMNs;
  std::vector<TCBTRObj> FKithZQs;
  TCBTRObj FKithZQing;
  TPicAssistZQ *FPicZQing = nullptr;

protected:
  void wheelEvent(QWheelEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  friend class TPicAssistMN;
  friend class TPicAssistZQ;
  TStudioForm *FForm;
  QHash<const void *, TPicAssistMN *> FKithMNs_Pic;
};

}  // namespace 分表
