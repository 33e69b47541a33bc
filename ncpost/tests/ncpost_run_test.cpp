// The command-line driver: output on stdout, problems on stderr, status.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class NcpostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Put("WPOSTS.INI",
        "[Machine Names]\r\nNumber= 2\r\nMachine1=Mill\r\nMachine2=Chords\r\n"
        "[Mill]\r\nMTYPE= 1\r\n[Chords]\r\nMTYPE= 1\r\nARCTYPE= 6\r\nSEQOUT= 0\r\n");
  }

  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Runs ncpost-run in the test folder; returns its exit status.
  int Run(const std::string& args, const std::string& out = "out.txt") {
    const std::string command = "cd '" + dir_.string() + "' && '" NCPOST_RUN "' " + args +
                                " > " + out + " 2> err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  qbx::tests::TempFolder temp_{"qbx-ncpost-run"};
  fs::path dir_ = temp_.Path();
};

TEST_F(NcpostRun, PostsToStandardOutput) {
  Put("NCCODE.DAT", "0 1 2 3 0\r\n1 1 2 0 5\r\n-999.0\r\n");
  EXPECT_EQ(Run("WPOSTS.INI Mill NCCODE.DAT"), 0);
  EXPECT_EQ(Get("out.txt"), "N10G90\r\nN20G00X1.0Y2.0Z3.0\r\nN30G01Z0.0F5.0\r\n");
  EXPECT_EQ(Get("err.txt"), "");
}

// The machine name is read in the locale's encoding (UTF-8) and found in the
// library, which keeps one byte a character; a name the library cannot hold
// is refused before anything is posted.
TEST_F(NcpostRun, MachineNameIsTakenAsTyped) {
  Put("WPOSTS.INI",
      "[Machine Names]\r\nNumber= 1\r\nMachine1=Fr\xE4se\r\n[Fr\xE4se]\r\nMTYPE= 1\r\nSEQOUT= 0\r\n");
  Put("NCCODE.DAT", "0 1 2 3 0\r\n-999.0\r\n");
  EXPECT_EQ(Run("WPOSTS.INI 'Fr\xC3\xA4se' NCCODE.DAT"), 0);
  EXPECT_EQ(Get("out.txt"), "G90\r\nG00X1.0Y2.0Z3.0\r\n");
  EXPECT_EQ(Get("err.txt"), "");
  EXPECT_EQ(Run("WPOSTS.INI 'Fr\xE2\x82\xACse' NCCODE.DAT"), 1);
  EXPECT_EQ(Get("out.txt"), "");
  EXPECT_EQ(Get("err.txt"),
            "ncpost-run: the machine name cannot hold \"\xE2\x82\xAC\": it is kept in one byte a "
            "character (Latin-1)\n");
  EXPECT_EQ(Run("WPOSTS.INI 'Fr\xE4se' NCCODE.DAT"), 1);  // Latin-1 bytes are no UTF-8 text
  EXPECT_EQ(Get("err.txt"),
            "ncpost-run: the machine name: not UTF-8 text (the locale's encoding): \"Fr\\xE4se\"\n");
}

TEST_F(NcpostRun, ToleranceReachesTheChords) {
  Put("NCCODE.DAT", "0 1 0 0 0\r\n3 0 1 0 4 0 0\r\n");
  EXPECT_EQ(Run("--tolerance 0.0035 WPOSTS.INI Chords NCCODE.DAT"), 0);
  const std::string out = Get("out.txt");
  EXPECT_NE(out.find("G01X0.9877Y0.1564F4.0\r\nX0.9511Y0.309\r\n"), std::string::npos);
  EXPECT_EQ(Run("--tolerance 0.001 WPOSTS.INI Chords NCCODE.DAT"), 0);  // finer: more chords
  EXPECT_GT(Get("out.txt").size(), out.size());
}

// The records follow the tool centre: a tool diameter given to the driver
// leaves the chords as they are.
TEST_F(NcpostRun, ToolDiameterDoesNotChangeTheChords) {
  Put("NCCODE.DAT", "0 1 0 0 0\r\n3 0 1 0 4 0 0\r\n2 1 0 0 4 0 0\r\n-999.0\r\n");
  ASSERT_EQ(Run("WPOSTS.INI Chords NCCODE.DAT"), 0);
  const std::string without = Get("out.txt");
  for (const char* dia : {"0.002", "0.5", "25"}) {
    EXPECT_EQ(Run(std::string("--tool-dia ") + dia + " WPOSTS.INI Chords NCCODE.DAT"), 0) << dia;
    EXPECT_EQ(Get("out.txt"), without) << dia;
  }
}

TEST_F(NcpostRun, ToleranceOfZeroOrBelowOrBeyondTheBudgetIsRefusedBeforePosting) {
  Put("NCCODE.DAT", "0 10 0 0 0\r\n3 0 10 0 4 0 0\r\n-999.0\r\n");
  const struct {
    const char* tolerance;
    const char* message;
  } cases[] = {
      {"0", "ncpost-run: The arc tolerance must be greater than 0\n"},
      {"-0.01", "ncpost-run: The arc tolerance must be greater than 0\n"},
      {"1e-14", "ncpost-run: The arc tolerance is too small: the arcs would be cut into "
                "17,562,020 chords, more than the 10,000,000 a post may write (the job would give "
                "17,562,021 blocks)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tolerance);
    EXPECT_EQ(Run(std::string("--tolerance ") + c.tolerance + " WPOSTS.INI Chords NCCODE.DAT"), 1);
    EXPECT_EQ(Get("out.txt"), "");
    EXPECT_EQ(Get("err.txt"), c.message);
  }
}

// Only the chords of arcs count against the budget: a long job of straight
// moves posts for a chord machine at any tolerance.
TEST_F(NcpostRun, AChordMachinePostsALongJobOfStraightMoves) {
  {
    std::ofstream out(dir_ / "NCCODE.DAT", std::ios::binary);
    std::string block;
    for (int i = 0; i < 2500000; ++i) {
      block += "1 " + std::to_string(i % 100) + " 1 0 5\r\n";
      if (block.size() > (1 << 20)) {
        out << block;
        block.clear();
      }
    }
    out << block << "3 0 10 0 4 0 0\r\n-999.0\r\n";
  }
  EXPECT_EQ(Run("--tolerance 0.00001 WPOSTS.INI Chords NCCODE.DAT", "/dev/null"), 0);
  EXPECT_EQ(Get("err.txt"), "");
}

// NC-Code Setup's refusals hold for a library written by hand: a machine
// whose motion codes are empty or shared is not posted for.
TEST_F(NcpostRun, AMachineWithAMotionCodeEmptyOrSharedIsRefused) {
  Put("NCCODE.DAT", "0 1 2 3 0\r\n1 1 2 0 5\r\n-999.0\r\n");
  const struct {
    const char* codes;
    const char* message;
  } cases[] = {
      {"LINCODE=G00\r\n",
       "LINCODE=G00 cannot be used: RAPCODE=G00 is the same code, and the control would run both "
       "motions as one"},
      {"RAPCODE=G0\r\nLINCODE=g 00\r\n",
       "LINCODE=g 00 cannot be used: RAPCODE=G0 is the same code, and the control would run both "
       "motions as one"},
      {"CWCODE=G03\r\n",
       "CCWCODE=G03 cannot be used: CWCODE=G03 is the same code, and the control would run both "
       "motions as one"},
      {"CCWCODE=\r\n", "CCWCODE= cannot be used: a motion code must not be empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    Put("WPOSTS.INI", std::string("[Machine Names]\r\nNumber= 1\r\nMachine1=Same\r\n[Same]\r\nMTYPE= 1\r\n") +
                          c.codes);
    EXPECT_EQ(Run("WPOSTS.INI Same NCCODE.DAT"), 1);
    EXPECT_EQ(Get("out.txt"), "");
    EXPECT_EQ(Get("err.txt"), std::string("ncpost-run: the machine \"Same\" cannot be posted for: ") +
                                  c.message + "\n");
  }
}

TEST_F(NcpostRun, StoppedPostKeepsItsTextAndSaysWhere) {
  Put("NCCODE.DAT", "0 1 2 3 0\r\n1 1 2 zero 5\r\n");
  EXPECT_EQ(Run("WPOSTS.INI Mill NCCODE.DAT"), 2);
  EXPECT_EQ(Get("out.txt"), "N10G90\r\nN20G00X1.0Y2.0Z3.0\r\n");
  EXPECT_EQ(Get("err.txt"), "ncpost-run: stopped at record 2: field Z: \"zero\" is not a number\n");
}

// A binary tool-path file: the field is shown escaped and cut short, and the
// message ends its line; a missing file is named by the path as given.
TEST_F(NcpostRun, MessagesShowBinaryFieldsEscapedAndPathsAsGiven) {
  Put("NCCODE.DAT", std::string("0 1 2 3 0\r\n1 1 2 \x01\x00\xFF\\", 21) + std::string(100, 'A') + "\r\n");
  EXPECT_EQ(Run("WPOSTS.INI Mill NCCODE.DAT"), 2);
  EXPECT_EQ(Get("err.txt"), "ncpost-run: stopped at record 2: field Z: \"\\x01\\x00\\xFF\\x5C" +
                                std::string(36, 'A') + "...\" is not a number\n");

  EXPECT_EQ(Run("WPOSTS.INI Mill sub/dir/missing.dat"), 1);
  EXPECT_EQ(Get("err.txt"), "ncpost-run: Can't open sub/dir/missing.dat\n");
}

TEST_F(NcpostRun, UnknownMachinePostsWithDefaultsAndWarns) {
  Put("NCCODE.DAT", "0 1 2 3 0\r\n");
  EXPECT_EQ(Run("WPOSTS.INI Lathe NCCODE.DAT"), 0);
  EXPECT_EQ(Get("out.txt"), "N10G90\r\nN20G00X1.0Y2.0Z3.0\r\n");
  EXPECT_NE(Get("err.txt").find("\"Lathe\" is not in the library"), std::string::npos);
}

// A library that holds a name in double quotes: the listed name posts with
// the machine's own settings (incremental, I/J arcs), without a warning.
TEST_F(NcpostRun, QuotedMachineNamePostsItsOwnSettings) {
  Put("WPOSTS.INI",
      "[Machine Names]\r\nMachine1=\"FADAL\"\r\n[\"FADAL\"]\r\nABSINC= 2\r\nARCTYPE= 1\r\nSEQOUT= 0\r\n");
  Put("NCCODE.DAT", "0 1 0 0 0\r\n3 0 1 0 4 0 0\r\n");
  EXPECT_EQ(Run("WPOSTS.INI FADAL NCCODE.DAT"), 0);
  const std::string out = Get("out.txt");
  EXPECT_EQ(out.rfind("G91\r\n", 0), 0u) << out;
  EXPECT_NE(out.find("I-1.0J0.0"), std::string::npos) << out;
  EXPECT_EQ(Get("err.txt"), "");
}

TEST_F(NcpostRun, UsageAndFileErrors) {
  Put("NCCODE.DAT", "0 1 2 3 0\r\n");
  EXPECT_EQ(Run("WPOSTS.INI Mill"), 1);
  EXPECT_NE(Get("err.txt").find("usage:"), std::string::npos);
  EXPECT_EQ(Run("MISSING.INI Mill NCCODE.DAT"), 1);
  EXPECT_EQ(Get("err.txt"), "ncpost-run: cannot read the machine library MISSING.INI\n");
  EXPECT_EQ(Run("WPOSTS.INI Mill NOPE.DAT"), 1);
  EXPECT_EQ(Get("err.txt"), "ncpost-run: Can't open NOPE.DAT\n");
  EXPECT_EQ(Get("out.txt"), "");
  EXPECT_EQ(Run("--tolerance x WPOSTS.INI Mill NCCODE.DAT"), 1);
}

// The text goes out as it is made: an output that cannot take it is an
// error of its own, not a complete post.
TEST_F(NcpostRun, AnOutputThatCannotBeWrittenIsAnError) {
  std::string path;
  for (int i = 0; i < 20000; ++i) path += "1 " + std::to_string(i % 100) + " 0 0 5\r\n";
  Put("NCCODE.DAT", path);
  EXPECT_EQ(Run("WPOSTS.INI Mill NCCODE.DAT", "/dev/full"), 1);
  EXPECT_EQ(Get("err.txt"), "ncpost-run: cannot write the output\n");
}

// A tool path of 1,000,000 records (35 MB) posts in a few megabytes: the file
// is read in windows and the text leaves through a buffer of fixed size.
TEST_F(NcpostRun, ALongToolPathPostsInBoundedMemory) {
  {
    std::ofstream out(dir_ / "NCCODE.DAT", std::ios::binary);
    std::string block;
    for (int i = 0; i < 1000000; ++i) {
      block += " 1  " + std::to_string(i % 1000) + ".1234 " + std::to_string(i % 777) +
               ".5678 -0.25 12.0\r\n";
      if (block.size() > (1 << 20)) {
        out << block;
        block.clear();
      }
    }
    out << block << "-999.0\r\n";
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir_.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execl(NCPOST_RUN, NCPOST_RUN, "WPOSTS.INI", "Mill", "NCCODE.DAT", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LT(usage.ru_maxrss, 16 * 1024) << "peak resident kB";
}

}  // namespace
