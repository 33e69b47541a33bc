#pragma once
// The gage block stacker: the blocks of the standard 81-block inch set whose
// stack makes up a height, chosen from the last decimal place towards the
// whole inches, one block for each group of digits.
#include <array>
#include <string>
#include <vector>

namespace qbx::calculators {

// Indexes 0-8: 0.1001-0.1009; 9-57: 0.101-0.149; 58-76: 0.050-0.950; 77-80: 1-4.
const std::array<float, 81>& GageBlockSet();

// The character at position (from 1) of value written "000.0000".
char DigitAt(double value, int position);

struct GageStack {
  std::vector<std::string> blocks;  // each "###0.0#####", in the order chosen
  std::string remainder;            // "\r\nRemainder = " and the remainder
  std::vector<float> blockValues;   // the chosen blocks' sizes
  double remainderValue = 0;
};
// StackGageBlocks for the text of the height box.
GageStack StackGageBlocks(const std::string& heightText);

// The height box's write-back, "###0.0000".
std::string GageHeightText(double height);

// The report: the list items as the dialog holds them (blocks, then the
// remainder item last); an empty list gives the title and the height only.
std::string GageBlockReport(const std::string& heightText, const std::vector<std::string>& items);

}  // namespace qbx::calculators
