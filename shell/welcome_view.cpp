/*
 * Shows either a web archive or a built-in page, with FDoc as the state behind both. LoadArchive
 * fills FDoc and LoadDefault empties it; loadResource answers from it whenever the page asks for a
 * picture. Clicks leave through OnNavigate, if one is set.
 */
#include "shell/welcome_view.h"

#include "shell/mht_document.h"

using namespace Qt::StringLiterals;

TWelcomeView::TWelcomeView(QWidget *Parent) : QTextBrowser(Parent) {
  setObjectName(u"wb"_s);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
    if (OnNavigate) OnNavigate(url);
  });
}

// Defined here, where TMhtDocument is complete, as the unique_ptr needs to delete it.
TWelcomeView::~TWelcomeView() = default;

bool TWelcomeView::LoadArchive(const QString &FileName, QString &Error) {
  auto doc = std::make_unique<TMhtDocument>();
  if (!LoadMhtFile(FileName, *doc, Error)) return false;
  // Replaced only after a successful read, and before setHtml, whose pictures are looked up in
  // FDoc.
  FDoc = std::move(doc);
  setHtml(FDoc->Html);
  return true;
}

void TWelcomeView::LoadDefault(const QString &PageWelcome) {
  FDoc.reset();
  QString html = u"<h2>欢迎使用</h2><p><a href=\"http://NewTask/\">新建排课任务</a>，或从“任务”菜单打开已有的任务。</p>"_s;
  const QUrl page(PageWelcome);
  const QString scheme = page.scheme().toLower();
  // Other schemes, such as file, and an empty address get no link.
  if (page.isValid() && (scheme == u"http"_s || scheme == u"https"_s))
    html += u"<p><a href=\"%1\">使用指南</a></p>"_s.arg(page.toString(QUrl::FullyEncoded).toHtmlEscaped());
  setHtml(html);
}

QVariant TWelcomeView::loadResource(int, const QUrl &Name) {
  // Only what the archive carries: the page never reaches the network or local files.
  if (!FDoc) return {};
  const TMhtResource *r = FDoc->Find(Name.toString());
  if (!r) return {};
  return r->Data;
}

bool IsNewTaskAddress(const QUrl &Url) {
  return Url.toString().compare(u"http://NewTask/"_s, Qt::CaseInsensitive) == 0;
}
