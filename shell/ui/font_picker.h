#pragma once
// The font dialog: family, style and size with a sample. The size box takes
// sizes with a decimal point ("10.5") and refuses one outside 4 to 72 points
// with a message naming the range, keeping the dialog open. The style of the
// font it starts from is selected.
#include <QDialog>
#include <QFont>

#include <optional>

class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;

namespace qbx::shell {

class FontPicker : public QDialog {
  Q_OBJECT

 public:
  static constexpr double kSmallestSize = 4;
  static constexpr double kLargestSize = 72;

  explicit FontPicker(const QFont& initial, QWidget* parent = nullptr);

  // The font as the boxes stand (the size as typed when it is a number).
  QFont Chosen() const;

  // Shows the dialog modally: the chosen font, or nothing on Cancel.
  static std::optional<QFont> Ask(const QFont& initial, QWidget* parent);

  void accept() override;

 private:
  void FillStyles(const QString& wanted);
  void UpdateSample();
  std::optional<double> TypedSize() const;

  QFontComboBox* family_ = nullptr;
  QListWidget* style_ = nullptr;
  QComboBox* size_ = nullptr;
  QLabel* sample_ = nullptr;
};

}  // namespace qbx::shell
