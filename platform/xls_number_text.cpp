/*
 * Turns cell values of an .xls workbook into display text: packed RK numbers are decoded to
 * doubles, and doubles are written in General format, choosing between fixed and scientific
 * notation by the width and digits available.
 */
#include "platform/xls_number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Excel's General width: 11 characters, the sign not counted.
constexpr int kGeneralWidth = 11;

QByteArray Printf(const char *format, int precision, double v) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, format, precision, v);
  return QByteArray(buf, n < 0 ? 0 : std::min<int>(n, sizeof buf - 1));
}

// Drops trailing zeros of the fraction, and the point when nothing is left after it.
QByteArray StripFraction(QByteArray s) {
  // A whole number must keep its zeros: "100" has no fraction to strip.
  if (!s.contains('.')) return s;
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s;
}

// "1.23000E+11" -> "1.23E+11".
QByteArray Scientific(double a) {
  const QByteArray s = Printf("%.*E", 5, a);
  const qsizetype e = s.indexOf('E');
  if (e < 0) return s;
  return StripFraction(s.left(e)) + s.mid(e);
}

int SignificantDigits(const QByteArray &s) {
  qsizetype end = s.indexOf('E');
  if (end < 0) end = s.size();
  int count = 0;
  bool leading = true;
  for (qsizetype i = 0; i < end; ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++count;
  }
  return count;
}

// From 1 up, decimals fill what 11 characters leave after the integer digits and the point:
// 123.456 gets 7, then loses its zeros. 99999999999.9 rounds to 12 characters and becomes 1E+11.
// Below 1, fixed text wins unless it shows fewer significant digits: 0.000123456789 gives
// 0.000123457, but 0.0000123456 gives 1.23456E-05.
QByteArray GeneralOfPositive(double a) {
  if (a >= 1) {
    if (a < 1e11) {
      const int intDigits = static_cast<int>(Printf("%.*f", 0, std::floor(a)).size());
      const QByteArray fixed = StripFraction(Printf("%.*f", std::max(0, kGeneralWidth - 1 - intDigits), a));
      if (fixed.size() <= kGeneralWidth) return fixed;
    }
    return Scientific(a);
  }
  const QByteArray fixed = StripFraction(Printf("%.*f", kGeneralWidth - 2, a));
  const QByteArray sci = Scientific(a);
  if (fixed != "0" && SignificantDigits(fixed) >= SignificantDigits(sci)) return fixed;
  return sci;
}

}  // namespace

// Bit 1 marks a signed 30-bit integer, otherwise the upper 30 bits are the top of a double; bit 0
// divides by 100. 0xC0E7 holds 12345 with both bits set and gives 123.45.
double XlsRkValue(uint32_t rk) {
  double v;
  if (rk & 0x02) {
    v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
  } else {
    const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 0x01) ? v / 100 : v;
}

QString XlsGeneralText(double v) {
  if (std::isnan(v) || std::isinf(v)) return u"#NUM!"_s;
  // Catches negative zero too, so "-0" never appears.
  if (v == 0) return u"0"_s;
  const QByteArray body = GeneralOfPositive(std::fabs(v));
  return (v < 0 ? u"-"_s : QString()) + QString::fromLatin1(body);
}

QString XlsBoolText(bool v) { return v ? u"TRUE"_s : u"FALSE"_s; }

QString XlsErrorText(uint8_t code) {
  switch (code) {
    case 0x00: return u"#NULL!"_s;
    case 0x07: return u"#DIV/0!"_s;
    case 0x0F: return u"#VALUE!"_s;
    case 0x17: return u"#REF!"_s;
    case 0x1D: return u"#NAME?"_s;
    case 0x24: return u"#NUM!"_s;
    default: return u"#N/A"_s;
  }
}
