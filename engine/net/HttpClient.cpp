/*
 * Forwards requests and delivery to the backend, and ties Poll() to a world's frame while
 * attached.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/World.h"
#include "engine/net/curl/CurlBackend.h"

namespace engine {

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : backend_(std::make_unique<Backend>(options)) {}

HttpClient::~HttpClient() { Detach(); }

Task<HttpResponse> HttpClient::Get(const std::string& url) { return backend_->Start(url); }

std::size_t HttpClient::Poll() { return backend_->Deliver(); }

void HttpClient::Attach(World& world) {
  // Dropping the earlier registration first keeps the client in one world at a time; Detach calls
  // into that world, so it must still exist then.
  Detach();
  world_ = &world;
  systemId_ = world.AddSystem(FramePhase::Input, [this] { Poll(); });
}

void HttpClient::Detach() {
  if (world_ != nullptr && systemId_ != 0) world_->RemoveSystem(systemId_);
  world_ = nullptr;
  systemId_ = 0;
}

std::size_t HttpClient::pending() const { return backend_->pending(); }

const HttpClient::Options& HttpClient::options() const { return backend_->options(); }

}  // namespace engine
