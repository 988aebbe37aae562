/*
 * Turns JSON into books held in memory and answers course-name lookups from them.
 * TUcBooks::CreateFromJosn walks the array and has each element build a TUcBook, whose CHARs go
 * into a map keyed by Uc and whose DISCs go into a vector. Query scans that vector and uses the
 * matching rule's Uc as the key into the map. The two lists are not checked against each other
 * while reading, so a rule that names an absent Uc raises only once Query selects it.
 */
#include "common/uc_books.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

std::unique_ptr<TUcBooks> GUcBooks;

namespace {

// Checked readers of one member: a missing member or one of another type raises
// the reader's fault.
const ordered_json &Member(const ordered_json &jo, const char *key, const QString &fault) {
  if (!jo.is_object()) ZoRaise(fault);
  const auto it = jo.find(key);
  if (it == jo.end()) ZoRaise(fault);
  // The reference points into jo, so it may be used only while that document lives unchanged.
  return *it;
}

QString Text(const ordered_json &jo, const char *key, const QString &fault) {
  const ordered_json &v = Member(jo, key, fault);
  if (!v.is_string()) ZoRaise(fault);
  return QString::fromStdString(v.get_ref<const std::string &>());
}

bool Flag(const ordered_json &jo, const char *key, const QString &fault) {
  const ordered_json &v = Member(jo, key, fault);
  if (!v.is_boolean()) ZoRaise(fault);
  return v.get<bool>();
}

const ordered_json &Array(const ordered_json &jo, const char *key, const QString &fault) {
  const ordered_json &v = Member(jo, key, fault);
  if (!v.is_array()) ZoRaise(fault);
  return v;
}

// The word is compared without case, so "like" and "LIKE" both give dfLike, whereas Matches
// compares course names with case. aFunc is written only on a match.
bool TryFuncOf(const QString &s, TUcDISCFunc &aFunc) {
  static const std::pair<QStringView, TUcDISCFunc> CWords[] = {
      {u"Equal", TUcDISCFunc::dfEqual},
      {u"Like", TUcDISCFunc::dfLike},
      {u"StartsWith", TUcDISCFunc::dfStartsWith},
      {u"EndsWith", TUcDISCFunc::dfEndsWith},
  };
  for (const auto &[word, func] : CWords) {
    if (s.compare(word, Qt::CaseInsensitive) == 0) {
      aFunc = func;
      return true;
    }
  }
  return false;
}

bool Matches(const TUcDISC &d, const QString &name) {
  switch (d.Func) {
    case TUcDISCFunc::dfEqual: return name == d.SensitiveStr;
    case TUcDISCFunc::dfLike: return name.contains(d.SensitiveStr, Qt::CaseSensitive);
    case TUcDISCFunc::dfStartsWith: return name.startsWith(d.SensitiveStr, Qt::CaseSensitive);
    case TUcDISCFunc::dfEndsWith: return name.endsWith(d.SensitiveStr, Qt::CaseSensitive);
  }
  return false;
}

}  // namespace

std::unique_ptr<TUcBook> TUcBook::CreateFromJosn(const ordered_json &jo) {
  const QString fault = u"TUcBook.CreateFromJosn"_s;
  auto book = std::make_unique<TUcBook>();
  book->FName = Text(jo, "Name", fault);
  book->ReadCHARs(Array(jo, "CHARs", fault));
  book->ReadDISCs(Array(jo, "DISCs", fault));
  return book;
}

void TUcBook::ReadCHARs(const ordered_json &ja) {
  const QString fault = u"TUcBook.ReadCHARs"_s;
  static const std::pair<const char *, TKex> CKexKeys[] = {
      {"文", TKex::文}, {"理", TKex::理}, {"体", TKex::体}, {"趣", TKex::趣}};
  for (const ordered_json &e : ja) {
    TUcCHAR c;
    c.Uc = Text(e, "Uc", fault);
    c.Importance = DGType::FNSTo(Text(e, "Importance", fault));
    c.Subdivide = Flag(e, "Subdivide", fault);
    c.LPE = Flag(e, "LPE", fault);
    // All four keys are required. An empty text or "0" is still accepted and gives the zero grade.
    for (const auto &[key, kex] : CKexKeys) c.KexArray_DG[kex] = DGType::FNSTo(Text(e, key, fault));
    c.GH12[1] = Flag(e, "GH1", fault);
    c.GH12[2] = Flag(e, "GH2", fault);
    // HLC is the one optional member: absent or null leaves the default 0. Calling find directly
    // is possible because the reads above have already raised for an e that is not an object.
    const auto hlc = e.find("HLC");
    if (hlc != e.end() && !hlc->is_null()) {
      if (!hlc->is_number_integer()) ZoRaise(fault);
      const auto v = hlc->get<int64_t>();
      // The range is tested in 64 bits before narrowing, so 2147483648 raises instead of turning
      // into a negative int.
      if (v < INT32_MIN || v > INT32_MAX) ZoRaise(fault);
      c.HLC = static_cast<int>(v);
    }
    // emplace leaves an existing entry alone and reports false, so a repeated Uc raises rather
    // than silently replacing or losing one.
    if (!FCHARs.emplace(c.Uc, c).second) ZoRaise(fault);
  }
}

void TUcBook::ReadDISCs(const ordered_json &ja) {
  const QString fault = u"TUcBook.ReadDISCs"_s;
  for (const ordered_json &e : ja) {
    TUcDISC d;
    d.SensitiveStr = Text(e, "SensitiveStr", fault);
    // An unknown comparison word is refused rather than guessed.
    if (!TryFuncOf(Text(e, "Func", fault), d.Func)) ZoRaise(fault);
    d.SimplestName = Text(e, "SimplestName", fault);
    d.Uc = Text(e, "Uc", fault);
    FDISCs.push_back(std::move(d));
  }
}

const TUcCHAR &TUcBook::CHARof(const QString &aUc) const {
  const auto it = FCHARs.find(aUc);
  if (it == FCHARs.end()) ZoRaise(u"TUcBook.Query"_s);
  return it->second;
}

void TUcBook::Query(const QString &CourseName, QString &aSimplestName, TUcCHAR &aCHAR) const {
  // Rule order decides: with Like "Art" ahead of Equal "Art History", the name "Art History" takes
  // the Like rule.
  for (const TUcDISC &d : FDISCs) {
    if (Matches(d, CourseName)) {
      // CHARof may raise, so it runs before either output is written; on a fault both keep their
      // old values.
      aCHAR = CHARof(d.Uc);
      aSimplestName = d.SimplestName;
      return;
    }
  }
  // The fallback needs an entry with the Uc "unknown"; in a book without one, each unmatched name
  // raises.
  aCHAR = CHARof(u"unknown"_s);
  aSimplestName = u"◆"_s;
}

std::unique_ptr<TUcBooks> TUcBooks::CreateFromJosn(const ordered_json &joArray) {
  if (!joArray.is_array()) ZoRaise(u"TUcBooks.CreateFromJosn"_s);
  auto books = std::make_unique<TUcBooks>();
  for (const ordered_json &jo : joArray) {
    std::unique_ptr<TUcBook> book = TUcBook::CreateFromJosn(jo);
    // The key is copied out first because the book pointer is moved in the same emplace call that
    // needs the name.
    const QString name = book->FName;
    if (!books->FBooks.emplace(name, std::move(book)).second)
      ZoRaise(u"TUcBooks.CreateFromJosn"_s);
  }
  return books;
}

const TUcBook *TUcBooks::TryGetValue(const QString &aName) const {
  const auto it = FBooks.find(aName);
  // The map keeps ownership, so the pointer is good only as long as this TUcBooks lives.
  return it == FBooks.end() ? nullptr : it->second.get();
}

const TUcBook &TUcBooks::Items(const QString &aName) const {
  const TUcBook *book = TryGetValue(aName);
  if (!book) ZoRaise(u"TUcBooks.Items"_s);
  return *book;
}
