#pragma once
// The records in which validations collect their messages.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <string_view>

#include "common/array_ex.h"

// How a refusal quotes a value that came from outside (a name, a text of a document, a
// cell of a workbook, a setting of the service): whole up to KEchoChars characters, else
// its first KEchoChars characters followed by "…", so that a huge value never makes a
// huge message. Every refusal that quotes such a value goes through it.
inline constexpr qsizetype KEchoChars = 60;
QString EchoValue(QStringView value);
// The same for UTF-8 text (the JSON library's strings); only the part shown is converted.
QString EchoValue(std::string_view utf8);

// One error text: an item, ":" and a comment.
struct TError {
  QString Value;

  TError() = default;
  TError(const QString &vItem, const QString &vComment) { Write(vItem, vComment); }
  static TError Create(const QString &vItem, const QString &vComment) { return {vItem, vComment}; }
  void Write(const QString &vItem, const QString &vComment);
  QString ToString() const { return Value; }
  friend bool operator==(const TError &, const TError &) = default;
};

// Errors shown together in one message.
struct TErrors {
  TArrayEx<TError> Items;

  void Add(const QString &Item, const QString &Comment);
  int Count() const { return Items.Count(); }
  bool IsEmpty() const { return Items.IsEmpty(); }
  // The values joined with CR LF.
  QString ToText() const;
  // Reports ToText as an error through the notifier.
  void Dialog(const QString &DialogCaption) const;
};

// Result of a validation: a headline and detail lines; empty when nothing was recorded.
struct TError2 {
  QString Keynote;
  QStringList Details;

  void SetKeynote(const QString &value) { Keynote = value; }
  void AddDetail(const QString &value) { Details.append(value); }
  // AddDetail of first + ":" + second.
  void Add(const QString &first, const QString &second);
  int DetailCount() const { return static_cast<int>(Details.size()); }
  bool IsEmpty() const { return Keynote.isEmpty() && Details.isEmpty(); }
  bool Checked() const { return !IsEmpty(); }
  // Keynote; with details, then ":" and CR LF before each detail.
  QString Text() const;
  // Reports Text as an error through the notifier.
  void Dialog(const QString &DialogCaption) const;
  friend bool operator==(const TError2 &, const TError2 &) = default;
};
