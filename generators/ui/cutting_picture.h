#pragma once
// The fixed illustrations of the pocketing and facing dialogs: a drawing of
// what the fields mean. The facing picture stretches with its panel.
#include <QWidget>

namespace qbx::generators {

class CuttingPicture : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kPolygonPocket, kCircularPocket, kFacing };
  explicit CuttingPicture(Kind kind, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {220, 200}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

}  // namespace qbx::generators
