// The welcome page's web archive: the page decoded by its transfer encoding and charset,
// its pictures found by address or content id, and archives that cannot be read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include "common/cp936.h"
#include "shell/mht_document.h"
#include "shell/welcome_view.h"

using namespace Qt::StringLiterals;

namespace welcome_view_test {

// Builds an archive of three parts: a quoted-printable page, a base64 picture with a
// Content-Location and a base64 picture known only by its Content-ID. Each delimiter line is the
// declared boundary with two dashes before it, and the closing one has two more behind it.
QByteArray Archive() {
  // The escapes =E6=AC=A2=E8=BF=8E are the UTF-8 bytes of 欢迎, and =3D is an equals sign. The bare
  // = before the line end is a soft break, which decoding must remove together with the line end.
  QByteArray html = "<html><body><p>=E6=AC=A2=E8=BF=8E</p><img src=3D\"img/logo.png\"><img src=3D\"cid:pic2\">"
                    "<a href=3D\"http://NewTask/\">go</a>=\r\n</body></html>";
  return QByteArray("From: <Saved>\r\n"
                    "MIME-Version: 1.0\r\n"
                    "Content-Type: multipart/related;\r\n"
                    "\ttype=\"text/html\";\r\n"
                    "\tboundary=\"----=_NextPart_01\"\r\n"
                    "\r\n"
                    "This is a multi-part message in MIME format.\r\n"
                    "\r\n"
                    "------=_NextPart_01\r\n"
                    "Content-Type: text/html; charset=\"utf-8\"\r\n"
                    "Content-Transfer-Encoding: quoted-printable\r\n"
                    "Content-Location: http://brand.example/welcome/index.html\r\n"
                    "\r\n") +
         html +
         "\r\n------=_NextPart_01\r\n"
         "Content-Type: image/png\r\n"
         "Content-Transfer-Encoding: base64\r\n"
         "Content-Location: http://brand.example/welcome/img/logo.png\r\n"
         "\r\n" +
         QByteArray("PNGDATA").toBase64() +
         "\r\n------=_NextPart_01\r\n"
         "Content-Type: image/gif\r\n"
         "Content-Transfer-Encoding: base64\r\n"
         "Content-ID: <pic2>\r\n"
         "\r\n" +
         QByteArray("GIFDATA").toBase64() + "\r\n------=_NextPart_01--\r\n";
}

TEST(WelcomeArchive, ThePageAndItsPicturesAreRead) {
  TMhtDocument doc;
  QString error;
  ASSERT_TRUE(ReadMhtDocument(Archive(), doc, error)) << error.toStdString();
  EXPECT_TRUE(doc.Html.contains(u"<p>欢迎</p>"_s)) << doc.Html.toStdString();
  EXPECT_TRUE(doc.Html.contains(u"src=\"img/logo.png\""_s));
  EXPECT_FALSE(doc.Html.contains(u"=\r\n"_s));  // soft line breaks joined
  ASSERT_EQ(doc.Resources.size(), 2u);
  // The page's own location is in the welcome folder, so the relative address and the full one
  // must lead to the same part.
  for (const QString &address : {u"img/logo.png"_s, u"http://brand.example/welcome/img/logo.png"_s}) {
    const TMhtResource *r = doc.Find(address);
    ASSERT_NE(r, nullptr) << address.toStdString();
    EXPECT_EQ(r->Data, QByteArray("PNGDATA"));
    EXPECT_EQ(r->ContentType, QByteArray("image/png"));
  }
  // The address carries the bare id, while the part's header has it in angle brackets.
  ASSERT_NE(doc.Find(u"cid:pic2"_s), nullptr);
  EXPECT_EQ(doc.Find(u"cid:pic2"_s)->Data, QByteArray("GIFDATA"));
  EXPECT_EQ(doc.Find(u"img/other.png"_s), nullptr);
  EXPECT_EQ(doc.Find(u"file:///etc/passwd"_s), nullptr);
}

TEST(WelcomeArchive, AChineseCharsetAndASinglePartPageAreRead) {
  // There is no multipart wrapper here, so the whole body is the page. Its Chinese bytes come from
  // ToCp936, and the declared gb2312 must decode them.
  const QByteArray page = "Content-Type: text/html; charset=gb2312\r\n\r\n<p>" + ToCp936(u"排课"_s) + "</p>";
  TMhtDocument doc;
  QString error;
  ASSERT_TRUE(ReadMhtDocument(page, doc, error)) << error.toStdString();
  EXPECT_EQ(doc.Html, u"<p>排课</p>"_s);
  EXPECT_TRUE(doc.Resources.empty());
}

TEST(WelcomeArchive, ArchivesWithoutAPageAreRefused) {
  // In order: a multipart type that names no boundary, a boundary that no line of the body uses, a
  // single part that is not HTML, and empty input.
  const QByteArray cases[] = {
      "Content-Type: multipart/related\r\n\r\nno boundary",
      "Content-Type: multipart/related; boundary=b\r\n\r\nno parts at all",
      "Content-Type: image/png\r\n\r\nPNG",
      "",
  };
  for (const QByteArray &c : cases) {
    // Fresh objects for each case keep an error text left by an earlier case from satisfying the
    // check below.
    TMhtDocument doc;
    QString error;
    EXPECT_FALSE(ReadMhtDocument(c, doc, error)) << c.constData();
    EXPECT_FALSE(error.isEmpty());
  }
}

// The view loads pictures from the archive only.
class TProbeView : public TWelcomeView {
public:
  using TWelcomeView::TWelcomeView;
  using TWelcomeView::loadResource;
};

TEST(WelcomeArchive, TheViewShowsTheArchiveWithItsPictures) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(u"welcome.mht"_s);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Archive());
  // Closing writes out the buffered bytes before LoadArchive opens the file by its path.
  f.close();
  TProbeView view(nullptr);
  QString error;
  ASSERT_TRUE(view.LoadArchive(file, error)) << error.toStdString();
  EXPECT_TRUE(view.toPlainText().contains(u"欢迎"_s));
  // The view hands back the stored bytes as they are; PNGDATA is no real picture, so nothing here
  // depends on decoding one.
  EXPECT_EQ(view.loadResource(QTextDocument::ImageResource, QUrl(u"img/logo.png"_s)).toByteArray(),
            QByteArray("PNGDATA"));
  // This path may well exist on the machine, so an invalid result shows that the view does not
  // fall back to reading the disk.
  EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl(u"/etc/hostname"_s)).isValid());
  QFile::remove(file);
  EXPECT_FALSE(view.LoadArchive(file, error));  // missing: the page stays
  EXPECT_TRUE(view.toPlainText().contains(u"欢迎"_s));
}

}  // namespace welcome_view_test
