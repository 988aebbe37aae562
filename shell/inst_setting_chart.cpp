/*
 * Draws the current calendar's days and periods as a grid of child widgets. On each resize TScrb
 * deletes the widgets and builds new ones: CalcLayout fixes the column and row bounds, then the
 * break-line layer goes in, then the cells on top. A cell keeps a raw pointer to its calendar
 * object and reads it at every paint, so the calendar must outlive the cells. Without a current
 * task or calendar nothing is built.
 */
#include "shell/inst_setting_chart.h"

#include <QEnterEvent>
#include <QPainter>

#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace uiInstSetting {
namespace {

// The byte order is blue, green, red, so KHoverColor 0xFF0000 is pure blue; TColorToQColor
// converts.
constexpr int KHeaderColor = 0xF8F1E9;
constexpr int KHoverColor = 0xFF0000;
constexpr int KRestColor = 0xC0C0C0;
constexpr int KDayHeaderHeight = 30;
constexpr int KHourHeaderWidth = 20;

// Sizes of n bands sharing `free` pixels: trunc(free / n) each, one more for the first
// free mod n bands; never negative.
std::vector<int> BandSizes(int free, int n) {
  std::vector<int> sizes(static_cast<size_t>(n), 0);
  if (n <= 0 || free <= 0) return sizes;
  // With 476 pixels for 5 bands, each is 95 and extra is 1, giving 96, 95, 95, 95, 95: no free
  // pixel is lost.
  const int each = free / n;
  const int extra = free - each * n;
  for (int i = 0; i < n; ++i) sizes[static_cast<size_t>(i)] = each + (i < extra ? 1 : 0);
  return sizes;
}

// Lines after periods, in the one-pixel gaps between rows.
class TBreakLines : public QWidget {
public:
  TBreakLines(QWidget *parent, const THArray<TTopHeight> &rows) : QWidget(parent), FRows(rows) {}

protected:
  void paintEvent(QPaintEvent *) override {
    const TCalen *calen = GInst ? GInst->FCalen : nullptr;
    if (!calen) return;
    QPainter p(this);
    const int n = FRows.size();
    for (int i = 0; i + 1 < n; ++i) {
      uint32_t color = 0;
      if (!calen->ArrayHours()[i]->Check是否绘制后隔线(color)) continue;
      p.setPen(TColorToQColor(static_cast<int>(color)));
      // A row at 30 that is 20 high is followed by one at 51, so the line falls on y = 50, which
      // no cell covers. The last period has no such gap and gets no line.
      const int y = FRows[i + 1].Top - 1;
      p.drawLine(0, y, width() - 1, y);
    }
  }

private:
  const THArray<TTopHeight> &FRows;
};

}  // namespace

void CalcLayout(int W, int H, int D, int N, TDArray<TLeftWidth> &DArray_LeftWidth,
                THArray<TTopHeight> &HArray_TopHeight) {
  DArray_LeftWidth.resize(D);
  HArray_TopHeight.resize(N);
  // This is the width less the 20-pixel header and the D − 1 gaps. W = 500 and D = 5 leave 476;
  // the columns start at 20, 117, 213, 309 and 405, and the last ends exactly at the right edge.
  const std::vector<int> widths = BandSizes(W - D - 19, D);
  int left = KHourHeaderWidth;
  for (int d = 0; d < D; ++d) {
    DArray_LeftWidth[d] = TLeftWidth{left, widths[static_cast<size_t>(d)]};
    left += widths[static_cast<size_t>(d)] + 1;
  }
  const std::vector<int> heights = BandSizes(H - N - 29, N);
  int top = KDayHeaderHeight;
  for (int h = 0; h < N; ++h) {
    HArray_TopHeight[h] = TTopHeight{top, heights[static_cast<size_t>(h)]};
    top += heights[static_cast<size_t>(h)] + 1;
  }
}

TPic::TPic(QWidget *parent) : QWidget(parent) {}

void TPic::enterEvent(QEnterEvent *e) {
  FCursorEntered = true;
  update();
  QWidget::enterEvent(e);
}

void TPic::leaveEvent(QEvent *e) {
  FCursorEntered = false;
  update();
  QWidget::leaveEvent(e);
}

void TPic::PaintCell(const QColor &Background, const QFont &Font, const QColor &TextColor, const QString &Text) {
  QPainter p(this);
  p.fillRect(rect(), Background);
  p.setFont(Font);
  p.setPen(TextColor);
  p.drawText(rect(), Qt::AlignCenter, Text);
  if (FCursorEntered) {
    p.setPen(TColorToQColor(KHoverColor));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size, so it is
    // shrunk to keep the right and bottom edges inside the cell.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TPicDay::paintEvent(QPaintEvent *) {
  PaintCell(TColorToQColor(KHeaderColor), UIFont(u"宋体"_s, 9), Qt::black, FD->Title);
}

void TPicHour::paintEvent(QPaintEvent *) {
  PaintCell(TColorToQColor(KHeaderColor), UIFont(font().family(), 9), Qt::black, FH->ID());
}

int TPicDHour::SlotColor() const {
  // Rest is tested first, so Qob is read for working slots only.
  if (!FDH->Work()) return KRestColor;
  switch (FDH->Qob->Q) {
    case QType::正: return 0x00FF00;
    case QType::补: return 0x808000;
    case QType::早: return 0x008000;
    case QType::晚: return 0x800000;
  }
  return KRestColor;
}

QString TPicDHour::SlotText() const {
  if (!FDH->Work()) return u"公休"_s;
  switch (FDH->Qob->Q) {
    case QType::正: return u"正"_s;
    case QType::补: return u"补"_s;
    case QType::早: return u"早"_s;
    case QType::晚: return u"晚"_s;
  }
  return QString();
}

void TPicDHour::paintEvent(QPaintEvent *) {
  PaintCell(TColorToQColor(SlotColor()), UIFont(u"黑体"_s, 10, true), Qt::white, SlotText());
}

TScrb::TScrb(QWidget *parent) : QWidget(parent) {}

TScrb::~TScrb() { 图表销毁(); }

// Expects no chart to be standing: FPicDHours is appended to, and the other arrays are overwritten
// without deleting what they held.
void TScrb::图表构建() {
  const TCalen *calen = GInst ? GInst->FCalen : nullptr;
  if (!calen) return;
  const int D = calen->NUM_D();
  const int N = calen->NUM_H();
  CalcLayout(width(), height(), D, N, FDArray_LeftWidth, FHArray_TopHeight);
  // Made before the cells because Qt stacks later siblings on top: the cells cover this full-size
  // layer and its lines show only in the gaps. It refers to FHArray_TopHeight itself, not to a
  // copy.
  FPaintBox = new TBreakLines(this, FHArray_TopHeight);
  FPaintBox->setGeometry(rect());
  FPaintBox->show();
  FDArray_PicDay.resize(D);
  FHArray_PicHour.resize(N);
  FDHArray_PicDHour.resize(D);
  for (int d = 0; d < D; ++d) {
    const TLeftWidth col = FDArray_LeftWidth[d];
    auto *day = new TPicDay(this, calen->ArrayDays()[d]);
    day->setGeometry(col.Left, 0, col.Width, KDayHeaderHeight);
    FDArray_PicDay[d] = day;
  }
  for (int h = 0; h < N; ++h) {
    const TTopHeight row = FHArray_TopHeight[h];
    auto *hour = new TPicHour(this, calen->ArrayHours()[h]);
    hour->setGeometry(0, row.Top, KHourHeaderWidth, row.Height);
    FHArray_PicHour[h] = hour;
  }
  for (int d = 0; d < D; ++d) {
    FDHArray_PicDHour[d].resize(N);
    for (int h = 0; h < N; ++h) {
      auto *slot = new TPicDHour(this, calen->ArrayDHours()[d][h]);
      slot->setGeometry(FDArray_LeftWidth[d].Left, FHArray_TopHeight[h].Top, FDArray_LeftWidth[d].Width,
                        FHArray_TopHeight[h].Height);
      FDHArray_PicDHour[d][h] = slot;
      FPicDHours.push_back(slot);
    }
  }
  // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
  for (TPicDay *w : FDArray_PicDay) w->show();
  for (TPicHour *w : FHArray_PicHour) w->show();
  for (TPicDHour *w : FPicDHours) w->show();
  ++FBuildCount;
}

void TScrb::图表销毁() {
  // FDHArray_PicDHour holds the same pointers as this list, so the cells are deleted here and that
  // array is only emptied. With everything cleared, a repeated call does nothing.
  for (TPicDHour *w : FPicDHours) delete w;
  FPicDHours.clear();
  for (TPicHour *w : FHArray_PicHour) delete w;
  for (TPicDay *w : FDArray_PicDay) delete w;
  FHArray_PicHour.resize(0);
  FDArray_PicDay.resize(0);
  FDHArray_PicDHour.resize(0);
  delete FPaintBox;
  FPaintBox = nullptr;
}

void TScrb::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  图表销毁();
  图表构建();
}

}  // namespace uiInstSetting
