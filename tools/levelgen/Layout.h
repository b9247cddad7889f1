#pragma once
// levels::Layout — one level's layout as written by hand in a .layout file, and its parser.
//
// A layout is a list of lines, each a keyword, its numbers and optional key=value settings;
// `#` starts a comment. The track comes first, piece after piece, each starting where the
// last one ended; everything else is placed along that track by its distance from the track's
// start (metres) and its lateral offset `x` from the centre line (metres, + to the right):
//
//   title Learn to steer            # shown in the level tool's report
//   colours 2                       # colour types in play: 0 .. N-1 (the runner starts as 0)
//   straight 40                     # a straight piece, 40 m
//   curve 60 25                     # a bend of 60 degrees (+ right, - left) with a 25 m radius
//   slope 24 3                      # 24 m forward, rising 3 m (negative: down), level at both ends
//   row 10 0 x=-1.5 n=6 gap=1.6     # colour items of type 0 in a line along the road
//   across 30 1 n=4                 # a line of items across the road (evenly over the lanes)
//   zigzag 40 0 n=10 gap=1.5 amp=2  # items weaving from side to side
//   gate 50 1                       # a colour gate repainting the runner to type 1
//   block 60 x=-2 w=2               # a static obstacle, w metres wide
//   spinner 70 len=6 time=1.5       # a bar spinning about the vertical axis (seconds per half turn)
//   shifter 80 x=-2 w=2 range=4 time=1   # a block sliding sideways by `range` metres and back
//   spring 90 x=0 impulse=10        # a springboard
//   lose 100 x=2 w=3 len=4          # a lose zone on the road (hazard; touching it loses)
//
// Every problem is a LayoutError "file:line: problem".

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

class LayoutError : public std::runtime_error {
 public:
  LayoutError(const std::string& file, int line, const std::string& problem)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem), file_(file), line_(line) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

enum class PieceKind { Straight, Curve, Slope };

struct Piece {
  PieceKind kind = PieceKind::Straight;
  float length = 0;  ///< straight, slope: metres forward
  float angle = 0;   ///< curve: degrees, + right
  float radius = 0;  ///< curve: metres
  float rise = 0;    ///< slope: metres up
  int line = 0;
};

enum class FeatureKind { Row, Across, Zigzag, Gate, Block, Spinner, Shifter, Spring, Lose };

/// Something placed along the track. Unused settings keep their defaults.
struct Feature {
  FeatureKind kind = FeatureKind::Row;
  float at = 0;        ///< distance along the level's track, metres
  int colour = -1;     ///< row, across, zigzag, gate
  float x = 0;         ///< lateral offset of its centre
  int count = 1;       ///< n: items in a pattern
  float gap = 1.6f;    ///< gap: metres between items along the road
  float amplitude = 2; ///< amp: zigzag half-width
  float width = 2;     ///< w: block, shifter, lose
  float length = 6;    ///< len: spinner bar, lose zone along the road
  float range = 4;     ///< shifter travel
  float time = 1;      ///< spinner: seconds per half turn; shifter: seconds per leg
  float delay = 0;     ///< start delay of a moving obstacle
  float impulse = 10;  ///< springboard jump velocity
  int line = 0;
};

struct Layout {
  std::string file;    ///< as given to the parser, for messages
  std::string name;    ///< the file's stem: the level template's name
  std::string title;
  int colours = 1;
  std::vector<Piece> pieces;
  std::vector<Feature> features;
};

/// Parses a layout; `file` names it in messages and `name` is the level's template name.
Layout ParseLayout(std::string_view text, const std::string& file, const std::string& name);
/// Reads and parses the file at `path` (its stem is the name).
Layout LoadLayout(const std::string& path);
/// Every *.layout file of `folder`, sorted by name.
std::vector<std::string> ListLayouts(const std::string& folder);

const char* FeatureKeyword(FeatureKind kind);

}  // namespace levels
