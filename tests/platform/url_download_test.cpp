// Downloads to a file: complete or not at all, with progress, within the size limit.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/url_download.h"

using namespace Qt::StringLiterals;

namespace url_download_test {
namespace {

// The local QFile closes at the end of the function, so the bytes are on disk before a download
// reads or replaces the file.
void Write(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray Read(const QString &name) {
  QFile f(name);
  // A file that cannot be opened reads as empty, so a deleted target fails the comparisons below,
  // which all expect content.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace
}  // namespace url_download_test

TEST(UrlDownload, AFileArrivesWholeAndAFailureKeepsTheEarlierOne) {
  QTemporaryDir dir;
  const QByteArray body(100000, 'z');
  url_download_test::Write(dir.filePath(u"src.bin"_s), body);
  const QString target = dir.filePath(u"target.bin"_s);
  url_download_test::Write(target, "earlier");
  // Starting at -1 tells a callback that never ran from one that reported zero.
  int64_t lastProgress = -1;
  QString error;
  ASSERT_TRUE(UrlDownloadToFile(QUrl::fromLocalFile(dir.filePath(u"src.bin"_s)).toString(), target,
                                [&](int64_t p, int64_t) { lastProgress = p; }, error))
      << error.toStdString();
  EXPECT_EQ(url_download_test::Read(target), body);
  EXPECT_EQ(lastProgress, 100000);

  // The successful download replaced the target, so the earlier content is put back for the
  // failing cases.
  url_download_test::Write(target, "earlier");
  struct TCase {
    const char *What;
    QString Url;
    TDownloadLimits Limits;
  };
  TDownloadLimits tiny;
  // The source holds 100000 bytes, a hundred times this limit.
  tiny.MaxBytes = 1000;
  const TCase failing[] = {
      {"missing source", QUrl::fromLocalFile(dir.filePath(u"none"_s)).toString(), {}},
      {"over the limit", QUrl::fromLocalFile(dir.filePath(u"src.bin"_s)).toString(), tiny},
      {"unknown scheme", u"ftp://127.0.0.1/x"_s, {}},
      {"not an address", u"::"_s, {}},
      {"nothing listening", u"http://127.0.0.1:9/x"_s, {}},
  };
  for (const TCase &c : failing) {
    // Without clearing, the message of the previous case would satisfy the check that this failure
    // reports one.
    error.clear();
    EXPECT_FALSE(UrlDownloadToFile(c.Url, target, {}, error, c.Limits)) << c.What;
    EXPECT_FALSE(error.isEmpty()) << c.What;
    EXPECT_EQ(url_download_test::Read(target), "earlier") << c.What;
  }
}
