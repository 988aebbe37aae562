#pragma once
// Stand-ins of the drag tests of both views: the task's own hand move that counts its
// calls, and a tray that only takes drops.
#include <QWidget>
#include <vector>

#include "workspace/engine_hand_move.h"
#include "workspace/studio_chart.h"

struct TCountingEngineHandMove : TEngineHandMove {
  TCountingEngineHandMove() { FBefore = SetActiveHandMove(this); }
  ~TCountingEngineHandMove() override { SetActiveHandMove(FBefore); }
  bool Begin(TParket *P) override { return ++Begins, TEngineHandMove::Begin(P); }
  void Complete(TParket *P, TPosite *T) override { ++Completes, TEngineHandMove::Complete(P, T); }
  void Cancel(TParket *P) override { ++Cancels, TEngineHandMove::Cancel(P); }
  int Begins = 0, Completes = 0, Cancels = 0;
  THandMove *FBefore = nullptr;
};

struct TTrayStub : TStudioChart {
  explicit TTrayStub(QWidget *parent) : Widget(new QWidget(parent)) {
    Widget->setGeometry(0, 0, 120, 60);
    Widget->show();
  }
  void 图表构建() override {}
  void 图表销毁() override {}
  void 图表内容Get() override {}
  void 图表内容Clear() override {}
  void RepaintChart() override {}
  QWidget *LessonDropTargetAt(const QPoint &Global) override {
    return Widget->rect().contains(Widget->mapFromGlobal(Global)) ? Widget : nullptr;
  }
  void DoOnParketUnSettle(TParket *P) override { Shown.push_back(P); }
  QWidget *Widget;
  std::vector<TParket *> Shown;
};
