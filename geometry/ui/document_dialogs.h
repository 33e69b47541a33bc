#pragma once
// The dialogs of the window's text, box, DXF import and engraving commands:
// one class each, one instance each for the program's run.
#include <QPointer>

#include "geometry/ui/model_dialog.h"

class QLabel;
class QLineEdit;

namespace qbx::geometry {

// "Text Properties": position, height, font and wording of a text.
class TextPropertiesDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit TextPropertiesDialog(QWidget* parent);
  // "Set Font": the font dialog; Cancel changes nothing and says nothing.
  void ChooseFont();

 protected:
  // The wording is 8-bit text, as the geometry file keeps it.
  std::string FieldText(const QLineEdit* field) const override;
  QString FieldQText(const DialogControl& control) const override;
  bool AcceptDialog() override;

 private:
  QLineEdit* text_ = nullptr;
  QLabel* font_ = nullptr;
};

// "Rectangle/Box": width, height, corner radius and base angle, with a
// picture of what they mean.
class RectangleBoxDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit RectangleBoxDialog(QWidget* parent);
};

// "DXF - IMPORT -- Polyline / Spline Settings": no close box, no help; Esc
// is Cancel.
class DxfImportSettingsDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit DxfImportSettingsDialog(QWidget* parent);
};

// "Text Engraving": the text, its size and placement, straight or on an arc.
class TextEngravingDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit TextEngravingDialog(QWidget* parent);

 private:
  void TextTypeChanged();
};

// Registers the four presenters.
void RegisterDocumentDialogs();

}  // namespace qbx::geometry
