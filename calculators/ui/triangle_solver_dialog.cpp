#include "calculators/ui/triangle_solver_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/core/triangle_second.h"
#include "shell/core/library_reports.h"
#include "shell/core/program_state.h"

namespace qbx::calculators {

namespace {

// The picture across the top: three example triangles, each side labelled A,
// B, C and the angle opposite it with the same letter in lower case.
class TrianglePicture : public QPushButton {
 public:
  explicit TrianglePicture(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("Command3D3"));
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(420, 130);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width() / 3.0, h = height();
    // Corners of each example in its third (fractions of the third's size):
    // a right triangle, an acute one and an obtuse one.
    const QPointF shapes[3][3] = {{{0.15, 0.85}, {0.85, 0.85}, {0.15, 0.15}},
                                  {{0.10, 0.85}, {0.90, 0.85}, {0.40, 0.15}},
                                  {{0.05, 0.85}, {0.95, 0.85}, {0.20, 0.35}}};
    for (int t = 0; t < 3; ++t) {
      QPointF c[3];
      for (int i = 0; i < 3; ++i) {
        c[i] = {t * w + shapes[t][i].x() * w, shapes[t][i].y() * h};
      }
      p.setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
      p.drawPolygon(c, 3);
      // Corner i is the angle opposite side i: a at corner 0 faces side A
      // between corners 1 and 2, and so on.
      const QPointF centre = (c[0] + c[1] + c[2]) / 3;
      const char* sides[3] = {"A", "B", "C"};
      const char* angles[3] = {"a", "b", "c"};
      for (int i = 0; i < 3; ++i) {
        const QPointF mid = (c[(i + 1) % 3] + c[(i + 2) % 3]) / 2;
        const QPointF outward = mid + (mid - centre) * 0.25;
        p.drawText(QRectF(outward.x() - 8, outward.y() - 8, 16, 16), Qt::AlignCenter,
                   QString::fromLatin1(sides[i]));
        const QPointF inward = c[i] + (centre - c[i]) * 0.3;
        p.drawText(QRectF(inward.x() - 8, inward.y() - 8, 16, 16), Qt::AlignCenter,
                   QString::fromLatin1(angles[i]));
      }
    }
  }
};

}  // namespace

TriangleSolverDialog::TriangleSolverDialog(QWidget* parent) : LibraryReportDialog(parent) {
  setObjectName(QStringLiteral("TriangleForm"));
  setWindowTitle(QStringLiteral("Triangle Solutions"));
  // Fixed dialog border, no minimise and maximise boxes.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetHelpContext(kHelpContext);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new TrianglePicture(this));
  auto* grid = new QGridLayout;
  const QString zero = QStringLiteral("0.0");
  sideA_ = FramedBox(this, QStringLiteral("Side A"), QStringLiteral("Side_A"), zero);
  sideB_ = FramedBox(this, QStringLiteral("Side B"), QStringLiteral("Side_B"), zero);
  sideC_ = FramedBox(this, QStringLiteral("Side C"), QStringLiteral("Side_C"), zero);
  angleA_ = FramedBox(this, QStringLiteral("Angle a"), QStringLiteral("Angle_A"), zero);
  angleB_ = FramedBox(this, QStringLiteral("Angle b"), QStringLiteral("Angle_B"), zero);
  angleC_ = FramedBox(this, QStringLiteral("Angle c"), QStringLiteral("Angle_C"), zero);
  int column = 0;
  for (auto* box : {sideA_, sideB_, sideC_}) grid->addWidget(box->parentWidget(), 0, column++);
  column = 0;
  for (auto* box : {angleA_, angleB_, angleC_}) grid->addWidget(box->parentWidget(), 1, column++);
  layout->addLayout(grid);
  for (auto* box : {sideA_, sideB_, sideC_, angleA_, angleB_, angleC_}) BindField(box, nullptr);
  layout->addLayout(OkCancelHelpRow(QStringLiteral("&Cancel")));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TriangleArgs TriangleSolverDialog::Arguments() const {
  auto f = [](const QLineEdit* box) { return static_cast<float>(Number(box)); };
  return {f(sideA_), f(sideB_), f(sideC_), f(angleA_), f(angleB_), f(angleC_)};
}

LibraryOutcome TriangleSolverDialog::MakeReport() const {
  const TriangleArgs a = Arguments();
  auto r = shell::lib::Triangle(a.sideA, a.sideB, a.sideC, a.angleA, a.angleB, a.angleC);
  if (const char* warning = TriangleWarning(r.status)) return {{}, warning};
  // The library reports the obtuse one of two triangles that fit.
  if (const auto other = SecondTriangle(a)) {
    r.text += SecondTriangleLine(*other, shell::Program().GeomListDigits) + "\r\n";
  }
  return {std::move(r.text), std::nullopt};
}

}  // namespace qbx::calculators
