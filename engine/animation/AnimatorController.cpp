/*
 * Turns a YAML description into a controller whose names are already resolved to indices and clip
 * pointers, so that playing it needs no lookups by name for states or conditions. Parsing runs in
 * dependency order: parameters first, then states, whose blend trees refer to parameters, then the
 * default state and transitions, which refer to both. The small readers at the top check one node
 * each and report a problem on the node that caused it through Fail, after which the code relies
 * on not being resumed.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "engine/resources/YamlDocument.h"

namespace engine {
namespace {

// The whole text must be a number: "1.5x" fails the end check, and so does a leading space, which
// from_chars does not skip. Infinity and NaN parse but are refused by isfinite, so they cannot
// reach thresholds, speeds or durations.
bool ParseFloat(std::string_view text, float& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

float Number(const YamlNode& node) {
  float value = 0.0f;
  if (!node.IsScalar() || !ParseFloat(node.Scalar(), value)) node.Fail("expected a number, got " + node.Describe());
  return value;
}

// Accepts exactly these two spellings; "True" or "yes" is an error.
bool Bool(const YamlNode& node) {
  if (node.IsScalar() && node.Scalar() == "true") return true;
  if (node.IsScalar() && node.Scalar() == "false") return false;
  node.Fail("expected true or false, got " + node.Describe());
}

// Reports on the map, because an absent key has no node of its own to point at.
const YamlNode Required(const YamlNode& map, const char* key) {
  const YamlNode node = map.Find(key);
  if (!node) map.Fail(std::string("missing \"") + key + "\"");
  return node;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Splits the text at the first comparison sign. "SpeedFactor > 0.5" gives the name "SpeedFactor",
// the test Greater and the threshold 0.5. Without a sign, a leading "!" selects IsFalse, and
// otherwise the default IsTrue stands.
AnimatorCondition ParseCondition(const YamlNode& node, const AnimatorController& c) {
  if (!node.IsScalar()) node.Fail("a condition is \"Flag\", \"!Flag\" or \"Value > number\", got " + node.Describe());
  const std::string_view text = Trim(node.Scalar());
  AnimatorCondition out;
  const std::size_t op = text.find_first_of("<>");
  std::string_view name = text;
  if (op != std::string_view::npos) {
    name = Trim(text.substr(0, op));
    out.test = text[op] == '>' ? AnimatorCondition::Test::Greater : AnimatorCondition::Test::Less;
    // This also turns down ">=": in "Value >= 1" the text after the sign is "= 1", which is no
    // number.
    if (!ParseFloat(Trim(text.substr(op + 1)), out.threshold)) node.Fail("expected a number after \"" + std::string(1, text[op]) + "\"");
  } else if (!name.empty() && name.front() == '!') {
    name = Trim(name.substr(1));
    out.test = AnimatorCondition::Test::IsFalse;
  }
  out.parameter = c.ParameterIndex(name);
  if (out.parameter < 0) node.Fail("no parameter named \"" + std::string(name) + "\"");
  const bool isFloat = c.parameters[static_cast<std::size_t>(out.parameter)].type == AnimatorParameter::Type::Float;
  const bool compares = out.test == AnimatorCondition::Test::Greater || out.test == AnimatorCondition::Test::Less;
  // Float parameters need a comparison and bools must not have one. Animator::Holds depends on
  // this, as it reads either the number or the flag according to the test alone.
  if (isFloat != compares)
    node.Fail(isFloat ? "the float parameter \"" + std::string(name) + "\" is compared with > or <"
                      : "the bool parameter \"" + std::string(name) + "\" is tested as \"Name\" or \"!Name\"");
  return out;
}

const AnimationClip* Clip(const YamlNode& node, const ClipLookup& clips) {
  if (!node.IsScalar()) node.Fail("expected a clip's name, got " + node.Describe());
  // An empty lookup function counts as finding nothing, since calling it would throw
  // std::bad_function_call instead of an error that names the clip.
  const AnimationClip* clip = clips ? clips(node.Scalar()) : nullptr;
  if (clip == nullptr) node.Fail("no animation clip named \"" + std::string(node.Scalar()) + "\"");
  return clip;
}

// Works only once the parameters have been read, as it searches those already in the controller.
int FloatParameter(const YamlNode& node, const AnimatorController& c) {
  const int p = c.ParameterIndex(node.Scalar());
  if (p < 0) node.Fail("no parameter named " + node.Describe());
  if (c.parameters[static_cast<std::size_t>(p)].type != AnimatorParameter::Type::Float) node.Fail("a blend tree needs a float parameter");
  return p;
}

}  // namespace

int AnimatorController::ParameterIndex(std::string_view n) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::StateIndex(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

// The order matters: Animator binds this list and sizes its clip weights by it. If one state plays
// A and the next blends A and B, the result is A, B.
std::vector<const AnimationClip*> AnimatorController::Clips() const {
  std::vector<const AnimationClip*> out;
  for (const AnimatorState& s : states) {
    for (const AnimatorMotion& m : s.motions) {
      if (std::find(out.begin(), out.end(), m.clip) == out.end()) out.push_back(m.clip);
    }
  }
  return out;
}

AnimatorController ParseAnimatorController(std::string_view text, const std::string& fileName, std::string name, const ClipLookup& clips) {
  const YamlDocument doc = YamlDocument::Parse(text, fileName);
  const YamlNode root = doc.root();
  root.RequireOnlyKeys({"parameters", "defaultState", "states", "transitions"});
  AnimatorController c;
  c.name = std::move(name);

  if (const YamlNode params = root.Find("parameters")) {
    if (!params.IsMap()) params.Fail("expected a map from names to {float: default} or {bool: default}");
    for (std::size_t i = 0; i < params.size(); ++i) {
      const YamlNode spec = params.ValueAt(i);
      AnimatorParameter p;
      p.name = std::string(params.KeyAt(i).Scalar());
      // The single key gives the type and its value the default, as in {float: 0}.
      if (!spec.IsMap() || spec.size() != 1) spec.Fail("expected {float: default} or {bool: default}, got " + spec.Describe());
      const std::string_view type = spec.KeyAt(0).Scalar();
      if (type == "float") {
        p.type = AnimatorParameter::Type::Float;
        p.defaultFloat = Number(spec.ValueAt(0));
      } else if (type == "bool") {
        p.type = AnimatorParameter::Type::Bool;
        p.defaultBool = Bool(spec.ValueAt(0));
      } else {
        spec.KeyAt(0).Fail("a parameter is a float or a bool, got " + spec.KeyAt(0).Describe());
      }
      c.parameters.push_back(std::move(p));
    }
  }

  const YamlNode states = Required(root, "states");
  // Refusing an empty list is what makes the initial defaultState of 0 a valid index.
  if (!states.IsSequence() || states.size() == 0) states.Fail("expected a list of states");
  for (std::size_t i = 0; i < states.size(); ++i) {
    const YamlNode s = states[i];
    s.RequireOnlyKeys({"name", "clip", "blend", "loop", "speed"});
    AnimatorState state;
    const YamlNode stateName = Required(s, "name");
    state.name = std::string(stateName.Scalar());
    // "any" is reserved because a transition's "from" uses it for every state.
    if (state.name.empty() || state.name == "any") stateName.Fail("a state needs a name other than \"any\"");
    // Checked before the state is added, so it cannot match itself. A second state of the same
    // name could never be reached, as StateIndex returns the first match.
    if (c.StateIndex(state.name) >= 0) stateName.Fail("the state \"" + state.name + "\" is described twice");
    if (const YamlNode l = s.Find("loop")) state.loop = Bool(l);
    if (const YamlNode sp = s.Find("speed")) state.speed = Number(sp);
    const YamlNode clip = s.Find("clip");
    const YamlNode blend = s.Find("blend");
    if ((clip && blend) || (!clip && !blend)) s.Fail("a state has either a \"clip\" or a \"blend\" tree");
    // The threshold is a filler: blendParameter stays -1, so MotionWeights gives this motion full
    // weight without reading it.
    if (clip) state.motions.push_back({Clip(clip, clips), 0.0f});
    if (blend) {
      blend.RequireOnlyKeys({"parameter", "clips"});
      state.blendParameter = FloatParameter(Required(blend, "parameter"), c);
      const YamlNode list = Required(blend, "clips");
      if (!list.IsSequence() || list.size() == 0) list.Fail("expected a list of {clip, threshold}");
      for (std::size_t m = 0; m < list.size(); ++m) {
        list[m].RequireOnlyKeys({"clip", "threshold"});
        state.motions.push_back({Clip(Required(list[m], "clip"), clips), Number(Required(list[m], "threshold"))});
      }
      // MotionWeights takes the first and last motion as the ends of the range and searches
      // neighbouring pairs, so it needs rising thresholds. Equal ones keep their order in the
      // text.
      std::stable_sort(state.motions.begin(), state.motions.end(), [](const AnimatorMotion& a, const AnimatorMotion& b) { return a.threshold < b.threshold; });
    }
    c.states.push_back(std::move(state));
  }
  if (const YamlNode d = root.Find("defaultState")) {
    c.defaultState = c.StateIndex(d.Scalar());
    if (c.defaultState < 0) d.Fail("no state named " + d.Describe());
  }

  if (const YamlNode transitions = root.Find("transitions")) {
    if (!transitions.IsSequence()) transitions.Fail("expected a list of transitions");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const YamlNode t = transitions[i];
      t.RequireOnlyKeys({"from", "to", "when", "exitTime", "duration"});
      AnimatorTransition tr;
      const YamlNode from = Required(t, "from");
      // For "any", from keeps its initial -1, which Animator::Evaluate reads as every state.
      if (from.Scalar() != "any") {
        tr.from = c.StateIndex(from.Scalar());
        if (tr.from < 0) from.Fail("no state named " + from.Describe());
      }
      const YamlNode to = Required(t, "to");
      tr.to = c.StateIndex(to.Scalar());
      if (tr.to < 0) to.Fail("no state named " + to.Describe());
      // With "any" this cannot trigger, because from is -1 while a found target is 0 or more.
      if (tr.to == tr.from) to.Fail("a transition leads to another state");
      if (const YamlNode when = t.Find("when")) {
        if (!when.IsSequence()) when.Fail("expected a list of conditions");
        for (std::size_t k = 0; k < when.size(); ++k) tr.conditions.push_back(ParseCondition(when[k], c));
      }
      if (const YamlNode e = t.Find("exitTime")) {
        tr.exitTime = Number(e);
        // A negative exit time means "none" inside the controller, so it cannot be accepted from
        // the text. Values above 1 are allowed: 2.5 waits for two and a half rounds of a looping
        // state.
        if (tr.exitTime < 0.0f) e.Fail("an exit time is a share of the state's length, 0 or more");
      }
      if (const YamlNode du = t.Find("duration")) {
        tr.duration = Number(du);
        // Zero is valid and makes Animator::Evaluate switch states at once, without a fade.
        if (tr.duration < 0.0f) du.Fail("a duration is 0 seconds or more");
      }
      // Left as it is, such a transition would hold at the first check and cut its source state
      // short. An exit time of 1 lets the state play through once.
      if (tr.conditions.empty() && tr.exitTime < 0.0f) {
        if (tr.from < 0) t.Fail("a transition from any state needs conditions");
        tr.exitTime = 1.0f;
      }
      c.transitions.push_back(std::move(tr));
    }
  }
  return c;
}

}  // namespace engine
