#pragma once
// Internal to engine_resources: the value of a single-quoted scalar, read from its source.

#include <string>
#include <string_view>

namespace engine::yaml_detail {

/// The value of a single-quoted scalar whose source between the quotes is `source`: "''" is one
/// quote; across lines, white space around each line break goes, a single break becomes a space
/// and each empty line below it a line break. `source` is already known to be well formed (the
/// parser has accepted it). libfyaml 0.7.12 reads a run of escaped quotes ('a''''b') one quote too
/// long per pair, so the reader uses this for every single-quoted scalar holding one.
std::string SingleQuotedValue(std::string_view source);

}  // namespace engine::yaml_detail
