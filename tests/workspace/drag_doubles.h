#pragma once
// A stand-in of the drag tests of both views: a tray that only takes drops.
#include <QWidget>
#include <vector>

#include "workspace/studio_chart.h"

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
