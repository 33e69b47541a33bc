#pragma once
// The dialogs of the window's text, box, DXF import and engraving commands:
// one class each, one instance each for the program's run.
#include <QPointer>

#include "geometry/ui/model_dialog.h"

class QLabel;
class QLineEdit;

namespace qbx::geometry {

// "Text Properties": position, height, font and wording of a text.
class GetTextDataDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit GetTextDataDialog(QWidget* parent);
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
class BoxFormDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit BoxFormDialog(QWidget* parent);
};

// "DXF - IMPORT -- Polyline / Spline Settings": no close box, no help; Esc
// is Cancel.
class DxfInfoDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit DxfInfoDialog(QWidget* parent);
};

// "Text Engraving": the text, its size and placement, straight or on an arc.
class IngformDialog : public ModelDialog {
  Q_OBJECT
 public:
  explicit IngformDialog(QWidget* parent);

 private:
  void TextTypeChanged();
};

// Registers the four presenters.
void RegisterDocumentDialogs();

}  // namespace qbx::geometry
