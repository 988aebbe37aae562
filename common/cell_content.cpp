/*
 * Holds the layout of a timetable cell as a few flags and applies it to text. readfromString
 * parses a compact layout text into the flags. GetMainSubString then uses them to turn the texts
 * of one entry into a Main and a Sub part, and ComposeCellText joins those parts over the entries
 * of a cell into one or two lines. Both composing steps must run on the same layout, because the
 * second assumes the first has already placed the second text by field2NewLine.
 */
#include "common/cell_content.h"

#include <QStringList>

#include "common/enum_helpers.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

T表详ViewCellContent T表详ViewCellContent::CreateDefault班详() {
  T表详ViewCellContent c;
  c.field1W = false;
  c.field1DIM = TDim::科;
  c.field2Vis = true;
  c.field2DIM = TDim::师;
  c.field2NewLine = true;
  c.field2Bracket = false;
  return c;
}

T表详ViewCellContent T表详ViewCellContent::CreateDefault师详() {
  T表详ViewCellContent c = CreateDefault班详();
  c.field2DIM = TDim::班;
  return c;
}

const T表详ViewCellContent GDefault班详CellContent = T表详ViewCellContent::CreateDefault班详();
const T表详ViewCellContent GDefault师详CellContent = T表详ViewCellContent::CreateDefault师详();

// Everything is parsed into locals first, so a text that raises leaves the layout unchanged. For
// "W科/(师)", i is 1, str[2] is the slash, the last character is the bracket, and k = 6 - 2 = 4
// picks 师.
void T表详ViewCellContent::readfromString(const QString &str) {
  const bool w = !str.isEmpty() && str[0] == u'W';
  const int i = w ? 1 : 0;
  if (i >= str.size()) ZoRaise(u"TDimHelper.CharTo"_s);
  const TDim dim1 = TDimHelper::CharTo(str[i]);
  const bool vis = str.size() > i + 1;
  TDim dim2 = field2DIM;
  bool newLine = field2NewLine;
  bool bracket = field2Bracket;
  if (vis) {
    newLine = str[i + 1] == u'/';
    bracket = str.back() == u')';
    const int k = bracket ? str.size() - 2 : str.size() - 1;
    // Catches a text such as "科)", where k = 0 would read the first dimension again as the second.
    if (k <= i) ZoRaise(u"TDimHelper.CharTo"_s);
    dim2 = TDimHelper::CharTo(str[k]);
  }
  field1W = w;
  field1DIM = dim1;
  field2Vis = vis;
  // A text without a second part only hides it; its former dimension, line and bracket settings
  // stay.
  if (vis) {
    field2DIM = dim2;
    field2NewLine = newLine;
    field2Bracket = bracket;
  }
}

TMainSub<QString> T表详ViewCellContent::GetMainSubString(TDim, const QString &str科,
                                                          const QString &strBT) const {
  TMainSub<QString> r;
  r.Main = field1DIM == TDim::科 ? str科 : strBT;
  if (!field2Vis) return r;
  QString second = field2DIM == TDim::科 ? str科 : strBT;
  // An empty text gets no brackets, so no bare "()" appears.
  if (!second.isEmpty() && field2Bracket) second = u"("_s + second + u")"_s;
  if (field2NewLine) r.Sub = second;
  else r.Main += second;
  return r;
}

QString T表详ViewCellContent::ComposeCellText(const std::vector<TMainSub<QString>> &entries) const {
  const bool split = entries.size() == 2 && field1W;
  QString line1;
  if (split) {
    const QString &a = entries[0].Main;
    const QString &b = entries[1].Main;
    // When only one week has a text, that week alone is named, without a bar.
    if (!a.isEmpty() && b.isEmpty()) line1 = u"单周"_s + a;
    else if (a.isEmpty() && !b.isEmpty()) line1 = u"双周"_s + b;
    else line1 = u"单周"_s + a + u"|"_s + u"双周"_s + b;
  } else {
    QStringList parts;
    for (const auto &e : entries) parts.append(e.Main);
    line1 = parts.join(u'|');
  }
  if (!field2Vis) return line1;
  QString line2;
  if (split) {
    const bool a = !entries[0].Main.isEmpty();
    const bool b = !entries[1].Main.isEmpty();
    // The choice follows Main, not Sub, so that both lines speak of the same week.
    if (a && !b) line2 = entries[0].Sub;
    else if (!a && b) line2 = entries[1].Sub;
    else line2 = entries[0].Sub + u"|"_s + entries[1].Sub;
  } else {
    QStringList parts;
    for (const auto &e : entries) parts.append(e.Sub);
    line2 = parts.join(u'|');
  }
  if (!line2.isEmpty()) line1 += u"\r\n"_s + line2;
  return line1;
}
