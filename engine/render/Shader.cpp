#include "engine/render/Shader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  // Binary mode passes carriage returns through unchanged; Trim and Words drop them later where
  // lines are inspected.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open the shader file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Being noreturn lets ParseFloat end in a call to this without returning a value.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& problem) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + problem);
}

// A line of nothing but blanks gives an empty string.
std::string Trim(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t\r");
  return std::string(s.substr(begin, end - begin + 1));
}

// Replaces every #include "X" line with the text of folder/X (recursively).
std::string ResolveIncludes(const std::string& source, const std::string& file, const std::filesystem::path& folder,
                            int depth) {
  // The stage itself is depth 0, so eight nested includes pass and the ninth throws. This is also
  // what stops a file that includes itself.
  if (depth > 8) Fail(file, 1, "includes nest deeper than 8 levels");
  std::istringstream in(source);
  std::string out, line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string trimmed = Trim(line);
    if (trimmed.rfind("#include", 0) == 0) {
      const auto open = trimmed.find('"');
      const auto close = trimmed.rfind('"');
      // A single quote makes open and close equal, and a missing one gives npos; both are refused.
      // For #include "Fog.glsl" open is 9 and close 18, so the name is the 8 characters from
      // position 10.
      if (open == std::string::npos || close <= open) Fail(file, number, "#include needs a \"file name\"");
      const std::string name = trimmed.substr(open + 1, close - open - 1);
      if (folder.empty()) Fail(file, number, "#include \"" + name + "\" has no folder to look in");
      if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        Fail(file, number, "#include \"" + name + "\" must name a file of the same folder");
      }
      const std::filesystem::path included = folder / name;
      // The included file restarts the line count under its own name, so an include error points
      // into that file. Nothing remembers earlier includes: a file named twice is pasted twice.
      out += ResolveIncludes(ReadFile(included), included.filename().string(), folder, depth + 1);
      continue;
    }
    if (trimmed.rfind("#version", 0) == 0) Fail(file, number, "shaders carry no #version line; the device adds it");
    out += line;
    // Ends even a final line that had no newline, so text following an include starts on its own
    // line.
    out += '\n';
  }
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

float ParseFloat(const std::string& text, const std::string& file, int line) {
  try {
    // stof stops at the first character it cannot use: for "1.0f" it reads 3 of 4, and the
    // mismatch is thrown into the handler below. Its own out_of_range for something like "1e99" is
    // a logic_error too, so it gets the same message.
    std::size_t used = 0;
    const float v = std::stof(text, &used);
    if (used != text.size()) throw std::invalid_argument(text);
    return v;
  } catch (const std::logic_error&) {
    Fail(file, line, "\"" + text + "\" is not a number");
  }
}

}  // namespace

// Copies ordinary lines to the output and blanks the declarations, adding what they declare to the
// members. It runs once per stage on the same object, so repeated declarations must be tolerated.
// The source is replaced only after the last line has parsed.
void Shader::ParsePragmas(std::string& source, const std::string& file) {
  std::istringstream in(source);
  std::string out, line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> w = Words(line);
    if (w.size() < 2 || w[0] != "#pragma" || w[1] != "orvane") {
      out += line;
      out += '\n';
      continue;
    }
    out += '\n';  // keeps the line numbers of the compiler's messages
    if (w.size() < 3) Fail(file, number, "#pragma orvane needs a directive");
    const std::string& what = w[2];
    if (what == "property") {
      if (w.size() < 5) Fail(file, number, "a property needs a name and a type");
      ShaderPropertyInfo p;
      p.name = w[3];
      p.id = ShaderProperty::ToId(p.name);
      const std::string& type = w[4];
      const std::size_t values = w.size() - 5;
      if (type == "float") {
        p.type = ShaderPropertyType::Float;
        if (values > 1) Fail(file, number, "a float property has one default value");
        if (values == 1) p.defaultValue.x = ParseFloat(w[5], file, number);
      } else if (type == "color" || type == "vector") {
        p.type = type == "color" ? ShaderPropertyType::Color : ShaderPropertyType::Vector;
        // All four or none: without values a color becomes opaque white, while a vector keeps the
        // default of Vector4.
        if (values != 0 && values != 4) Fail(file, number, "a " + type + " property has four default values");
        if (values == 4) {
          p.defaultValue = {ParseFloat(w[5], file, number), ParseFloat(w[6], file, number),
                            ParseFloat(w[7], file, number), ParseFloat(w[8], file, number)};
        } else if (p.type == ShaderPropertyType::Color) {
          p.defaultValue = {1, 1, 1, 1};
        }
      } else if (type == "texture") {
        p.type = ShaderPropertyType::Texture;
        const std::string def = values == 1 ? w[5] : "white";
        if (values > 1) Fail(file, number, "a texture property has one default: white, black, grey or bump");
        if (def == "white") p.defaultTexture = DefaultTexture::White;
        else if (def == "black") p.defaultTexture = DefaultTexture::Black;
        else if (def == "grey") p.defaultTexture = DefaultTexture::Grey;
        else if (def == "bump") p.defaultTexture = DefaultTexture::Bump;
        else Fail(file, number, "unknown default texture \"" + def + "\" (white, black, grey or bump)");
      } else {
        Fail(file, number, "unknown property type \"" + type + "\" (float, color, vector or texture)");
      }
      // Both stages may declare the same property, directly or through a shared include, as long
      // as type and defaults agree. The instance slot is not compared, because the earlier entry
      // may already have been given one.
      const int existing = FindProperty(p.id);
      if (existing >= 0) {
        const ShaderPropertyInfo& e = properties_[static_cast<std::size_t>(existing)];
        if (e.type != p.type || !(e.defaultValue == p.defaultValue) || e.defaultTexture != p.defaultTexture) {
          Fail(file, number, "property " + p.name + " is declared twice, differently");
        }
      } else {
        properties_.push_back(std::move(p));
      }
    } else if (what == "keywords") {
      for (std::size_t i = 3; i < w.size(); ++i) {
        const ShaderPropertyId id = ShaderProperty::ToId(w[i]);
        // A repeat keeps its first position, since that position is the keyword's bit in the
        // variant mask. The limit matches the 32 bits of that mask.
        if (std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end()) continue;
        if (keywords_.size() >= static_cast<std::size_t>(kMaxKeywords)) {
          Fail(file, number, "more than " + std::to_string(kMaxKeywords) + " keywords");
        }
        keywords_.push_back(id);
      }
    } else if (what == "instanced") {
      for (std::size_t i = 3; i < w.size(); ++i) {
        const int index = FindProperty(ShaderProperty::ToId(w[i]));
        if (index < 0) Fail(file, number, "instanced property " + w[i] + " is not declared before");
        ShaderPropertyInfo& p = properties_[static_cast<std::size_t>(index)];
        if (p.type == ShaderPropertyType::Texture) Fail(file, number, "a texture cannot be instanced: " + w[i]);
        // Naming a property again keeps its slot. After "instanced _BaseColor _FillColor" the
        // slots are 0 and 1, and a later line repeating _FillColor changes nothing.
        if (p.instanceSlot >= 0) continue;
        if (instanced_.size() >= static_cast<std::size_t>(kMaxInstancedProperties)) {
          Fail(file, number, "more than " + std::to_string(kMaxInstancedProperties) + " instanced properties");
        }
        // Keeps the two lists in step: properties_[instanced_[k]].instanceSlot is k. Indices are
        // stored because properties_ may still grow and move its elements.
        p.instanceSlot = static_cast<int>(instanced_.size());
        instanced_.push_back(index);
      }
    } else if (what == "queue") {
      if (w.size() != 4) Fail(file, number, "queue takes one number");
      // A fraction is cut off, and the last queue line read wins, so the fragment stage overrides
      // the vertex stage.
      queue_ = static_cast<int>(ParseFloat(w[3], file, number));
    } else if (what == "blend") {
      if (w.size() != 4) Fail(file, number, "blend takes one of opaque, transparent, additive");
      if (w[3] == "opaque") blend_ = BlendMode::Opaque;
      else if (w[3] == "transparent") blend_ = BlendMode::Transparent;
      else if (w[3] == "additive") blend_ = BlendMode::Additive;
      else Fail(file, number, "unknown blend \"" + w[3] + "\" (opaque, transparent, additive)");
    } else {
      Fail(file, number, "unknown directive \"" + what + "\" (property, keywords, instanced, queue, blend)");
    }
  }
  source = std::move(out);
}

std::unique_ptr<Shader> Shader::FromSource(std::string name, std::string vertexSource, std::string fragmentSource,
                                           const std::filesystem::path& folder) {
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<Shader> s(new Shader());
  s->name_ = std::move(name);
  s->vertex_ = ResolveIncludes(vertexSource, s->name_ + ".vert", folder, 0);
  s->fragment_ = ResolveIncludes(fragmentSource, s->name_ + ".frag", folder, 0);
  s->ParsePragmas(s->vertex_, s->name_ + ".vert");
  s->ParsePragmas(s->fragment_, s->name_ + ".frag");
  // Waits until both stages are parsed, because either may set the blend. A negative queue means
  // none was chosen: "blend additive" alone gives kTransparent, while an explicit queue of 0 or
  // more is kept.
  if (s->queue_ < 0) s->queue_ = s->blend_ == BlendMode::Opaque ? RenderQueue::kGeometry : RenderQueue::kTransparent;
  return s;
}

std::unique_ptr<Shader> Shader::Load(const std::filesystem::path& folder, std::string_view name) {
  const std::string n(name);
  // Both files must exist; ReadFile throws for a missing one. The same folder then serves their
  // includes.
  return FromSource(n, ReadFile(folder / (n + ".vert")), ReadFile(folder / (n + ".frag")), folder);
}

int Shader::FindProperty(ShaderPropertyId id) const {
  for (std::size_t i = 0; i < properties_.size(); ++i)
    if (properties_[i].id == id) return static_cast<int>(i);
  return -1;
}

// With keywords USE_FOG FOG_LINEAR, the second gives 1u << 1, which is 2. An undeclared keyword
// gives 0, so callers can OR the result in without checking.
std::uint32_t Shader::KeywordBit(ShaderPropertyId keyword) const {
  for (std::size_t i = 0; i < keywords_.size(); ++i)
    if (keywords_[i] == keyword) return 1u << i;
  return 0;
}

ShaderLibrary::ShaderLibrary(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("The shader folder " + folder.string() + " does not exist");
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The .vert file decides that a shader exists; a .frag without one is ignored.
    if (entry.is_regular_file() && entry.path().extension() == ".vert") names.push_back(entry.path().stem().string());
  }
  // Directory iteration has no specified order. Sorting fixes the order of shaders() and which bad
  // shader is reported first.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) Add(Shader::Load(folder, n));
}

// Takes ownership; the pointer must not be null. The returned reference survives later additions,
// because the vector moves only the owning pointers and not the shaders.
const Shader& ShaderLibrary::Add(std::unique_ptr<Shader> shader) {
  if (Find(shader->name()) != nullptr) {
    // Materials point at shaders, so one is never swapped for another under them.
    throw std::invalid_argument("Shader " + shader->name() + " is already in the library");
  }
  shaders_.push_back(std::move(shader));
  return *shaders_.back();
}

const Shader* ShaderLibrary::Find(std::string_view name) const {
  for (const auto& s : shaders_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// For callers that cannot go on without the shader; Find is the one to use when absence is
// acceptable.
const Shader& ShaderLibrary::Get(std::string_view name) const {
  const Shader* s = Find(name);
  if (s == nullptr) throw std::out_of_range("Shader " + std::string(name) + " does not exist");
  return *s;
}

}  // namespace engine
