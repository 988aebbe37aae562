#pragma once
// The course knowledge base: per book, rules that recognise course names and give a
// standard short name, and the default characteristics of each standard course.
// It arrives from the online service, so every read and lookup is checked and fails
// with a named EZoFault rather than with an unchecked access.
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/enums.h"
#include "common/week_split.h"

// The characteristics of one standard course.
struct TUcCHAR {
  QString Uc;
  DGType Importance;
  bool Subdivide = false;
  bool LPE = false;
  TKexArray<DGType> KexArray_DG;  // importance per course nature
  TGH12Array<bool> GH12;          // may use the good (1) and the best (2) periods
  int HLC = 0;                    // highlight colour 0x00BBGGRR; 0 when absent
};

// One course-name rule.
struct TUcDISC {
  QString SensitiveStr;
  TUcDISCFunc Func = TUcDISCFunc::dfEqual;
  QString SimplestName;
  QString Uc;
};

class TUcBook {
public:
  // Raises "TUcBook.CreateFromJosn" for a malformed book, "TUcBook.ReadCHARs" or
  // "TUcBook.ReadDISCs" for a malformed or repeated entry, "DGType.FNSTo" for a bad grade.
  static std::unique_ptr<TUcBook> CreateFromJosn(const nlohmann::ordered_json &jo);

  // The first rule (in file order) that matches CourseName, comparing with case, gives
  // the short name and its course's characteristics; no match gives "◆" and the
  // characteristics of "unknown". A course without an entry raises "TUcBook.Query".
  void Query(const QString &CourseName, QString &aSimplestName, TUcCHAR &aCHAR) const;

  QString FName;
  std::map<QString, TUcCHAR> FCHARs;  // Uc -> characteristics
  std::vector<TUcDISC> FDISCs;        // rules in file order

private:
  void ReadCHARs(const nlohmann::ordered_json &ja);
  void ReadDISCs(const nlohmann::ordered_json &ja);
  const TUcCHAR &CHARof(const QString &aUc) const;
};

// Book name -> book; owns its books.
class TUcBooks {
public:
  // One book per element, in order. A repeated book name raises
  // "TUcBooks.CreateFromJosn"; any failure builds nothing.
  static std::unique_ptr<TUcBooks> CreateFromJosn(const nlohmann::ordered_json &joArray);

  // nullptr when there is no such book.
  const TUcBook *TryGetValue(const QString &aName) const;
  // Raises "TUcBooks.Items" when there is no such book.
  const TUcBook &Items(const QString &aName) const;
  int Count() const { return static_cast<int>(FBooks.size()); }

private:
  std::map<QString, std::unique_ptr<TUcBook>> FBooks;
};

// The knowledge base of the logged-in account; filled at login, empty before.
extern std::unique_ptr<TUcBooks> GUcBooks;
