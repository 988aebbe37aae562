// The search for a fixed string in bytes a sender chose: every occurrence found where a
// plain search finds it, whole or in pieces, in work linear in the bytes for any string.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <string>
#include <vector>

#include "common/byte_search.h"

namespace byte_search_test {

// Every start of needle in hay, overlapping ones included.
std::vector<qsizetype> Occurrences(const QByteArray &hay, const QByteArray &needle) {
  std::vector<qsizetype> at;
  const std::string h = hay.toStdString(), n = needle.toStdString();
  for (size_t i = h.find(n); i != std::string::npos; i = h.find(n, i + 1)) at.push_back(static_cast<qsizetype>(i));
  return at;
}

QByteArray Random(QRandomGenerator &random, const QByteArray &alphabet, qsizetype n) {
  QByteArray s(n, Qt::Uninitialized);
  for (char &c : s) c = alphabet[random.bounded(static_cast<int>(alphabet.size()))];
  return s;
}

}  // namespace byte_search_test

using namespace byte_search_test;

// Against a plain search, over small alphabets where near misses and overlaps abound: from
// any place, and in pieces of any size, whose cuts fall inside occurrences.
TEST(ByteSearch, FindsWhatAPlainSearchFinds) {
  QRandomGenerator random(29);
  const QByteArray alphabets[] = {"ab", "a\r\n-", "abc"};
  for (int round = 0; round < 3000; ++round) {
    const QByteArray &alphabet = alphabets[round % 3];
    const QByteArray needle = Random(random, alphabet, 1 + random.bounded(8));
    const QByteArray hay = Random(random, alphabet, random.bounded(200));
    SCOPED_TRACE(testing::Message() << "needle " << needle.toStdString() << " in " << hay.toStdString());
    const TByteSearch search(needle);
    const std::vector<qsizetype> expected = Occurrences(hay, needle);
    const qsizetype from = random.bounded(static_cast<int>(hay.size()) + 2);
    qsizetype first = -1;
    for (qsizetype at : expected)
      if (at >= from) {
        first = at;
        break;
      }
    ASSERT_EQ(search.IndexIn(hay, from), first) << "from " << from;
    std::vector<qsizetype> found;
    TByteSearch::TCursor cursor;
    for (qsizetype end = 0; end < hay.size();) {
      end = std::min(hay.size(), end + 1 + random.bounded(12));
      for (qsizetype at; (at = search.Next(QByteArrayView(hay).first(end), cursor)) >= 0;) found.push_back(at);
      ASSERT_EQ(cursor.At, end);
    }
    ASSERT_EQ(found, expected);
  }
}

// The work is the bytes and at most as many steps back, however the needle repeats itself
// or nearly matches what it is searched in.
TEST(ByteSearch, LooksAtEachByteAtMostTwice) {
  struct TCase {
    const char *What;
    QByteArray Needle, Hay;
  };
  const QByteArray as(70, 'a');
  const TCase cases[] = {
      {"one letter over itself", as, QByteArray(1 << 20, 'a')},
      {"near misses at the end", as.left(69) + "b", QByteArray(1 << 20, 'a')},
      {"near misses at the start", "b" + as.left(69), QByteArray(1 << 20, 'a')},
      {"a period over itself", QByteArray("ab").repeated(35), QByteArray("ab").repeated(1 << 19)},
      {"near-miss delimiter lines", "\r\n--" + as, QByteArray("\r\n--" + as.left(69) + "b").repeated(10000)},
      {"nothing alike", "\r\n--" + as, QByteArray(1 << 20, 'x')},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const TByteSearch search(c.Needle);
    const std::vector<qsizetype> expected = Occurrences(c.Hay, c.Needle);
    TByteSearch::TCursor cursor;
    const qint64 before = ByteSearchWork();
    qsizetype found = 0;
    while (search.Next(c.Hay, cursor) >= 0) ++found;
    const qint64 work = ByteSearchWork() - before;
    EXPECT_EQ(found, static_cast<qsizetype>(expected.size()));
    EXPECT_GE(work, c.Hay.size());
    EXPECT_LE(work, 2 * c.Hay.size());
  }
}
