#pragma once
// What the board tests share: a task whose calendar is built from given stage counts,
// current for the scope of a test, and a dialog stand-in that records what the board asks
// of it.
#include <QImage>
#include <QStringList>
#include <map>
#include <ostream>
#include <QString>
#include <memory>
#include <vector>

#include "common/timaking.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/inst.h"
#include "requirements/day_period_board.h"

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace board_test {

using namespace Qt::StringLiterals;

struct TCalendarSpec {
  int E = 0, M = 4, A = 3, N = 0;
  std::vector<int8_t> bigBreaks;  // index of the period before each long break
  std::vector<TDH> rest;          // rest day-periods
  int days = 7;
  int nxh = 1;  // 2: odd and even weeks
};

// A new task with that calendar, current while the guard lives.
class TCalendarTask {
public:
  explicit TCalendarTask(const TCalendarSpec &c) : FPrev(GInst), FInst(std::make_unique<TInst>()) {
    TTimaking t = TTimaking::Create(c.nxh, c.days, TDay::GetIDArray_Default(c.nxh, c.days),
                                    TDay::GetTitleArray_Default(c.nxh, c.days));
    t.Decide一天节数MAPN(c.E, c.M, c.A, c.N);
    t.DecideDAP正补表By补课日次(QString(c.days, u'0'), QString(c.days, u'0'));
    TArrayEx<int8_t> breaks;
    for (int8_t b : c.bigBreaks) breaks.Append(b);
    t.Decide大间(breaks);
    TArrayEx<TDH> rest;
    for (TDH dh : c.rest) rest.Append(dh);
    t.DecideDH作息表By公休时间(rest);
    t.Decide好节次({});
    t.Decide最好节次({});
    new TCalen(t);
  }
  ~TCalendarTask() {
    GInst = FInst.get();
    FInst.reset();
    GInst = FPrev;
  }
  TCalendarTask(const TCalendarTask &) = delete;
  TCalendarTask &operator=(const TCalendarTask &) = delete;

private:
  TInst *FPrev;
  std::unique_ptr<TInst> FInst;
};

// Colours each cell from a table it owns and records every call of the board.
class TRecordingClient : public TScrbClient {
public:
  int CellColor(const TPicDHour &cell) const override {
    auto it = Colors.find(Key(cell));
    return it == Colors.end() ? 0xFFFFFF : it->second;
  }
  void CellClick(TScrb &, TPicDHour &cell) override { Calls.push_back(u"click %1,%2"_s.arg(cell.FD).arg(cell.FH)); }
  void CellMenu(TScrb &, TPicDHour &cell) override {
    Calls.push_back(u"menu %1,%2,%3"_s.arg(cell.FD).arg(cell.FH).arg(static_cast<int>(cell.FWK)));
  }
  void DayHeaderDblClick(TScrb &, int d) override { Calls.push_back(u"day %1"_s.arg(d)); }
  void HourHeaderDblClick(TScrb &, int h) override { Calls.push_back(u"hour %1"_s.arg(h)); }

  static int Key(const TPicDHour &cell) { return cell.FD * 100 + cell.FH; }
  std::map<int, int> Colors;  // [d * 100 + h] 0x00BBGGRR
  QStringList Calls;
};

inline QColor PixelAt(QWidget &w, QPoint p) { return w.grab().toImage().pixelColor(p); }

}  // namespace board_test
