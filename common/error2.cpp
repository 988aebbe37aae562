#include "common/error2.h"

#include "common/notifier.h"

using namespace Qt::StringLiterals;

QString EchoValue(QStringView value) {
  if (value.size() <= KEchoChars) return value.toString();
  qsizetype n = KEchoChars;
  if (value[n - 1].isHighSurrogate()) --n;  // never half a character
  return value.left(n).toString() + u"…"_s;
}

QString EchoValue(std::string_view utf8) {
  // A character takes at most four bytes: a longer text still has more characters in
  // its first KBytes (cut at a character's start) than are shown, so the cut below
  // happens and says so.
  constexpr size_t KBytes = 4 * static_cast<size_t>(KEchoChars) + 4;
  size_t n = utf8.size();
  if (n > KBytes) {
    n = KBytes;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  }
  return EchoValue(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(n)));
}

void TError::Write(const QString &vItem, const QString &vComment) {
  Value = vItem + u":"_s + vComment;
}

void TErrors::Add(const QString &Item, const QString &Comment) {
  Items.Append(TError(Item, Comment));
}

QString TErrors::ToText() const {
  QString text;
  for (std::ptrdiff_t i = 0; i < Items.GetLen(); ++i) {
    if (i > 0) text += u"\r\n"_s;
    text += Items[i].Value;
  }
  return text;
}

void TErrors::Dialog(const QString &DialogCaption) const {
  GetNotifier().Notify(TNotifyKind::Error, DialogCaption, ToText());
}

void TError2::Add(const QString &first, const QString &second) {
  AddDetail(first + u":"_s + second);
}

QString TError2::Text() const {
  QString text = Keynote;
  if (!Details.isEmpty()) {
    text += u":"_s;
    for (const QString &d : Details) text += u"\r\n"_s + d;
  }
  return text;
}

void TError2::Dialog(const QString &DialogCaption) const {
  GetNotifier().Notify(TNotifyKind::Error, DialogCaption, Text());
}
