#pragma once
// The post-processing run: the records of a tool-path file become G-code for
// a mill (MTYPE 1), a lathe (2) or a Bendix mill (5), DXF entities (3) or a
// numbered listing (4 and any other type), for one machine of the library.
//
// G-code blocks. The first line is "G90" (absolute) or "G91" (incremental),
// behind "N<start>" when sequence numbers are on, with "$" on a Bendix mill.
// Each record then gives at most one block, its words in the order
//   mill:   N, motion word, X, Y, Z, I J or R, R (drill), Q (drill), F
//   lathe:  N, motion word, X, Z, I K or R, R (drill), Q (drill), F
//   Bendix: N, motion word (always), X, Y, Z, I J or R, D0/D1, R, Q, F, "$"
// A coordinate word is written when the coordinate differs by 0.00005 or
// more from the one last written for that axis (X and Y on a mill, X on a
// lathe, also when redundant positions are on); nothing has been written at
// the start, so the first move carries every word. The motion word is
// written when the code differs from the code of the last block (every
// block on a Bendix mill); a block without words is not written and leaves
// that code in force. The lathe writes the record's Y as X (times the X
// factor of LXFORMAT: 2, 1, -1, -2) and the record's X as Z.
//
// Rules that keep every block right:
// - F is written on a non-rapid block when the feed differs from the last F
//   written; a feed that could not be written yet (a block without words, a
//   rapid) goes into the next block that can carry it.
// - Incremental words are computed from the last written position as the
//   control holds it (rounded to the output's decimals), so rounding never
//   adds up and moves too small to write accumulate until they are written.
// - Code 80 writes its own "G80" block on every G-code machine.
// - Drill cycles (codes 81 to 89). A series of cycle blocks starts after a
//   block of any other code or G80. Its first block, and a block whose cycle
//   code differs from the block before it, carry Z, R (and Q for 83)
//   whatever their values; later blocks carry them when they change.
//   Absolute: Z is the hole bottom, R the R plane; afterwards Z is unknown
//   (the control retracts to a level of its own), so the next block that
//   moves writes Z. Incremental (mill, Bendix mill): the first block carries
//   "G99" in front of its motion word, R is the R plane minus the Z where the
//   series started, Z the hole bottom minus the R plane; afterwards the tool
//   stands at the R plane. Q is the peck depth as read in both modes. X and
//   Y (lathe: X) follow the rules of any move; a G80 record moves nothing.
//   On a mill a hole whose bottom is not below its R plane, or a code 83 with
//   a peck depth of 0 or less (as written), stops the post; so does any
//   drill cycle of a lathe in incremental mode.
// - Arcs: I J / I K in one of four conventions (ARCTYPE 1 to 4), a signed R
//   (5; a full circle, an arc whose end meets its start within 0.00005 on
//   each axis, falls back to type 1), or chords (6; see below).
//   On a lathe I takes the sign of the X factor (types 1 to 3 and the
//   fallback) or the whole factor (type 4: the absolute X centre is written
//   like the X words). A negative X factor writes the mirror image of the
//   path, which turns the other way: code 2 writes CCWCODE, code 3 CWCODE.
// - ARCTYPE 6: the arc is cut into chords within the arc tolerance; one point
//   block per chord end, the last one the arc's end point as read. The first
//   point block carries the linear code when another code is in force, and F
//   when the feed changed; a Bendix mill writes the linear code on every
//   point block. Incremental mode writes increments; a change of Z on a mill
//   is spread over the points. Afterwards the linear code is in force. An arc
//   too small to split is one straight (code 1) move to its end.
//
// A post that cannot go on (a field that is not a number, a file that ends
// inside a record or right after a skipped record, a code that is no motion
// of a G-code machine, a value beyond the output's range, a sequence number
// beyond 32 bits) stops and says where and why; its text so far is
// returned, and a DXF still gets its trailer. Unusable machine settings and
// an arc tolerance that CheckArcTolerance refuses stop it before anything is
// written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ncpost/core/machine_library.h"

namespace qbx::ncpost {

// Why a machine cannot be posted for, naming the key and value, e.g.
// "DIGR= 0 cannot be used: the Decimal format needs at least 1 digit right
// of the point"; nothing when it can. Only the G-code types use the number
// format, the digit counts and the arc type.
std::optional<std::string> UnusableSetting(const MachineSettings& settings);

struct PostResult {
  bool complete = true;
  // The record where the post stopped (1 for the first record of the file;
  // 0 when it stopped before reading one).
  long record = 0;
  std::string reason;  // why it stopped; empty when complete
  long records = 0;    // records read (the end line not counted)
  // "complete" or "stopped at record 12: record 12, field Y: ..."
  std::string Describe() const;
};

// Takes the posted text piece by piece, in order, as the post writes it: a
// piece may end anywhere, inside a line too. A sink that cannot take a
// piece answers false; the post then stops ("the posted text cannot be
// written") and sends nothing more.
class PostSink {
 public:
  virtual ~PostSink() = default;
  virtual bool Write(std::string_view piece) = 0;
  // The size of the pieces: the post holds at most this much text (and one
  // block) before it hands it on; every piece but the last has this size.
  virtual std::size_t PieceBytes() const { return kDefaultPieceBytes; }
  static constexpr std::size_t kDefaultPieceBytes = std::size_t{1} << 16;
};

// A sink that keeps the whole text.
class TextSink : public PostSink {
 public:
  bool Write(std::string_view piece) override {
    text.append(piece);
    return true;
  }
  std::string text;
};

struct PostOutput {
  std::string text;  // lines ended by CR LF
  PostResult result;
};

// Told how far a post has come: the records read so far. A window lets its
// events through here, so it stays responsive during a long post.
using PostProgress = std::function<void(long records)>;
// The progress is told after every kProgressRecords records.
inline constexpr long kProgressRecords = 1024;
// The same with the bytes of the tool path read so far.
struct PostPosition {
  long records = 0;
  std::uint64_t bytes = 0;
};
using PostPositionProgress = std::function<void(const PostPosition& position)>;

// Posts the tool path text for the machine into sink, writing as it reads,
// so that the post holds no more than one piece of its text at a time. A
// post that stops has sent its text up to there (a DXF with its trailer).
// arcTolerance is the chord deviation allowed when arcs are cut into
// straight moves (ARCTYPE 6, and arcs of a DXF in lathe orientation).
// The records already follow the tool centre, so no tool diameter enters.
// progress, when given, is called after every kProgressRecords records; it
// does not change the output.
PostResult RunPost(const MachineSettings& settings, std::string_view toolpath, PostSink& sink,
                   float arcTolerance = 0.001f, const PostPositionProgress& progress = {});

// The same for the file at path, read in windows of bounded size (a file of
// any length posts in bounded memory); when it cannot be opened the result
// says "Can't open " and the file name, and nothing is sent.
PostResult RunPostFile(const MachineSettings& settings, const std::filesystem::path& path,
                       PostSink& sink, float arcTolerance = 0.001f,
                       const PostPositionProgress& progress = {});

// Both with the whole text returned, for callers that want it at once.
PostOutput RunPost(const MachineSettings& settings, std::string_view toolpath,
                   float arcTolerance = 0.001f, const PostProgress& progress = {});
PostOutput RunPostFile(const MachineSettings& settings, const std::filesystem::path& path,
                       float arcTolerance = 0.001f, const PostProgress& progress = {});

}  // namespace qbx::ncpost
