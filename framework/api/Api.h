#pragma once
// Orvane::Api::Api — the client of the maker's web API. A request names a method and query
// parameters and yields the answer's body as text, whatever its status; network and protocol
// failures fault the task. The base address ("basement") and the access token come from the
// settings' "api" section; neither the token nor a request's address is ever logged.
//
// Request form: base + "/" + method + "/" + ToQueryString(caller's parameters, then mode,
// token, platform, less). The base must be an https origin (plain http only to this machine's
// loopback address); anything else faults the task naming the setting.
//
// The requests go through the HTTP client the application installs (SetClient); without one the
// task faults. Main thread.

#include <string>

#include "engine/core/Task.h"
#include "framework/api/NameValueCollection.h"

namespace engine {
class HttpClient;
}

namespace Orvane::Api {

class Api {
 public:
  static constexpr const char* mode = "production";
  static constexpr const char* platform = "android";

  /// The server's error answer (the client hands back raw text; callers may read it as this).
  struct Error {
    std::string code;
    std::string message;
  };
  struct Response {
    Error error;
  };

  /// `parameters` with "mode", "token", "platform" and "less" = "true" appended.
  static NameValueCollection SetParameters(NameValueCollection parameters);
  static engine::Task<std::string> Get(const std::string& method, NameValueCollection parameters);
  static engine::Task<std::string> Create(const std::string& method, NameValueCollection parameters);
  static engine::Task<std::string> Update(const std::string& method, NameValueCollection parameters);
  /// The full address of a request (for the client; never log it).
  static std::string Address(const std::string& method, const NameValueCollection& parameters);

  /// The HTTP client requests go through (not owned; nullptr removes it).
  static void SetClient(engine::HttpClient* client);
  /// Whether a base address is configured.
  static bool IsConfigured();
};

/// Crash reports filed through the API.
class Exceptions {
 public:
  static constexpr const char* create = "exceptions.create";
  static constexpr const char* update = "exceptions.update";

  /// Files a report: "build" (the build record's id, 0 without one), "condition", "trace".
  static engine::Task<std::string> Create(const std::string& condition, const std::string& stackTrace);
  /// Adds a comment to report `id`.
  static engine::Task<std::string> Update(int id, const std::string& comment);
};

}  // namespace Orvane::Api
