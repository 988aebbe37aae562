#pragma once
// The main window's welcome page: a web archive (".mht") shown in a text browser whose
// pictures come from the archive only. Links are not followed inside the view: each
// click is handed to OnNavigate, where the main window decides what an address does.
#include <QTextBrowser>
#include <functional>
#include <memory>

struct TMhtDocument;

class TWelcomeView : public QTextBrowser {
public:
  explicit TWelcomeView(QWidget *Parent);
  ~TWelcomeView() override;

  // Shows the archive; false with the reason when it cannot be read (the view keeps
  // what it showed).
  bool LoadArchive(const QString &FileName, QString &Error);
  // Shows the built-in page: a link that starts a new task and, when the brand has a
  // web address of its welcome page, a link to it.
  void LoadDefault(const QString &PageWelcome);

  std::function<void(const QUrl &)> OnNavigate;

protected:
  QVariant loadResource(int Type, const QUrl &Name) override;

private:
  std::unique_ptr<TMhtDocument> FDoc;
};

// "http://NewTask/" in any case: the welcome page's link that starts a new task.
bool IsNewTaskAddress(const QUrl &Url);
