#pragma once
// The generators' part in the program: the openers of the hole-pattern
// commands and the drilling parameters dialog behind the shell's seam.

namespace qbx::generators {

// Registers mnugridholes_Click, mnuboltcircle_Click, mnulinearpatt_Click,
// mnu_drlrect_Click, mnurandomholes_Click and installs the drilling dialog;
// registers mnu_splinecut_Click, mnu_polypocket_Click, mnucirpoc_Click and
// mfac_Click.
void RegisterGeneratorOpeners();

}  // namespace qbx::generators
