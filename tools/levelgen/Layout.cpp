/*
 * Reads the text of a layout file into a Layout, stopping at the first problem with a LayoutError.
 * ParseLayout strips comments, wraps each remaining line in a Line and looks its first word up in
 * the table from Keywords. Line.Split then checks the line's shape against that table entry, and
 * only afterwards do ParsePiece and ParseFeature read values by position or key and check their
 * ranges. LoadLayout feeds a file into the same path, and ListLayouts finds the files.
 */
#include "tools/levelgen/Layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace levels {
namespace {

// A negative count of numbers marks a keyword that takes free text; such a line skips Split
// altogether.
struct Keyword {
  const char* name;
  int numbers;                    // positional numbers after the keyword
  std::vector<const char*> keys;  // settings it accepts
};

// One parsed line: its words split into positional numbers and key=value settings.
class Line {
 public:
  // Keeps a reference to the file name, not a copy, so the string must outlive the Line. The word
  // list must not be empty, since keyword() reads its front.
  Line(const std::string& file, int number, std::vector<std::string> words)
      : file_(file), number_(number), words_(std::move(words)) {}

  const std::string& keyword() const { return words_.front(); }
  int number() const { return number_; }

  [[noreturn]] void Fail(const std::string& problem) const { throw LayoutError(file_, number_, problem); }

  // Splits the words after the keyword; checks the count of numbers and the known keys.
  void Split(const Keyword& keyword) {
    for (std::size_t i = 1; i < words_.size(); ++i) {
      const std::string& word = words_[i];
      // Only the first '=' divides the word. "x=" or "w=1=2" gets past this point, but Parse
      // rejects the value when it is read. With spaces, as in "x = 2", the lone "=" has an empty
      // key and fails as an unknown setting.
      const auto equals = word.find('=');
      if (equals == std::string::npos) {
        positional_.push_back(word);
        continue;
      }
      const std::string key = word.substr(0, equals);
      if (std::none_of(keyword.keys.begin(), keyword.keys.end(), [&](const char* k) { return key == k; })) {
        std::string known;
        for (const char* k : keyword.keys) known += std::string(known.empty() ? "" : ", ") + k;
        Fail("\"" + std::string(keyword.name) + "\" has no setting \"" + key + "\" (known: " +
             (known.empty() ? "none" : known) + ")");
      }
      if (settings_.count(key) != 0) Fail("setting \"" + key + "\" given twice");
      settings_[key] = word.substr(equals + 1);
    }
    // This exact count is what lets Number and Integer index positional_ without a bounds check,
    // so Split has to run before them.
    if (static_cast<int>(positional_.size()) != keyword.numbers) {
      Fail("\"" + std::string(keyword.name) + "\" takes " + std::to_string(keyword.numbers) + " number" +
           (keyword.numbers == 1 ? "" : "s") + ", got " + std::to_string(positional_.size()));
    }
  }

  float Number(std::size_t index, const char* what) const { return Parse(positional_[index], what); }
  int Integer(std::size_t index, const char* what) const { return ToInteger(Number(index, what), what); }
  // The key doubles as the label in the error message. A missing setting gives the fallback, which
  // is not parsed.
  float Setting(const char* key, float fallback) const {
    const auto it = settings_.find(key);
    return it == settings_.end() ? fallback : Parse(it->second, key);
  }
  int IntegerSetting(const char* key, int fallback) const {
    const auto it = settings_.find(key);
    return it == settings_.end() ? fallback : ToInteger(Parse(it->second, key), key);
  }
  // Joins with single spaces, so runs of blanks in a title collapse.
  std::string Rest() const {
    std::string text;
    for (std::size_t i = 1; i < words_.size(); ++i) text += (i > 1 ? " " : "") + words_[i];
    return text;
  }

 private:
  float Parse(const std::string& text, const char* what) const {
    float value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars does not accept a leading plus, which layouts use for right-hand offsets and
    // bends.
    if (!text.empty() && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // Requiring the parse to reach the last character rejects "40m", and isfinite rejects "inf"
    // and "nan", which from_chars reads as valid. The range checks can then rely on ordinary
    // numbers.
    if (error != std::errc() || end != last || !std::isfinite(value)) {
      Fail(std::string(what) + ": expected a number, got \"" + text + "\"");
    }
    return value;
  }
  int ToInteger(float value, const char* what) const {
    // "2.0" passes as 2 and "2.5" fails. The limit of a million keeps the cast within int, where
    // an out-of-range float would be undefined behaviour.
    if (value != std::floor(value) || std::fabs(value) > 1e6f) {
      Fail(std::string(what) + ": expected a whole number, got " + std::to_string(value));
    }
    return static_cast<int>(value);
  }

  const std::string& file_;
  int number_;
  std::vector<std::string> words_;
  std::vector<std::string> positional_;
  std::map<std::string, std::string> settings_;
};

// Adding a feature keyword here also needs an entry in the kinds map of ParseLayout, whose at()
// would otherwise throw std::out_of_range instead of a LayoutError. The number count and keys must
// agree with what ParsePiece or ParseFeature reads.
const std::vector<Keyword>& Keywords() {
  static const std::vector<Keyword> keywords = {
      {"title", -1, {}},
      {"colours", 1, {}},
      {"straight", 1, {}},
      {"curve", 2, {}},
      {"slope", 2, {}},
      {"row", 2, {"x", "n", "gap"}},
      {"across", 2, {"n"}},
      {"zigzag", 2, {"x", "n", "gap", "amp"}},
      {"gate", 2, {}},
      {"block", 1, {"x", "w"}},
      {"spinner", 1, {"x", "len", "time", "delay"}},
      {"shifter", 1, {"x", "w", "range", "time", "delay"}},
      {"spring", 1, {"x", "impulse"}},
      {"lose", 1, {"x", "w", "len"}},
  };
  return keywords;
}

void Check(const Line& line, bool ok, const std::string& problem) {
  if (!ok) line.Fail(problem);
}

// Any keyword other than straight and curve is taken as a slope, so the caller must pass only the
// three piece keywords.
Piece ParsePiece(const Line& line) {
  Piece piece;
  piece.line = line.number();
  const std::string& k = line.keyword();
  if (k == "straight") {
    piece.kind = PieceKind::Straight;
    piece.length = line.Number(0, "length");
    Check(line, piece.length >= 2 && piece.length <= 400, "straight: length must be 2 to 400 m");
  } else if (k == "curve") {
    piece.kind = PieceKind::Curve;
    piece.angle = line.Number(0, "angle");
    piece.radius = line.Number(1, "radius");
    Check(line, piece.angle != 0 && std::fabs(piece.angle) <= 180, "curve: angle must be -180 to 180 degrees, not 0");
    Check(line, piece.radius >= 10 && piece.radius <= 300, "curve: radius must be 10 to 300 m (the road is 8 m wide)");
  } else {
    piece.kind = PieceKind::Slope;
    piece.length = line.Number(0, "length");
    piece.rise = line.Number(1, "rise");
    Check(line, piece.length >= 8 && piece.length <= 200, "slope: length must be 8 to 200 m");
    // The limit applies to climbs and drops alike: 24 m of slope may rise or fall 4.8 m at most.
    Check(line, std::fabs(piece.rise) <= piece.length / 5, "slope: rise must be at most a fifth of its length");
  }
  return piece;
}

// Every setting is read and checked whatever the kind. That works because Split has already
// refused keys the keyword does not list, and each fallback lies inside its own range; a new
// default has to do so too.
Feature ParseFeature(const Line& line, FeatureKind kind, int colours) {
  Feature f;
  f.kind = kind;
  f.line = line.number();
  f.at = line.Number(0, "distance");
  Check(line, f.at >= 0, "distance must not be negative");
  const bool coloured = kind == FeatureKind::Row || kind == FeatureKind::Across || kind == FeatureKind::Zigzag ||
                        kind == FeatureKind::Gate;
  // Only these kinds have a second number; reading index 1 for the others would run past the end
  // of the positional words.
  if (coloured) {
    f.colour = line.Integer(1, "colour");
    Check(line, f.colour >= 0 && f.colour < colours,
          "colour " + std::to_string(f.colour) + " is not in play (colours 0 to " + std::to_string(colours - 1) +
              "; declare \"colours\" first)");
  }
  f.x = line.Setting("x", 0);
  f.count = line.IntegerSetting("n", kind == FeatureKind::Across ? 3 : 1);
  f.gap = line.Setting("gap", 1.6f);
  f.amplitude = line.Setting("amp", 2);
  f.width = line.Setting("w", kind == FeatureKind::Lose ? 3.0f : 2.0f);
  f.length = line.Setting("len", kind == FeatureKind::Lose ? 4.0f : 6.0f);
  f.range = line.Setting("range", 4);
  f.time = line.Setting("time", kind == FeatureKind::Spinner ? 1.5f : 1.0f);
  f.delay = line.Setting("delay", 0);
  f.impulse = line.Setting("impulse", 10);
  Check(line, f.count >= 1 && f.count <= 60, "n must be 1 to 60");
  Check(line, f.gap >= 0.8f && f.gap <= 20, "gap must be 0.8 to 20 m");
  Check(line, f.amplitude >= 0 && f.amplitude <= 3, "amp must be 0 to 3 m (the steering range)");
  Check(line, f.width > 0 && f.width <= 8, "w must be above 0 and at most 8 m");
  Check(line, f.length > 0 && f.length <= 8, "len must be above 0 and at most 8 m");
  Check(line, f.range > 0 && f.range <= 7, "range must be above 0 and at most 7 m");
  Check(line, f.time >= 0.2f && f.time <= 10, "time must be 0.2 to 10 s");
  Check(line, f.delay >= 0 && f.delay <= 10, "delay must be 0 to 10 s");
  Check(line, f.impulse >= 4 && f.impulse <= 20, "impulse must be 4 to 20");
  return f;
}

}  // namespace

const char* FeatureKeyword(FeatureKind kind) {
  switch (kind) {
    case FeatureKind::Row: return "row";
    case FeatureKind::Across: return "across";
    case FeatureKind::Zigzag: return "zigzag";
    case FeatureKind::Gate: return "gate";
    case FeatureKind::Block: return "block";
    case FeatureKind::Spinner: return "spinner";
    case FeatureKind::Shifter: return "shifter";
    case FeatureKind::Spring: return "spring";
    case FeatureKind::Lose: return "lose";
  }
  // Reached only for a value outside the enum, as each enumerator returns above.
  return "?";
}

Layout ParseLayout(std::string_view text, const std::string& file, const std::string& name) {
  Layout layout;
  layout.file = file;
  layout.name = name;
  bool coloursSeen = false;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Cuts at the first '#' anywhere, so a title cannot contain one.
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> list;
    for (std::string w; words >> w;) list.push_back(w);
    // Blank and comment-only lines are skipped after being counted, which keeps reported line
    // numbers true to the file.
    if (list.empty()) continue;
    Line line(file, number, std::move(list));
    const auto& keywords = Keywords();
    const auto keyword = std::find_if(keywords.begin(), keywords.end(),
                                      [&](const Keyword& k) { return line.keyword() == k.name; });
    if (keyword == keywords.end()) {
      std::string known;
      for (const Keyword& k : keywords) known += std::string(known.empty() ? "" : ", ") + k.name;
      line.Fail("unknown keyword \"" + line.keyword() + "\" (known: " + known + ")");
    }
    // Handled before Split, so a title may contain '='. If there are several titles, the last one
    // stays.
    if (keyword->numbers < 0) {  // title: the rest of the line
      layout.title = line.Rest();
      continue;
    }
    line.Split(*keyword);
    const std::string& k = line.keyword();
    if (k == "colours") {
      Check(line, !coloursSeen, "\"colours\" given twice");
      // ParseFeature checks each colour at once against the count known so far, so a later change
      // would leave earlier features unchecked. Without this line the count is 1 and only colour 0
      // is accepted.
      Check(line, layout.features.empty(), "\"colours\" must come before the items and gates");
      layout.colours = line.Integer(0, "colours");
      Check(line, layout.colours >= 1 && layout.colours <= 4, "colours must be 1 to 4");
      coloursSeen = true;
    } else if (k == "straight" || k == "curve" || k == "slope") {
      layout.pieces.push_back(ParsePiece(line));
    } else {
      static const std::map<std::string, FeatureKind> kinds = {
          {"row", FeatureKind::Row},         {"across", FeatureKind::Across},   {"zigzag", FeatureKind::Zigzag},
          {"gate", FeatureKind::Gate},       {"block", FeatureKind::Block},     {"spinner", FeatureKind::Spinner},
          {"shifter", FeatureKind::Shifter}, {"spring", FeatureKind::Spring},   {"lose", FeatureKind::Lose}};
      layout.features.push_back(ParseFeature(line, kinds.at(k), layout.colours));
    }
  }
  if (layout.pieces.empty()) throw LayoutError(file, std::max(number, 1), "the layout has no track pieces (straight, curve, slope)");
  return layout;
}

Layout LoadLayout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LayoutError(path, 0, "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseLayout(text.str(), path, std::filesystem::path(path).stem().string());
}

std::vector<std::string> ListLayouts(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error_code overload, a folder that cannot be opened gives an empty loop, and the
  // failure is reported just after it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".layout") files.push_back(entry.path().string());
  if (error) throw LayoutError(folder, 0, "cannot list the folder: " + error.message());
  // Directory order is unspecified, so sorting makes the result repeatable. It compares text, not
  // numbers: "10.layout" comes before "2.layout".
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace levels
