#pragma once
// The results window: the shared text window in which reports, listings and
// posted NC programs are shown. The user reads the text, copies part or all of
// it, prints it, and closes the window.
//
// Callers use one call, ResultsForm::Show(text): it loads a fresh window (so the
// font follows the current settings), puts the text in, shows it modally and
// deletes it when the user is done. The text box stays editable: the user may
// touch up a text before copying or printing it; nothing is kept afterwards.
#include <QDialog>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

class QGroupBox;
class QPushButton;

namespace qbx::shell {

class PlainTextBox;

class ResultsForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 6;
  static constexpr int kWidthTwips = 7635;
  static constexpr int kHeightTwips = 5250;

  explicit ResultsForm(QWidget* parent = nullptr);

  // Shows text (lines joined with CR LF or LF; cut at its first NUL) modally in
  // a fresh results window, and deletes the window when it is hidden. A
  // widthPixels above 0 asks for a window of that width instead of the usual
  // kWidthTwips.
  static void Show(const QString& text, QWidget* parent = nullptr, int widthPixels = 0);
  // The same for an 8-bit text, read as Latin-1.
  static void Show(const std::string& text, QWidget* parent = nullptr, int widthPixels = 0);
  static void Show(const char* text, QWidget* parent = nullptr);

  // The text of Text1; a text is cut at its first NUL.
  void SetText(const QString& text);
  QString Text() const;

  // A long text made piece by piece goes straight into Text1, held once:
  // each piece is 8-bit text read as Latin-1, with CR LF, LF or lone CR
  // line breaks (a CR LF may be cut between two pieces); the text ends at
  // its first NUL, as SetText cuts it. ReserveLatin1 makes room for about
  // that many bytes in all at once. PrependLine puts a line in front.
  // ShowAndDelete then shows the filled window as Show does.
  void AppendLatin1(std::string_view piece);
  void ReserveLatin1(std::size_t bytes);
  void PrependLine(const QString& line);
  // The bytes appended so far.
  std::size_t AppendedBytes() const { return appended_; }
  static void ShowAndDelete(ResultsForm* form, int widthPixels = 0);

 public slots:
  // The selected text to the clipboard (an empty text when nothing is selected).
  void Copy();
  // The whole text to the clipboard.
  void CopyAll();
  // Asks the printer dialog, then prints the whole text, each copy on its own
  // pages, in the editor font. Cancel in the dialog prints nothing; a printer
  // failure shows "Printer Error <n> occurred.".
  void Print();
  void HelpRequested();

 private:
  QGroupBox* frame_ = nullptr;
  PlainTextBox* text1_ = nullptr;
  std::string converted_;  // one piece as Text1 holds it
  bool afterCr_ = false;   // the last piece ended in CR
  bool cut_ = false;       // a NUL has ended the text
  std::size_t appended_ = 0;
};

}  // namespace qbx::shell
