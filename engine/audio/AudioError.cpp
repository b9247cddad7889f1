/*
 * Builds the what() text in the base class, which is initialised before file_ moves the name away.
 */
#include "engine/audio/AudioError.h"

#include <utility>

namespace engine {

AudioError::AudioError(const std::string& message) : std::runtime_error(message), detail_(message) {}

AudioError::AudioError(std::string file, const std::string& message)
    : std::runtime_error(file + ": " + message), file_(std::move(file)), detail_(message) {}

}  // namespace engine
