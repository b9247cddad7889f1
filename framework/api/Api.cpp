/*
 * Builds API request addresses from the settings and sends them as GET requests through a shared
 * client installed with SetClient. Create and Update both end in Get, so its checks and its way of
 * reporting errors cover every call, including those of Exceptions. Problems with the
 * configuration come back as faulted tasks, like failed requests, so callers handle both in one
 * place.
 */
#include "framework/api/Api.h"

#include <stdexcept>

#include "engine/net/HttpClient.h"
#include "framework/resources/Build.h"
#include "framework/resources/SettingsManager.h"

namespace Orvane::Api {
namespace {

engine::HttpClient* client = nullptr;

const Settings::Api& Configured() { return Managers::SettingsManager::settings().api; }

bool Starts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// https, or http to the loopback address only.
bool AllowedBase(const std::string& base) {
  if (Starts(base, "https://")) return base.size() > 8;
  for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    const std::string prefix = loopback;
    if (Starts(base, loopback) && (base.size() == prefix.size() || base[prefix.size()] == ':' || base[prefix.size()] == '/'))
      return true;
  }
  return false;
}

engine::Task<std::string> Fault(const std::string& message) {
  return engine::Task<std::string>::FromException(std::make_exception_ptr(std::runtime_error(message)));
}

std::string Trimmed(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

// Works on its own copy, so the collection passed to Address stays as the caller built it.
NameValueCollection Api::SetParameters(NameValueCollection parameters) {
  parameters.Add("mode", mode);
  parameters.Add("token", Configured().token);
  parameters.Add("platform", platform);
  parameters.Add("less", "true");
  return parameters;
}

std::string Api::Address(const std::string& method, const NameValueCollection& parameters) {
  return Trimmed(Configured().basement) + "/" + method + "/" +
         NameValueCollection_ToQueryString::ToQueryString(SetParameters(parameters));
}

engine::Task<std::string> Api::Get(const std::string& method, NameValueCollection parameters) {
  const std::string& base = Configured().basement;
  const std::string where = "api.basement in " + std::string(Managers::SettingsManager::configurationFilePath);
  // Tested before AllowedBase, which would also refuse an empty base but with a misleading message
  // about https.
  if (base.empty()) return Fault("The API has no base address: set " + where);
  if (!AllowedBase(base)) return Fault("The API's base address must be https (see " + where + ")");
  if (client == nullptr) return Fault("The API has no HTTP client to send through");
  engine::Task<std::string> text = engine::Task<std::string>::Pending();
  // The callback completes its own copy of the task, which relies on copies sharing one state with
  // the task returned below. Only the response's body is passed on.
  client->Get(Address(method, parameters)).Then([text](const engine::Task<engine::HttpResponse>& answer) mutable {
    if (answer.IsFaulted()) {
      text.SetException(answer.Error());
    } else {
      text.SetResult(answer.Result().body);
    }
  });
  return text;
}

engine::Task<std::string> Api::Create(const std::string& method, NameValueCollection parameters) {
  return Get(method, std::move(parameters));
}

engine::Task<std::string> Api::Update(const std::string& method, NameValueCollection parameters) {
  return Create(method, std::move(parameters));
}

// The client is borrowed, not owned: it must outlive its use here, and passing null makes later
// Get calls return a fault.
void Api::SetClient(engine::HttpClient* given) { client = given; }

bool Api::IsConfigured() { return !Configured().basement.empty(); }

engine::Task<std::string> Exceptions::Create(const std::string& condition, const std::string& stackTrace) {
  NameValueCollection parameters;
  Build::EnsureInitialized();
  // Without build information the id is sent as 0, so the report still goes out.
  parameters.Add("build", std::to_string(Build::info() ? Build::info()->id : 0));
  parameters.Add("condition", condition);
  parameters.Add("trace", stackTrace);
  return Api::Create(create, std::move(parameters));
}

engine::Task<std::string> Exceptions::Update(int id, const std::string& comment) {
  NameValueCollection parameters;
  parameters.Add("id", std::to_string(id));
  parameters.Add("comment", comment);
  return Api::Update(update, std::move(parameters));
}

}  // namespace Orvane::Api
