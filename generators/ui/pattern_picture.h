#pragma once
// The fixed illustration beside the bolt circle and linear pattern fields: a
// drawing of what the fields mean.
#include <QWidget>

namespace qbx::generators {

class PatternPicture : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kBoltCircle, kLinear };
  PatternPicture(Kind kind, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {220, 220}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintBoltCircle(class QPainter& p);
  void PaintLinear(class QPainter& p);
  Kind kind_;
};

}  // namespace qbx::generators
