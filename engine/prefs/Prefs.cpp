#include "engine/prefs/Prefs.h"

#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsFile.h"

namespace engine {
namespace {

// Appended piecewise: "'" + string + "'" trips GCC 12's -Wrestrict at -O3.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// Opens the store, replacing unusable content by an empty store: losing the settings is better
// than a program that cannot start, and the old file is kept for whoever wants to look at it.
std::unique_ptr<PrefsDatabase> OpenOrReplace(const std::filesystem::path& file) {
  PrefsFile::CreateParentDirectories(file);
  PrefsFile::CreatePrivate(file);
  std::string problem;
  if (std::optional<std::string> headerProblem = PrefsFile::HeaderProblem(file)) {
    problem = std::move(*headerProblem);
  } else {
    try {
      return std::make_unique<PrefsDatabase>(file);
    } catch (const PrefsDamagedError& damaged) {
      problem = damaged.what();
    }
  }
  const std::filesystem::path aside = PrefsFile::MoveAside(file);
  Log::Error("Preferences store " + Quoted(file) + " was unusable (" + problem + "); moved it to " + Quoted(aside) +
             " and started an empty store.");
  PrefsFile::CreatePrivate(file);
  try {
    return std::make_unique<PrefsDatabase>(file);
  } catch (const PrefsDamagedError& damaged) {
    throw PrefsError("Could not start an empty preferences store at " + Quoted(file) + ": " + damaged.what());
  }
}

template <typename T>
std::optional<T> As(std::optional<PrefsValue>&& value) {
  if (value) {
    if (T* held = std::get_if<T>(&*value)) return std::move(*held);
  }
  return std::nullopt;
}

}  // namespace

struct Prefs::Impl {
  std::filesystem::path file;
  std::unique_ptr<PrefsDatabase> database;  // none while the disk refuses to write
  PrefsDatabase::Values saved;              // what the file held then, read without writing
  std::string writeProblem;                 // why there is no database
  PrefsDatabase::Changes pending;  // by key: the value to write, or nothing to delete the key
  bool deleteAllPending = false;   // applied before `pending` on Save

  // The value a reader sees: the pending change, else (unless all is pending deletion) the saved one.
  std::optional<PrefsValue> Lookup(std::string_view key) const {
    if (const auto it = pending.find(key); it != pending.end()) return it->second;
    if (deleteAllPending) return std::nullopt;
    if (database) return database->Read(key);
    if (const auto it = saved.find(key); it != saved.end()) return it->second;
    return std::nullopt;
  }

  // The pending slot of `key`, made empty when new.
  std::optional<PrefsValue>& Slot(std::string_view key) {
    auto it = pending.find(key);
    if (it == pending.end()) it = pending.emplace(std::string(key), std::nullopt).first;
    return it->second;
  }

  // Built in place: a moved variant<..., string> trips GCC 12's maybe-uninitialized under -O2.
  template <typename T, typename V>
  void Put(std::string_view key, V&& value) {
    Slot(key).emplace(std::in_place_type<T>, std::forward<V>(value));
  }
};

Prefs::Prefs(const std::filesystem::path& file) : impl(std::make_unique<Impl>()) {
  impl->file = file;
  try {
    impl->database = OpenOrReplace(file);
  } catch (const PrefsUnavailableError& e) {
    impl->writeProblem = e.what();
    impl->saved = PrefsDatabase::ReadWithoutWriting(file);
  }
}

Prefs::~Prefs() = default;
Prefs::Prefs(Prefs&& other) noexcept = default;
Prefs& Prefs::operator=(Prefs&& other) noexcept = default;

const std::filesystem::path& Prefs::Path() const { return impl->file; }

bool Prefs::HasKey(std::string_view key) const { return impl->Lookup(key).has_value(); }

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return As<std::int32_t>(impl->Lookup(key)).value_or(defaultValue);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  return As<float>(impl->Lookup(key)).value_or(defaultValue);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  if (std::optional<std::string> value = As<std::string>(impl->Lookup(key))) return std::move(*value);
  return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
  impl->Put<std::int32_t>(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) { impl->Put<float>(key, value); }

void Prefs::SetString(std::string_view key, std::string_view value) {
  impl->Put<std::string>(key, value);
}

void Prefs::DeleteKey(std::string_view key) { impl->Slot(key).reset(); }

void Prefs::DeleteAll() {
  impl->pending.clear();
  impl->deleteAllPending = true;
}

bool Prefs::HasPendingWrites() const { return impl->deleteAllPending || !impl->pending.empty(); }

const std::string& Prefs::WriteProblem() const { return impl->writeProblem; }

void Prefs::Save() {
  if (!HasPendingWrites()) return;
  if (!impl->database) {
    // Throws with everything still pending while the disk still refuses.
    impl->database = OpenOrReplace(impl->file);
    impl->saved.clear();
    impl->writeProblem.clear();
  }
  impl->database->Write(impl->deleteAllPending, impl->pending);  // throws with everything still pending
  impl->pending.clear();
  impl->deleteAllPending = false;
}

}  // namespace engine
