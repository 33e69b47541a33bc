#pragma once
// The address book window: an A-to-Z outline of the names beside the fields
// of the current person on three tabs (Work, Home, Notes), over the table
// PHONE.DBF with its memo file.
#include <QWidget>

#include <array>
#include <utility>

#include "shell/core/table_notices.h"
#include "organizer/ui/outline_adaptor.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace qbx::dbf::ui {
class DataControl;
}

namespace qbx::organizer {

class AddressBook : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 44;
  explicit AddressBook(QWidget* parent = nullptr);
  ~AddressBook() override;

  // Shows the one window (loaded at its first showing or after a close).
  static AddressBook* ShowWindow();
  static AddressBook* Existing();

  bool OpenPhoneTable();
  void FillAddressOutline();
  void CollapseAddressOutline();
  void OnOutlineClicked();
  void ToggleSelected();
  void ShowTab(int tab);  // 0 Work, 1 Home, 2 Notes
  void NewRecord();
  void UpdateRecord();
  void DeleteRecord();
  void PrintCard();
  // The card text from the boxes as they show.
  QString CardText() const;
  // The close step (validate 10); true when the window may go.
  bool CloseStep();

  OutlineAdaptor& Outline() { return outline_; }
  dbf::ui::DataControl* Data() const { return data_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Array { kAddress, kCity, kRegion, kCountry, kPost, kPhone, kFax, kArrays };
  void OnRecordShown();
  void ConfirmRecordWrite(int& action, bool& save);
  void OnFieldEdited();
  void SetBrowsingButtons();
  void SetEditingButtons();
  void MarkTableUnavailable();
  int CurrentId() const;
  bool FindId(int id);

  QWidget* fieldsPanel_ = nullptr;
  QLineEdit* last_ = nullptr;
  QLineEdit* first_ = nullptr;
  QPlainTextEdit* address_[2] = {};
  std::array<std::array<QLineEdit*, 2>, kArrays> lines_{};
  QPlainTextEdit* notes_ = nullptr;
  QLabel* tabs_[3] = {};
  QTreeWidget* tree_ = nullptr;
  OutlineAdaptor outline_{nullptr};
  dbf::ui::DataControl* data_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* update_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* print_ = nullptr;
  bool available_ = false;
  bool opening_ = false;
  int rememberedId_ = 0;
  bool declined_ = false;
  std::pair<int, QString> openError_;  // the error of the last opening  // the user answered No to "Commit Changes?"
  shell::TablesReplacedSubscription replaced_;
};

}  // namespace qbx::organizer
