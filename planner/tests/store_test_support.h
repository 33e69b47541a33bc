#pragma once
// A fresh folder per test, removed afterwards.
#include "platform/testing/temp_folder.h"

namespace qbx::planner::testing {

using TempFolder = qbx::tests::TempFolder;

}  // namespace qbx::planner::testing
