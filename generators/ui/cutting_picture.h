#pragma once
// The illustrations of the pocketing and facing dialogs: a drawing of what
// the fields mean and of the path the procedure cuts. The polygon dialog
// changes its picture with its procedure. The facing picture stretches with
// its panel.
#include <QWidget>

namespace qbx::generators {

class CuttingPicture : public QWidget {
  Q_OBJECT

 public:
  // kBossCleanup: the tool centre runs on the outline first, then the rings
  // clear the inside.
  enum class Kind { kPolygonPocket, kBossCleanup, kCircularPocket, kFacing };
  explicit CuttingPicture(Kind kind, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {220, 200}; }
  Kind Shown() const { return kind_; }
  void Show(Kind kind);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

}  // namespace qbx::generators
