// Speed of the geometry window's drawing, picking and mouse move, printed
// as milliseconds per run (best of several runs).
#include <QApplication>
#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "shell/core/program_state.h"
#include "geometry/core/drawing.h"
#include "geometry/core/pick.h"
#include "geometry/core/picture_events.h"
#include "geometry/core/tables.h"
#include "geometry/core/view.h"
#include "geometry/ui/painter_target.h"

using namespace qbx::geometry;

namespace {

// Takes the shortest run, since other work on the machine can only make a run longer. The steady
// clock does not jump when the system time is set. The start value 1e300 is above any real time,
// so the first run replaces it.
double BestMs(int runs, const std::function<void()>& f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

// The full tables of the benchmark: 4,000 circles, 4,000 lines, 1,000 arcs,
// 900 points, 100 texts; 10,000 motions of rapids, feeds and arcs.
void Fill(Drawing& d, int entities) {
  // One hundredth of the table, which makes k below a percentage: with 10,000 entities slots 1 to
  // 100 give k = 0 and slot 10,000 gives 9999 / 100 = 99. The count must be at least 100, or the
  // division by scale fails, and a multiple of 100 to keep k within 0 to 99.
  const int scale = entities / 100;
  for (int i = 1; i <= entities; ++i) {
    Entity e;
    const float x = static_cast<float>((i * 37) % 200 - 100) / 20;
    const float y = static_cast<float>((i * 91) % 200 - 100) / 20;
    e.Color = static_cast<int16_t>(i % 15);
    const int k = (i - 1) / scale;  // 0..99
    if (k < 40) {
      e.Kind = entity_kind::kArc; e.X1 = x; e.Y1 = y; e.R = 0.3f; e.A1 = 0; e.A2 = 6.2831853f;
    } else if (k < 80) {
      e.Kind = entity_kind::kLine; e.X1 = x; e.Y1 = y; e.X2 = -y; e.Y2 = x;
    } else if (k < 90) {
      e.Kind = entity_kind::kArc; e.X1 = x; e.Y1 = y; e.R = 0.5f; e.A1 = 0.3f; e.A2 = 2.5f;
    } else if (k < 99) {
      e.Kind = entity_kind::kPoint; e.X1 = x; e.Y1 = y;
    } else {
      e.Kind = entity_kind::kText; e.X1 = x; e.Y1 = y; e.R = 0.2f; e.Text = "TEXT"; e.FontName = "Sans Serif";
    }
    d.Entities[i] = e;
  }
  // Only the full table gets motions; for a smaller one the limit is 0 and the loop does not run.
  for (int i = 1; i <= (entities == kTableSlots ? kTableSlots : 0); ++i) {
    ToolMotion m;
    m.Color = 12;
    const float x = static_cast<float>((i * 53) % 200 - 100) / 20;
    const float y = static_cast<float>((i * 29) % 200 - 100) / 20;
    m.Kind = static_cast<int16_t>(i % 4);
    // Kinds 0 and 1 are straight moves with their end in P1, P2 and their start in P4, P5. The
    // others are arcs: centre in P1, P2, radius 0.4, angles 0.2 and 1.4.
    if (m.Kind <= 1) { m.P1 = x; m.P2 = y; m.P4 = y; m.P5 = x; }
    else { m.P1 = x; m.P2 = y; m.P3 = 0.4f; m.P4 = 0.2f; m.P5 = 1.4f; }
    d.ToolMotions[i] = m;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  qbx::shell::ResetProgramState();
  // Each size gets its own drawing, view and image, so the second measurement takes nothing over
  // from the first.
  for (int entities : {kTableSlots, 1000}) {
    auto d = std::make_unique<Drawing>();
    ResetForWindowLoad(*d);
    d->State.ShowTool = -1;
    Fill(*d, entities);
    WindowView view;
    view.ViewWindow = WorldWindow{6, -6, 6, -6, 0, 0};
    PictureScale scale;
    FitView(view, scale, 1920, 1080);
    QImage image(1920, 1080, QImage::Format_RGB32);
    const double ms = BestMs(5, [&] {
      // Clearing the image, the clip bounds and making the target belong to a redraw, so they are
      // timed with it.
      image.fill(Qt::white);
      UpdateClipBounds(view, scale);
      PainterTarget target(image, scale);
      DrawAll(*d, target);
    });
    std::printf("Redraw of %d entities%s into 1920 x 1080: %.1f ms\n", entities,
                entities == kTableSlots ? " and 10000 motions" : "", ms);
    {
      // Takes the strokes and only counts them, so timing DrawAll with it shows what producing
      // them costs without any painting. The difference from the redraw time above is roughly the
      // painter's share.
      struct Null : DrawingTarget {
        // The width of the view window set above, from -6 to 6.
        float ScaleWidth() const override { return 12; }
        void SetColor(int) override {}
        void SetLineStyle(LineStyle) override {}
        void Line(float, float, float, float) override { ++n; }
        void MoveTo(float, float) override {}
        long n = 0;
      } null;
      UpdateClipBounds(view, scale);
      // The count n runs on over all three runs, which is why the line below divides it by 3.
      // Change both numbers together.
      const double produce = BestMs(3, [&] { DrawAll(*d, null); });
      std::printf("  of which producing %ld strokes: %.1f ms\n", null.n / 3, produce);
    }
    // Picking and mouse move are measured with the full table only.
    if (entities == kTableSlots) {
      int found = 0;
      const double pick = BestMs(20, [&] { found += NearestEntity(*d, 0.1f, 0.2f, 0, 0.1f); });
      std::printf("Pick over %d entities: %.3f ms\n", entities, pick);
      std::string readout;
      const double move = BestMs(20, [&] {
        MouseMove(view, 1.25f, 2.5f);
        readout = Readout(d->State, 1.25f, 2.5f, false, false);
      });
      std::printf("Mouse move (readout and overlay state): %.4f ms\n", move);
    }
  }
  return 0;
}
