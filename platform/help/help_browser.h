#pragma once
// The page view of the help viewer: a QTextBrowser whose pages, style sheets
// and images come out of a compiled help file. Pages are addressed by URLs
// "chm:/topics/drill.htm#depth", so relative links and images resolve against
// the page that holds them.
#include <QTextBrowser>
#include <QUrl>

#include <string>

namespace qbx::help {

class ChmFile;

class HelpBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  static constexpr const char* kScheme = "chm";

  explicit HelpBrowser(QWidget* parent = nullptr);

  // The help file the pages come from (not owned).
  void SetFile(const ChmFile* file) { file_ = file; }

  // "chm:" URL of an object path ("/topics/a.htm") with an optional fragment.
  static QUrl UrlFor(const std::string& objectPath, const std::string& fragment = {});
  // The object path of a "chm:" URL ("" for other URLs).
  static std::string ObjectPathOf(const QUrl& url);

  // Shows a page of text made here (a topic that is not in the file).
  void ShowNote(const QString& title, const QString& text);
  // Whether that note is what the view shows now.
  bool ShowingNote() const { return showingNote_; }

  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  void FollowLink(const QUrl& url);

  const ChmFile* file_ = nullptr;
  bool showingNote_ = false;
};

// The text of an HTML page: the encoding its meta tag names, else UTF-8 when
// the bytes are valid UTF-8, else Windows-1252 (Latin-1 when that is missing).
QString DecodeHtml(const QByteArray& data);

}  // namespace qbx::help
