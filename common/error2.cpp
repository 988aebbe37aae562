#include "common/error2.h"

#include "common/notifier.h"

using namespace Qt::StringLiterals;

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
