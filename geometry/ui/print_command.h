#pragma once
// Running a print job of the drawing on the printer service's printer.
#include <functional>
#include <string>

#include "geometry/core/print_job.h"
#include "geometry/core/window_seam.h"

namespace qbx::shell {
struct PrintRequest;
}

namespace qbx::geometry {

// The job on a printer made for request: copies (below 1: one) and the
// orientation as asked. A printer that cannot start, or a page that cannot
// be started, shows "Printer Error n occurred."; any other error shows its
// description. A job that does not finish sends nothing (a PDF is removed).
PrintStatus RunPrintJob(const Drawing& drawing, const shell::PrintRequest& request, bool gdp,
                        WindowSeam& window, const std::function<bool()>& poll);

// geom-script's printer: the next print goes to pdfPath with copies and
// orientation, on the PDF printer service. Starts the Qt application
// (offscreen) when none runs.
struct ScriptPrintAnswer {
  std::string pdfPath;
  int copies = 1;
  bool landscape = false;
};
PrintStatus PrintForScript(const Drawing& drawing, const ScriptPrintAnswer& answer, bool gdp,
                           WindowSeam& window);

}  // namespace qbx::geometry
