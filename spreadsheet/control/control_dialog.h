#pragma once
// The base of the sheet control's dialogs: OK and Cancel buttons, the
// control's dialog title, and the result codes the program expects (0 on OK,
// 23 on Cancel or the close box). A derived dialog checks and applies its
// fields in Apply(); a refusal shows its text and keeps the dialog open.
#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QVBoxLayout;

namespace qbx::spreadsheet {
class Book;
}

namespace qbx::spreadsheet::control {

class ControlDialog : public QDialog {
  Q_OBJECT
 public:
  ControlDialog(Book& book, const QString& caption, const QString& title, QWidget* parent);
  // Shows the dialog modally: 0 after OK, 23 after Cancel or the close box.
  int Run();
  // The last refusal shown (for tests and the program's own messages).
  const QString& LastRefusal() const { return refusal_; }

 protected:
  // Checks and applies the fields; returns an empty text on success, else why not.
  virtual QString Apply() = 0;
  QVBoxLayout* Body() { return body_; }
  Book& book_;

 public:
  void accept() override;

 private:
  QVBoxLayout* body_;
  QDialogButtonBox* buttons_;
  QString refusal_;
};

}  // namespace qbx::spreadsheet::control
