#include "requirements/board_geometry.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"

namespace board_geometry {
namespace {

// Shares total pixels among n parts separated by one-pixel gaps: each trunc((total − n
// + 1) / n) wide, the first parts one pixel wider until the surplus is used up. A size
// too small for the parts gives them width 0, never less.
template <class R>
void Share(int start, int total, int n, TCalArray<R> &out, int R::*pos, int R::*len) {
  out.resize(n);
  if (n <= 0) return;
  const int room = std::max(total - n + 1, 0);
  const int w = room / n;
  const int surplus = room - n * w;
  int at = start;
  for (int i = 0; i < n; ++i) {
    out[i].*pos = at;
    out[i].*len = w + (i < surplus ? 1 : 0);
    at += out[i].*len + 1;
  }
}

// Columns of width DW (rows of height PH) at a pitch one larger from (left, top).
TScrbGeometry FixedPitch(int left, int top, int DW, int PH, int D, int N) {
  TScrbGeometry g;
  g.DayStripHeight = top;
  g.HourStripWidth = left;
  g.FDALeftWidths.resize(D);
  g.FHATopHeights.resize(N);
  for (int d = 0; d < D; ++d) g.FDALeftWidths[d] = TLeftWidth{left + (DW + 1) * d, DW};
  for (int h = 0; h < N; ++h) g.FHATopHeights[h] = TTopHeight{top + (PH + 1) * h, PH};
  g.Width = left + (DW + 1) * D - 1;
  g.Height = top + (PH + 1) * N - 1;
  return g;
}

// rnd(total / n) − 1, but least when the panel is smaller than n cells of least + 1
// pixels after the strip.
int RoundedPitch(int panel, int strip, int n, int least) {
  if (panel < (least + 1) * n + strip) return least;
  return RoundHalfEven(static_cast<double>(panel - strip) / n) - 1;
}

}  // namespace
}  // namespace board_geometry

QRect TScrbGeometry::DayHeaderRect(int d) const {
  return QRect(FDALeftWidths[d].Left, 0, FDALeftWidths[d].Width, DayStripHeight);
}

QRect TScrbGeometry::HourHeaderRect(int h) const {
  return QRect(0, FHATopHeights[h].Top, HourStripWidth, FHATopHeights[h].Height);
}

QRect TScrbGeometry::CellRect(int d, int h) const {
  return QRect(FDALeftWidths[d].Left, FHATopHeights[h].Top, FDALeftWidths[d].Width, FHATopHeights[h].Height);
}

int TScrbGeometry::DayAt(int x) const {
  for (int d = 0; d < D(); ++d)
    if (x >= FDALeftWidths[d].Left && x < FDALeftWidths[d].Left + FDALeftWidths[d].Width) return d;
  return -1;
}

int TScrbGeometry::HourAt(int y) const {
  for (int h = 0; h < N(); ++h)
    if (y >= FHATopHeights[h].Top && y < FHATopHeights[h].Top + FHATopHeights[h].Height) return h;
  return -1;
}

TScrbGeometry ScrbGeometry(TScrbVariant variant, QSize panel, int D, int N) {
  using namespace board_geometry;
  D = std::max(D, 0);
  N = std::max(N, 0);
  const int W = panel.width(), H = panel.height();
  switch (variant) {
    case TScrbVariant::Stretching: {
      TScrbGeometry g;
      g.DayStripHeight = 40;
      g.HourStripWidth = 60;
      Share(60, W - 60, D, g.FDALeftWidths, &TLeftWidth::Left, &TLeftWidth::Width);
      Share(40, H - 40, N, g.FHATopHeights, &TTopHeight::Top, &TTopHeight::Height);
      g.Width = W;
      g.Height = H;
      return g;
    }
    case TScrbVariant::Distribution:
    case TScrbVariant::MutexTeachers: {
      int DW = D > 0 ? static_cast<int>(std::ceil(static_cast<double>(W - 49) / D)) - 1 : 1;
      if (variant == TScrbVariant::MutexTeachers && W < 31 * D + 49) DW = 30;
      return FixedPitch(50, 25, std::max(DW, 1), 25, D, N);
    }
    case TScrbVariant::CompactStatistics:
    case TScrbVariant::CompactQuery: {
      const int PH = N > 0 ? RoundedPitch(H, 15, N, 15) : 15;
      int DW = 12;
      if (D > 0 && W >= 13 * D + 12)
        DW = variant == TScrbVariant::CompactStatistics
                 ? RoundHalfEven(static_cast<double>(W - 12) / D) - 1
                 : 2 * RoundHalfEven((static_cast<double>(W - 12) / D - 1) / 2);
      return FixedPitch(12, 15, std::max(DW, 1), std::max(PH, 1), D, N);
    }
    case TScrbVariant::RestTimes: {
      const int DW = D > 0 ? RoundedPitch(W, 15, D, 15) : 15;
      const int PH = N > 0 ? RoundedPitch(H, 15, N, 15) : 15;
      return FixedPitch(15, 15, std::max(DW, 1), std::max(PH, 1), D, N);
    }
  }
  return {};
}

QSize ScrbPanelSize(TScrbVariant variant, const TScrbGeometry &g) {
  // The rest-times panel keeps one pixel beside and below its borderless board.
  if (variant == TScrbVariant::RestTimes) return QSize(g.Width + 1, g.Height + 1);
  return QSize(g.Width, g.Height);
}

std::array<TLeftWidth, 2> ScrbWeekHalves(int width) {
  const int odd = (width + 1) / 2;
  return {TLeftWidth{0, odd}, TLeftWidth{odd, width - odd}};
}

TMainSub<TTopHeight> ScrbMainSubBands(int height) {
  const int main = static_cast<int>(std::ceil(0.75 * height));
  TMainSub<TTopHeight> r;
  r.SetValue(TTopHeight{0, main}, TTopHeight{main, height - main});
  return r;
}
