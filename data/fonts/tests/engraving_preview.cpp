// Draws the engraver's rows of one text four ways (straight, clockwise and
// counter-clockwise around an arc, mirrored) into a PNG, to look at.
//   engraving_preview <program folder> <out.png> [text] [font]
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "geomlib/core/engraver.h"

namespace {

namespace fs = std::filesystem;

struct Panel {
  const char* title;
  qbx::geomlib::EngraveRequest request;
};

// Runs the engraver and reads its row file back from the current folder, which main has switched
// to a temporary one. Any answer but kEngraved gives an empty list, which main counts as a failed
// panel.
std::vector<QLineF> Rows(const qbx::geomlib::EngraveRequest& q) {
  std::vector<QLineF> lines;
  if (qbx::geomlib::Engrave(q) != qbx::geomlib::kEngraved) return lines;
  std::ifstream in(qbx::geomlib::kEngravingFileName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    // Makes '.' the decimal point whatever the global locale.
    fields.imbue(std::locale::classic());
    double kind, color, layer, mark, x1, y1, r, x2, y2;
    // Nine leading numbers are needed to reach x2 and y2; a line with fewer is skipped and later
    // fields are ignored.
    if (fields >> kind >> color >> layer >> mark >> x1 >> y1 >> r >> x2 >> y2) {
      lines.emplace_back(x1, y1, x2, y2);
    }
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: engraving_preview <program folder> <out.png> [text] [font]\n");
    return 2;
  }
  // Has to precede the QGuiApplication, which loads the platform plugin as it is built. A value
  // already set is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  // Both paths are made absolute here because the current folder changes below.
  const std::string folder = fs::absolute(argv[1]).string() + "/";
  const fs::path out = fs::absolute(argv[2]);
  const std::string text = argc > 3 ? argv[3] : "QUILLBEX 2018";
  const int font = argc > 4 ? std::atoi(argv[4]) : 6;

  // mkdtemp replaces the X's in place, so pattern afterwards names the new folder.
  std::string pattern = (fs::temp_directory_path() / "qbx-preview-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path old = fs::current_path();
  fs::current_path(pattern);

  auto request = [&](float radius, float startAngle, bool mirror) {
    qbx::geomlib::EngraveRequest q;
    q.font = font;
    q.height = 1;
    q.text = text;
    q.fontFolder = folder;
    q.arcRadius = radius;
    q.arcStartAngle = startAngle;
    q.mirror = mirror;
    return q;
  };
  const Panel panels[] = {
      {"straight", request(0, 0, false)},
      {"clockwise arc, radius 5 from 150 degrees", request(5, 150, false)},
      {"counter-clockwise arc, radius -5 from 210 degrees", request(-5, 210, false)},
      {"mirrored", request(0, 0, true)},
  };

  const int side = 520;
  QImage image(2 * side, 2 * side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  int drawn = 0;
  for (int i = 0; i < 4; ++i) {
    // Panels fill the grid by rows: index 2 gives column 0, row 1.
    const QRectF cell((i % 2) * side, (i / 2) * side, side, side);
    painter.setPen(Qt::gray);
    painter.drawRect(cell.adjusted(2, 2, -2, -2));
    painter.drawText(cell.adjusted(10, 8, -10, -10), Qt::AlignTop | Qt::AlignLeft,
                     panels[i].title);
    const auto lines = Rows(panels[i].request);
    drawn += !lines.empty();
    // World: -14..14 across each cell, Y up, origin in the middle.
    const double scale = side / 28.0;
    QTransform world;
    world.translate(cell.center().x(), cell.center().y());
    // The negative y factor turns Y up, since image rows count downwards. One unit is 520 / 28,
    // about 18.6 pixels.
    world.scale(scale, -scale);
    painter.setTransform(world);
    // Width 0 is a cosmetic pen: one pixel wide whatever the scale.
    painter.setPen(QPen(Qt::lightGray, 0));
    painter.drawLine(QLineF(-14, 0, 14, 0));
    painter.drawLine(QLineF(0, -14, 0, 14));
    if (panels[i].request.arcRadius != 0) painter.drawEllipse(QPointF(0, 0), 5.0, 5.0);
    painter.setPen(QPen(Qt::black, 0));
    for (const QLineF& l : lines) painter.drawLine(l);
    // Frame and title of the next cell are laid out in pixels, so the world transform must go.
    painter.resetTransform();
  }
  painter.end();
  fs::current_path(old);
  fs::remove_all(pattern);
  // An empty panel ends the test early, so no image is saved unless all four were drawn.
  if (drawn != 4 || !image.save(QString::fromStdString(out.string()))) {
    std::fprintf(stderr, "engraving_preview: nothing engraved or %s not written\n",
                 out.string().c_str());
    return 1;
  }
  return 0;
}
