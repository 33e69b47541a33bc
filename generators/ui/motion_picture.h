#pragma once
// The fixed illustrations beside the ellipse, thread milling and thread cycle
// fields: what the fields mean, stretched to the panel.
#include <QWidget>

namespace qbx::generators {

class MotionPicture : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kEllipse, kThreadMill, kThreadCycle };
  MotionPicture(Kind kind, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {220, 220}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

}  // namespace qbx::generators
