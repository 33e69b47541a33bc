/*
 * Serves the pages of a compiled help file to QTextBrowser under "chm:" URLs. A clicked link
 * reaches FollowLink, which hands web and mail links to the desktop and sends links into the file
 * to setSource. Qt then calls doSetSource, and asks loadResource for the page and for the style
 * sheets and images it names. loadResource turns the URL into an object path, reads the bytes from
 * file_ and decodes text with DecodeHtml. The ChmFile is not owned, so it must outlive its use
 * here.
 */
#include "platform/help/help_browser.h"

#include "platform/help/chm_file.h"
#include "platform/help/help_paths.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

namespace qbx::help {

QString DecodeHtml(const QByteArray& data) {
  const std::optional<QStringConverter::Encoding> declared = QStringConverter::encodingForHtml(data);
  // encodingForHtml answers UTF-8 also when the page names no encoding.
  if (declared && *declared != QStringConverter::Utf8) {
    QStringDecoder decoder(*declared);
    return decoder(data);
  }
  if (!declared) {
    // An encoding Qt does not know by itself; the system's converters may.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps every byte to one character, so the ASCII charset name can be found before the
    // encoding is known. Only the first 2048 bytes are searched.
    const QRegularExpressionMatch m = charset.match(QString::fromLatin1(data.left(2048)));
    if (m.hasMatch()) {
      QStringDecoder named(m.captured(1).toLatin1().constData());
      if (named.isValid()) return named(data);
    }
  }
  // Stateless makes a sequence cut off at the end count as an error too.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // The decoder runs only when its result is converted to QString, so this must come before
  // hasError. A lone byte E9, "é" in Windows-1252, is an error in UTF-8 and leads to the fallback
  // below.
  const QString text = utf8(data);
  if (!utf8.hasError()) return text;
  QStringDecoder windows("windows-1252");
  if (windows.isValid()) return windows(data);
  return QString::fromLatin1(data);
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  // Links are followed here: inside the file, or out to the desktop's browser.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

QUrl HelpBrowser::UrlFor(const std::string& objectPath, const std::string& fragment) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kScheme));
  url.setPath(QString::fromStdString(objectPath.empty() ? std::string("/") : objectPath));
  if (!fragment.empty()) url.setFragment(QString::fromStdString(fragment));
  return url;
}

std::string HelpBrowser::ObjectPathOf(const QUrl& url) {
  if (url.scheme() != QLatin1String(kScheme)) return {};
  return url.path().toStdString();
}

void HelpBrowser::FollowLink(const QUrl& url) {
  if (url.scheme() == QLatin1String(kScheme)) {
    setSource(url);
    return;
  }
  if (IsExternalLink(url.toString().toStdString())) {
    QDesktopServices::openUrl(url);
    return;
  }
  // Links in the long form ("ms-its:file.chm::/topic.htm") lead into this file.
  const std::string text = url.toString().toStdString();
  // "ms-its:file.chm::/topic.htm#part" opens "/topic.htm" at "part". A link that fits none of the
  // three forms does nothing.
  if (text.find("::") != std::string::npos) {
    setSource(UrlFor(ResolveObjectPath("", text), FragmentOf(text)));
  }
}

// Clears the note flag for each real page. ShowNote uses setHtml, which does not pass through
// here, so its flag stays set until the next page.
void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  showingNote_ = false;
  QTextBrowser::doSetSource(name, type);
}

void HelpBrowser::ShowNote(const QString& title, const QString& text) {
  showingNote_ = true;
  // Both texts go into one arg call, so a "%2" inside the title is not replaced by the text.
  // Escaping keeps "<" and "&" from being read as markup.
  setHtml(QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
              .arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  QUrl url = name;
  if (url.isRelative()) {
    QUrl base = source();
    // Before the first page there is no "chm:" source, so relative names start at the root.
    if (base.scheme() != QLatin1String(kScheme)) base = UrlFor("/");
    url = base.resolved(name);
  }
  if (url.scheme() != QLatin1String(kScheme) || file_ == nullptr) return QTextBrowser::loadResource(type, name);
  const std::string path = ResolveObjectPath("", url.path().toStdString());
  const std::optional<std::string> bytes = file_->Read(path);
  if (!bytes) {
    // A missing page gets a readable replacement; a missing image or style sheet gives an empty
    // value, and the page is shown without it.
    if (type == QTextDocument::HtmlResource) {
      const QString title = tr("Page not found");
      const QString text = tr("The page %1 is not in this help file.").arg(QString::fromStdString(path));
      return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
          .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    }
    return QVariant();
  }
  const QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
  if (type == QTextDocument::HtmlResource) return DecodeHtml(data);
  if (type == QTextDocument::StyleSheetResource) return DecodeHtml(data);
  // Other resources, such as images, go back as undecoded bytes.
  return data;
}

}  // namespace qbx::help
